// Returns: POST /ventas/devolver records goods a customer brings back from one
// sale line as one new `devoluciones` row. The sale itself never changes: the
// aggregates count live returns back into the stock and take their amount out
// of the cash of the return's day, by method, or off the customer's account.
// A split sale's refund is shared over its methods in the proportion it was
// paid (prorratearDevolucion, store/pagos.h).
//
// A return row is never edited or voided by itself; it is voided with its
// sale. Returns made by an exchange (rows with `cambio`) count like any other
// in what a line has left.
//
// Locks: registrarDevolucion takes the store's write lock and holds it from
// the search for the line through the save, so two returns of one line are
// checked one after the other against what is left. A refusal adds nothing;
// a failed save takes the row back out of memory (the document is again what
// datos.json holds) and answers "No se pudo guardar: ...", so a retry records
// the return once. devolucionTxt touches no document.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The posted return: the sale line's id exactly as posted, the quantity as
// typed and the reason trimmed.
struct PedidoDevolucion {
  std::string id, cantidad, motivo;
};
PedidoDevolucion leerPedidoDevolucion(const Campos& f);

// Records the return for the user and gives the message of the recorded
// return ("Devolución registrada: ..."), or the refusal. Takes the store's
// write lock.
Result<std::string> registrarDevolucion(Store& s, const PedidoDevolucion& p, const User& u);

// The checks of the return against its sale line and the row added to
// devoluciones, with the message; nothing is saved. The user's right to add
// sales is the caller's to check. On a refusal the document is unchanged.
// The caller holds the store's write lock; the sale line is found through
// the index kept per revision of ventas (sales/venta_lineas.h).
Result<std::string> anotarDevolucion(Store& s, const PedidoDevolucion& p, const User& u);

// Where the refund of the return row goes, as the message says it: the cash
// legs ("Le devolvés $ 210 en efectivo: sale de la caja de hoy."), then the
// share off the customer's current account (cuentaCorriente: the method's
// name); "" when the row names no method.
std::string devolucionTxt(const Row& devolucion, std::string_view cuentaCorriente);

// The handler: always a 303 to /t/ventas with ok or err.
void devolver(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
