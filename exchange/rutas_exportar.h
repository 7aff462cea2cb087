// The routes of the exports of tables.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// GET /t/{table}/{fmt} (tableOut).
void registrarRutasExportar(App& a, Router& r);

}  // namespace tarvelo
