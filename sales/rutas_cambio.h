// The exchange's routes: GET and POST /ventas/cambiar (sales/cambio_pagina.h,
// sales/cambio_post.h), guarded with no page key of their own (the handlers
// check the right to add sales).
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasCambio(App& a, Router& r);

}  // namespace tarvelo
