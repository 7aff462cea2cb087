// The checkout: POST /venta/cobrar records one sale sent by the sale screen,
// one `ventas` row per cart line (or per part of a line a quote covers) under
// one new sale number, and sends the browser back to /venta with the outcome
// in the address (c, hecho, vu and ok, err or warn).
//
// A sale is recorded at most once per page token (`tok`): a post whose token a
// ventas row already carries writes nothing and answers "ya estaba
// registrada" with that sale's first row and the token, so a double click or a
// retry after a lost answer is harmless.
//
// Locks: the form is read before any lock; cobrar takes the store's write lock
// and holds it through every check, the writes and the save, releasing it on
// every way out. A refusal leaves the document as it was (a customer created
// on the way is removed again; its id stays used). A failed save undoes the
// sale in memory (rows, counter, change-log entry, the created customer, the
// quote's acceptance) and answers "No se pudo guardar: ..." without `hecho`,
// so the cart stays on the screen and sending it again records it once.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "sales/checkout_form.h"
#include "sales/presu_venta.h"
#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The posted sale, read before the store lock.
struct PedidoVenta {
  std::vector<ItemVenta> items;
  std::vector<PagoLeg> pagos;
  std::string tok;  // "" when the page sent none that counts
  std::string presu, cliente, descuento, clienteWA, fecha, motivo;
  bool crearCliente = false;
};

// The form's cart ("La venta está vacía." when unreadable or empty), its legs
// (without `pagos`, one leg of the form's `medio` for 0; "Los medios de pago no
// son válidos." when unreadable or empty) and its token (8 to 40 lower-case
// ASCII letters and digits, else none). Texts are trimmed where the sale uses
// them trimmed.
Result<PedidoVenta> leerPedidoVenta(const Campos& f);

// The answer: a 303 to url with exactly one of ok, err and warn.
struct CobroHecho {
  std::string url, ok, err, warn;
};

// Records the sale for the user (who has the right to add sales): the repeat
// check, the quote the sale comes from, then registrarVenta. Takes the store's
// write lock.
CobroHecho cobrar(Store& s, PedidoVenta& p, const User& u);

// Everything after the quote is attached (presu: the quote, or null for an
// ordinary sale): the legs, customer, discounts, prices, the customer created
// on the fly, the date, the rows, the payments against the total, the number,
// the quote's acceptance, the change-log entry and the save. The caller holds
// the store's write lock; on a refusal or a failed save the document, the
// quote included, is as it was.
CobroHecho registrarVenta(Store& s, PedidoVenta& p, PresuVenta* presu, const User& u);

// The handler: without the right, "/" with "No tenés permiso para cargar
// ventas."; else leerPedidoVenta and cobrar.
void ventaPost(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
