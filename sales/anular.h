// Voids: POST /ventas/anular (the sales list) and POST /anular (purchases,
// customer and supplier payments on the list page), form fields tabla (empty:
// ventas), id, motivo, volver. Movements are never deleted: a voided row stays
// with anulada (the day), motivo_anula and anulada_por, its _rev untouched,
// and every figure leaves it out from then on.
//
// A sale is voided whole, whichever line was posted (its lines: the rows with
// the id and, when that row has a grupo, every row of the grupo), with its
// live returns; a sale made by an exchange takes the goods brought back in
// that exchange with it; a sale that still has a live exchange of its own is
// refused until that exchange is voided. A purchase line, a customer payment
// and a supplier payment are voided alone.
//
// Every answer is a 303 redirect with its message as ok or err. A refusal
// changes nothing; a failed save puts back everything the void changed (rows,
// the quote, the change log), so a retry records it once.
//
// Locks: anular checks the form and the right without the lock, then holds
// the store's write lock from the search for the row to the answer (its save
// hold while the file is written), so two voids of one sale give one void and
// one "Ya estaba anulado.". anularEnMemoria and anularMovimiento need the
// write lock held by the caller; anularMovimiento ends it through escribirCambio,
// which leaves the caller the read lock (store/escribir.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/deshacer.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The posted return address when it is a path of this site: begins with one
// "/" (not "//"), no backslash, no control character (C0, DEL, C1). Else "".
std::string volverLocal(std::string_view volver);

// The tables that are voided (ventas, compras, cobros, pagos).
bool tablaAnulable(std::string_view tabla);

// Finds the row (the first with the id), checks it may be voided by the user
// and voids it in memory with everything that goes with it, recording each
// change in undo first. Answers the success message, or the refusal with
// nothing changed. motivo: trimmed, not empty.
Result<std::string> anularEnMemoria(Store& s, const User& u, std::string_view tabla,
                                    std::string_view id, std::string_view motivo, Deshacer& undo);

// anularEnMemoria and the save; a failed save answers "No se pudo guardar: "
// and the error, with the document put back as it was.
Result<std::string> anularMovimiento(Store& s, const User& u, std::string_view tabla,
                                     std::string_view id, std::string_view motivo);

void anular(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
