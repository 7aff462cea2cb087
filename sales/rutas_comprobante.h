// The routes of a sale's printed documents: start-up calls
// registrarRutasComprobante before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds GET /comprobante/{id} (the PDF receipt) and GET /ticket/{id}.
void registrarRutasComprobante(App& a, Router& r);

}  // namespace tarvelo
