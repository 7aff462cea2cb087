// The information pages of the Sistema section: help, about and the change log.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds GET /ayuda, GET /acerca and GET /cambios to their handlers.
void registrarRutasAyuda(App& a, Router& r);

}  // namespace tarvelo
