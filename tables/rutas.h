// The routes of the table pages: registrarRutasTablas binds them on the
// router (start-up calls it with the other subsystems' registrations).
//
// GET /t/{table} (guarded, no page key: the handler checks `can` itself): the
// list page of the table (tables/lista.h).
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasTablas(App& a, Router& r);

}  // namespace tarvelo
