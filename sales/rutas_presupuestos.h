// The quote pages' routes and services: registrarRutasPresupuestos binds
// GET /presupuesto and POST /presupuesto/guardar (the quote mode of the sale
// screen and its save), GET /presupuestos/{nro}, GET /presupuestos/{nro}/pdf and POST
// /presupuestos/rechazar (guarded without a page key: the handlers check the
// table rights), and installs the quotes
// list on the list page and the open-quote count of the section hub. Start-up
// calls it before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasPresupuestos(App& a, Router& r);

// The list page's quotes list and the hub's open-quote count, without routes
// (registrarRutasPresupuestos does it too).
void instalarPresupuestos();

}  // namespace tarvelo
