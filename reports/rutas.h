// The routes of the reports subsystem; start-up calls registrarRutasReportes
// before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds GET / (the home page), GET /caja (the daily cash), GET /clientes/cuenta
// (a customer's statement) and GET /clientes/deudores (the debtors page), and
// installs the list page's overdue filters ("atrasados", "vencidos").
void registrarRutasReportes(App& a, Router& r);

}  // namespace tarvelo
