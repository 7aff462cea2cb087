/*
 * Prepares the price-signature key, then binds the sale screen and the addresses of its catalogue
 * and stock; the lambdas hold the App by reference, so it must outlive the router.
 */
#include "sales/rutas_venta.h"

#include "sales/firma_precio.h"
#include "sales/venta_catalogo.h"
#include "sales/venta_pantalla.h"

namespace tarvelo {

void registrarRutasVenta(App& a, Router& r) {
  prepararClaveFirma();
  r.manejar("GET", "/venta",
            [&a](Respuesta& w, Pedido& p, const User& u) { ventaGet(a, w, p, u); });
  r.guardada("GET", "/venta/catalogo/{archivo}", "",
             [&a](Respuesta& w, Pedido& p, const User& u) { catalogoGet(a, w, p, u); });
  r.guardada("GET", "/venta/stock/{archivo}", "",
             [&a](Respuesta& w, Pedido& p, const User& u) { stockGet(a, w, p, u); });
}

}  // namespace tarvelo
