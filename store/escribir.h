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
//   // from here on: the read lock, until the guard goes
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
// Declares to the derived data what undo recorded and gives the write lock up
// (the next writer may change the document while this change goes to the
// file, store/grupo.h); waits until the write holding the change is durable
// and answers Ok. When that write fails, this change and every other one not
// yet durable are undone, newest first, and declared again (the other parts'
// kept values survive), and it answers the failure as prefijo + the reason.
// Either way the caller then holds the read lock, which its guard's Unlock
// ends: it may read the document to render its answer (it may hold later
// writers' changes, and after a failure no longer holds this one) and changes
// nothing more. Use undo once. Neither the session mutex nor the year-archive
// cache may be held.
Status escribirCambio(Store& s, Deshacer& undo, std::string_view prefijo = kNoSePudoGuardar);

}  // namespace tarvelo
