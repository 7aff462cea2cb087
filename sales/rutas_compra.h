// The routes of goods coming in: the purchase page and its post, and the
// quick bag opening of the sale screen. Start-up calls the registration once,
// before serving; the bindings only forward to the handlers.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// GET /compra, POST /compra/guardar (sales/compra.h) and POST /bolsa/abrir
// (sales/bolsa.h), all behind the guard with no page key of their own.
void registrarRutasCompra(App& a, Router& r);

}  // namespace tarvelo
