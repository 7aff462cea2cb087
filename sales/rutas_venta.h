// The sale counter's routes: registrarRutasVenta binds GET /venta (guarded,
// no page key: the handler checks the right to add sales itself). Start-up
// calls it before the server listens; it also draws the price-signature key
// then, so no request ever waits for it.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasVenta(App& a, Router& r);

}  // namespace tarvelo
