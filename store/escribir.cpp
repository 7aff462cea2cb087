#include "store/escribir.h"

namespace tarvelo {

Status escribirCambio(Store& s, Deshacer& undo, std::string_view prefijo) {
  s.mu.AssertWriteHeld();
  undo.declarar(s.derivados, s.D);
  // The change is in place: readers may read it while the file is written,
  // and the next writer waits for this one.
  s.mu.guardar();
  Status e = save(s);
  if (e.ok()) return e;
  // Readers of the changed document leave before it goes back.
  s.mu.retomar();
  undo.declarar(s.derivados, s.D, true);
  undo.restaurar(s.D);
  return e.withPrefix(prefijo);
}

}  // namespace tarvelo
