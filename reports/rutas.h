// The routes of the reports subsystem; start-up calls registrarRutasReportes
// before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds GET / (the home page) and GET /caja (the daily cash).
void registrarRutasReportes(App& a, Router& r);

}  // namespace tarvelo
