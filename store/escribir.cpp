/*
 * Declares what undo recorded before the group commit gives up the write lock, then prefixes any
 * failure.
 */
#include "store/escribir.h"

#include "store/grupo.h"

namespace tarvelo {

Status escribirCambio(Store& s, Deshacer& undo, std::string_view prefijo) {
  s.mu.AssertWriteHeld();
  undo.declarar(s.derivados, s.D);
  Status e = confirmarEnGrupo(s, undo);
  if (e.ok()) return e;
  return e.withPrefix(prefijo);
}

}  // namespace tarvelo
