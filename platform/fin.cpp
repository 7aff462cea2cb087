/*
 * Keeps one process-wide guard behind a mutex. finPermitido copies it under the lock and runs the
 * copy after unlocking, so a guard may itself call fijarGuardiaFin.
 */
#include "platform/fin.h"

#include <mutex>

namespace tarvelo::platform {

namespace {

std::mutex guardiaMu;
GuardiaFin& guardia() {
  static GuardiaFin g;
  return g;
}

}  // namespace

void fijarGuardiaFin(GuardiaFin g) {
  std::lock_guard l(guardiaMu);
  guardia() = std::move(g);
}

bool finPermitido() {
  GuardiaFin g;
  {
    std::lock_guard l(guardiaMu);
    g = guardia();
  }
  if (!g) return true;
  g();
  return false;
}

}  // namespace tarvelo::platform
