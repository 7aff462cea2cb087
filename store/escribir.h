// The one end of a write: what follows every change of the document.
//
// A handler takes the write lock (EscrituraGuard), records in a Deshacer each
// part it is about to touch, changes the document and ends with
// escribirCambio. Nothing else writes the file for a change: the declaration
// to the derived data comes from the Deshacer the function takes, so a writer
// cannot save without naming what it touched.
//
//   EscrituraGuard lock(s.mu);
//   Deshacer undo(s.D, s.D.config);
//   undo.largo(s.D, "ventas");  addRow(s.D, "ventas", fila);
//   if (Status e = escribirCambio(s, undo); !e.ok()) return e;  // already undone
#pragma once

#include <string_view>

#include "platform/status.h"
#include "store/deshacer.h"
#include "store/store.h"

namespace tarvelo {

// The one text a failed write starts with.
inline constexpr std::string_view kNoSePudoGuardar = "No se pudo guardar: ";
// The generic record save and delete word it as their pages always have.
inline constexpr std::string_view kNoSePudoGuardarArchivo =
    "No se pudo guardar el archivo de datos: ";

// The caller holds the write lock and has made its change, recorded in undo.
// Declares to the derived data what undo recorded, lets readers in while the
// document goes durably to the file (the save hold) and answers Ok; the caller
// then holds the save hold (its guard's Unlock ends it) and changes nothing
// more. When the write fails it takes the write lock back, puts back what undo
// recorded (declared again, so the other parts' kept values survive) and
// answers the failure as prefijo + the reason; the caller holds the write lock
// again and the document is what datos.json holds. Use undo once.
Status escribirCambio(Store& s, Deshacer& undo, std::string_view prefijo = kNoSePudoGuardar);

}  // namespace tarvelo
