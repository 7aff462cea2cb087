/*
 * Prepares the price-signature key before binding the checkout, whose handler keeps a reference to
 * the App.
 */
#include "sales/rutas_cobro.h"

#include "sales/checkout.h"
#include "sales/firma_precio.h"

namespace tarvelo {

void registrarRutasCobro(App& a, Router& r) {
  prepararClaveFirma();
  r.manejar("POST", "/venta/cobrar",
            [&a](Respuesta& w, Pedido& p, const User& u) { ventaPost(a, w, p, u); });
}

}  // namespace tarvelo
