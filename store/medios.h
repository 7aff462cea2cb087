// Passing the payment method of every money movement through a rename.
//
// Movements name their payment method by its text. cambiarMedios rewrites
// `medio` (and the legs kept in `_split`) of the money tables ventas, compras,
// cobros, pagos, gastos and devoluciones, in that order, row by row. It works
// on any set of tables: the live document's and a loaded year archive's alike.
// No lock of its own; on the live tables the caller saves afterwards.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "store/data.h"

namespace tarvelo {

// Takes a stored method and gives its new name, or "" when it is not renamed.
// It must give the same answer for the same text: each distinct text is asked once.
using RenombreMedio = std::function<std::string(std::string_view)>;

// Rewrites each row's `medio` when f gives a non-empty text different from it
// (exact bytes: a change of case counts), except a `medio` of exactly
// "Dividido"; and each `_split` leg likewise, writing `_split` again when any
// leg changed. Returns the number of rows changed (a row counts once).
// Missing tables count as empty; quotes and adjustments are never looked at.
int cambiarMedios(Tables& tablas, const RenombreMedio& f);

// The configured spelling of a stored method: canonMedio (store/pagos.h) of
// c.medios and the trimmed text; "" when none is.
std::string corregirMedios(const Config& c, std::string_view medio);

}  // namespace tarvelo
