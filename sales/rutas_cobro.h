// The checkout's route: POST /venta/cobrar (sales/checkout.h), guarded with no
// page key of its own (the handler checks the right to add sales). Start-up
// calls the registration before serving; it draws the price-signature key
// then too, so no checkout waits for it.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasCobro(App& a, Router& r);

}  // namespace tarvelo
