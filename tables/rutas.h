// The routes of the table pages: registrarRutasTablas binds them on the
// router (start-up calls it with the other subsystems' registrations).
//
// GET /t/{table} (guarded, no page key: the handler checks `can` itself): the
// list page of the table (tables/lista.h). It also installs the services the
// list page hands work to (its dialogs, the sales list grouped by sale), so it
// must run before the server starts.
//
// GET /listas/{archivo} (guarded, every logged-in user): the pickers' name
// lists as a script (tables/listas.h).
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasTablas(App& a, Router& r);

}  // namespace tarvelo
