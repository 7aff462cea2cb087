/*
 * Reads the wizard's stored step under the store's read lock.
 */
#include "web/paso_asistente.h"

#include "store/candado.h"

namespace tarvelo {

int64_t pasoAsistente(App& a) {
  LecturaGuard g(a.s.mu);
  return a.s.D.Config.asistente;
}

}  // namespace tarvelo
