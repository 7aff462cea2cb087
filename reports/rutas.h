// The routes of the reports subsystem; start-up calls registrarRutasReportes
// before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds GET / (the home page), GET /caja (the daily cash) with its downloads,
// GET /clientes/cuenta (a customer's statement), GET /clientes/deudores (the
// debtors page), GET /contador with its downloads (the accountant's report),
// GET /merma with its downloads (the shrinkage audit) and GET /panel (the
// monthly dashboard), and installs the list page's overdue filters
// ("atrasados", "vencidos").
void registrarRutasReportes(App& a, Router& r);

}  // namespace tarvelo
