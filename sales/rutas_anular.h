// The voids' routes and the counter's list rights: registrarRutasAnular binds
// POST /ventas/anular and POST /anular to one handler (guarded without a page
// key: it checks the rights itself) and installs the rights of
// sales/derechos_venta.h on the list pages. Start-up calls it before serving.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasAnular(App& a, Router& r);

}  // namespace tarvelo
