/*
 * Binds table downloads to tableOut; the App captured by reference must outlive the router.
 */
#include "exchange/rutas_exportar.h"

#include "exchange/tablas_export.h"

namespace tarvelo {

void registrarRutasExportar(App& a, Router& r) {
  r.manejar("GET", "/t/{table}/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { tableOut(a, w, p, u); });
}

}  // namespace tarvelo
