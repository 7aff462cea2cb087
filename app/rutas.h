// The program's routes: every subsystem's registration, in the order the
// router receives them. This is the one place that knows every subsystem; a
// new subsystem adds its registrarRutas… here and nowhere else.
#pragma once

#include <vector>

#include "app/arranque.h"

namespace tarvelo {

// What ejecutar registers on the router, the test-only switches last (they
// register nothing in a release build).
std::vector<RegistrarRutas> rutasDelPrograma();

}  // namespace tarvelo
