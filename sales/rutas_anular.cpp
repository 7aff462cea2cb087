/*
 * Installs the list rights and binds two addresses to one shared handler, so both void sales in
 * the same way.
 */
#include "sales/rutas_anular.h"

#include "sales/anular.h"
#include "sales/derechos_venta.h"

namespace tarvelo {

void registrarRutasAnular(App& a, Router& r) {
  instalarDerechosVenta();
  const Guardado h = [&a](Respuesta& w, Pedido& p, const User& u) { anular(a, w, p, u); };
  r.manejar("POST", "/ventas/anular", h);
  r.manejar("POST", "/anular", h);
}

}  // namespace tarvelo
