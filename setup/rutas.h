// The routes of the setup subsystem; start-up calls registrarRutasAsistente
// before serving. (The first-run administrator, /setup, is the frame's:
// web/primer_admin.h.)
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// Binds the first-run wizard: GET /asistente and its five posts.
void registrarRutasAsistente(App& a, Router& r);

}  // namespace tarvelo
