// Saving a quote from the sale screen in quote mode: POST /presupuesto/guardar
// writes a new quote, or replaces every line of the quote being edited, as
// rows of `presupuestos` (one per line, the quote-wide values repeated on
// each); GET /presupuesto opens the sale screen in quote mode.
//
// A quote row keeps what the validated sale row gives a line (producto,
// variante, unidad, cantidad, precio_unit, descuento, total) and the quote's
// own keys (nro, fecha, valido_hasta, cliente, estado, _tok, _iva, usuario,
// cargado_en); never a payment method, a cost or a profit.
//
// A quote is saved at most once per page token: a post whose token a quote
// row already carries writes nothing and answers with that quote's page and
// "ya estaba guardado". A refusal leaves the document as it was (a customer
// created on the way is removed again; its id stays used). A failed file
// write puts the document back as datos.json holds it (the new rows, the
// edited quote's old rows, the number counter, the created customer and the
// change-log entry), so a retry saves the quote once and the quote page never
// shows a quote that is not on disk.
//
// Locks: leerPedidoPresu runs before any lock; nextPresu changes the document
// given. armarPresu asserts the store's write lock held by the caller;
// guardarPresu takes it and holds it from the repeat check through the save.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"
#include "sales/checkout_form.h"
#include "sales/crear_si_falta.h"
#include "store/data.h"
#include "store/deshacer.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The next free quote number: presu_sig (1 when 0 or below) written with at
// least four digits, the counter moved past every candidate tried, taken or
// not. The counter reaches the file with the save that follows.
std::string nextPresu(Data& d);

// The posted quote, read before the store lock.
struct PedidoPresu {
  std::vector<ItemVenta> items{};
  std::string tok{};     // "" when the page sent none that counts
  std::string editar{};  // the quote being edited, "" for a new one
  std::string cliente{}, descuento{}, validoHasta{}, clienteWA{};
  bool crearCliente = false;
};

// The cart ("El presupuesto está vacío: agregá al menos un producto." when
// unreadable or empty), the token (8 to 40 lower-case ASCII letters and
// digits, else none) and the other fields, trimmed.
Result<PedidoPresu> leerPedidoPresu(const Campos& f);

// The answer: a 303 to url with exactly one of ok, err and warn.
struct PresuGuardado {
  std::string url{}, ok{}, err{}, warn{};
};

// What armarPresu did in memory: the answer, and on success what a failed
// file write must put back.
struct PresuArmado {
  PresuGuardado hecho{};
  std::optional<Deshacer> undo{};  // set when the document changed
  CreadoAlVuelo creado{};          // the customer created on the way, if any
};

// Every check and change of the save for the user, without the file write:
// the repeat of a token, the quote being edited, customer and discount, the
// validity date, prices that changed, the customer created on the fly, the
// lines through the sale-row validator, the number, the rows and the
// change-log entry of an edit. A refusal (err) or a repeat (warn) leaves the
// document as it was. The caller holds the store's write lock; the guard in
// the answer must go before the lock is released.
PresuArmado armarPresu(Store& s, const PedidoPresu& p, const User& u);

// armarPresu and the save under the store's write lock; a failed save is
// undone in memory and answered "No se pudo guardar: " + the error.
PresuGuardado guardarPresu(Store& s, const PedidoPresu& p, const User& u);

// GET /presupuesto: without the right to make quotes, the 403 page "No tenés
// permiso"; else the sale screen in quote mode (its editar and copiar load a
// stored quote).
void presuGet(App& a, Respuesta& w, const Pedido& r, const User& u);

// POST /presupuesto/guardar: without the right, "/t/presupuestos" with "No
// tenés permiso para armar presupuestos."; else leerPedidoPresu and
// guardarPresu.
void presuPost(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
