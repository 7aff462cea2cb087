// The guard of the process ending by itself (POST /salir and the like). The
// program installs none, so the end goes ahead; a test program installs one
// that fails the test that got there, and the end does not happen: a test
// that reaches it would otherwise stop the run with status 0, its failures
// unreported, and leave the other tests' objects to a dying process.
#pragma once

#include <functional>

namespace tarvelo::platform {

using GuardiaFin = std::function<void()>;
// Sets the guard (an empty one removes it). Thread-safe.
void fijarGuardiaFin(GuardiaFin g);
// True when the process may end now: no guard is installed. With one, runs it
// (in the caller's thread) and gives false.
bool finPermitido();

}  // namespace tarvelo::platform
