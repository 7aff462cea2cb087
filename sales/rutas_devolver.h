// The route of returns: POST /ventas/devolver (sales/devolver.h), guarded with
// no page key of its own (the handler checks the right to add sales). Start-up
// calls the registration before serving; the binding only forwards.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasDevolver(App& a, Router& r);

}  // namespace tarvelo
