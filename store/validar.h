// Row validation: the one gate every row passes before it enters a table.
//
// validarFila decides whether a row may be stored (at most one Spanish message,
// shown to the user as it is) and normalises the row in place: trims every
// declared field, rewrites numbers in stored notation, replaces typed option
// texts and names by their stored spelling, fills computed fields (sale totals,
// profit, cost snapshots, the customer's discount, the automatic product code)
// and collects warnings that begin "Ojo:" and never block.
//
// It is pure over the document plus the aggregate it is given: the only
// setting it changes is Config.cod_sig, and only in the last step, after every
// point at which a row can be refused, so a refused row leaves the document as
// it was. The row itself keeps what the steps before a refusal rewrote (forms
// show those values again).
//
// When no aggregate is given, the rules that need stock compute one (at most
// one per call). Callers that validate many rows in one operation compute an
// Agg once and pass it to every call.
//
// Locks: none of its own; validarFila reads the document it is given. A save
// of the live store validates under the write lock it keeps until the save,
// so stock, the code counter and the duplicate checks see the document the
// save writes. Nothing here locks, logs or saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

struct Table;
struct Agg;

// The answer of a validation: estado is the refusal (ok when accepted); avisos
// is empty whenever estado is not ok.
struct Validacion {
  Status estado;
  std::vector<std::string> avisos;
  bool ok() const { return estado.ok(); }
};

// How a row is validated, by name (designated fields):
//  id: the `id` of the stored row being edited, empty for a new row.
//  rol: the role key of the user who saves.
//  keepPrecios: a sale keeps a precio_unit / costo_unit above 0 already in the
//    row and gets no automatic customer discount.
//  sinBloqueo: a sale short of stock passes with a warning even when
//    bloquear_sin_stock is on (quotes).
//  agg: an aggregate computed beforehand, or nullptr.
//  fechas: the date rules (controlFecha) run first; the sale counter runs them
//    once per sale and then validates each line without them.
struct OpcionesValidar {
  std::string_view id{};
  std::string_view rol{};
  bool keepPrecios = false;
  bool sinBloqueo = false;
  const Agg* agg = nullptr;
  bool fechas = true;
};

// The one entry point of row validation.
Validacion validarFila(Data& d, const Table& t, Row& row, const OpcionesValidar& o);

// True when that numeric field of that row is a quantity in kilos: in
// productos contenido_kg always, stock_inicial / stock_minimo when the row's
// unidad is Kilo; in ventas, compras and ajustes cantidad and real when the
// row's product is sold by the kilo; never elsewhere.
bool campoKg(const Data& d, std::string_view tabla, std::string_view campo, const Row& row);

}  // namespace tarvelo
