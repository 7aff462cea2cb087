// Recording an exchange: POST /ventas/cambiar. What the customer brings back
// of a sale becomes return rows (devoluciones, each with `cambio` = the new
// sale's number) and what the customer takes becomes a new sale under the next
// sale number, its lines marked with `cambio_de` (the exchanged sale's number)
// and `cambio_id` (the line the page was opened through). Only the difference
// moves money.
//
// Goods taken that are the same product as goods brought back (another
// variant too) are charged at the price and discount paid the first time, up
// to the quantity brought back ("pools", per product name, used in the order
// posted); the rest at today's price with the sale's (or the customer's)
// discount.
//
// An exchange is recorded at most once per page token: a post whose token a
// ventas row carries writes nothing and warns that it was already recorded.
//
// Locks: the form is read before any lock; cambiar takes the store's write
// lock and holds it through every check, the writes and the save. A refusal
// leaves the document as it was (return rows added for the stock check are
// taken out again, with the ids they drew). A failed save undoes the exchange in
// memory (rows, sale counter, ids), so a retry records it once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// One line brought back: the sale line's id and the quantity as typed.
struct CambioDev {
  std::string id, q;
};
// One line taken: the product text and the quantity as typed.
struct CambioItem {
  std::string n, q;
};

struct PedidoCambio {
  std::string id;  // the sale line the page was opened through
  std::vector<CambioDev> devs;
  std::vector<CambioItem> items;
  std::string tok;  // "" when the page sent none that counts
  std::string medio, motivo;
};

// The form. devs and items must be JSON lists of objects whose members are
// texts (a blank field is an empty list); anything else is refused with "No se
// pudo leer el cambio: recargá la página y volvé a intentar.", so a list that
// only partly decodes never records part of what the customer brought or took.
Result<PedidoCambio> leerPedidoCambio(const Campos& f);

// The answer: a 303 to url with exactly one of ok, err and warn.
struct CambioHecho {
  std::string url, ok, err, warn;
};

// Records the exchange for the user (who has the right to add sales). Takes
// the store's write lock.
CambioHecho cambiar(Store& s, const PedidoCambio& p, const User& u);

// The money sentence of a recorded exchange for the difference (taken minus
// brought back, 0 when it cancels out), the method that settles it, the
// current-account method and the customer.
std::string cambioPlataTxt(std::string_view medio, std::string_view cuentaCorriente,
                           std::string_view cliente, double dif);

// The handler: without the right, the sales list with "No tenés permiso para
// hacer cambios."; else leerPedidoCambio and cambiar.
void cambioPost(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
