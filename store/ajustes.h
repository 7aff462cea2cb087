// The save-time rule of a shrinkage adjustment (tipoAjuste::merma):
// the user weighs or counts what really remains and the loss, or the
// surplus, is worked out against the stock the system holds.
//
// Locks: reads the document under the caller's store write lock (it runs
// inside the row validation of a save); changes only the row it is given.
#pragma once

#include <string_view>

#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/validar.h"

namespace tarvelo {

struct Store;
struct Agg;

// For a shrinkage: requires `real`, reads it (in kilos for a kilo product),
// compares it with the system stock (stockDe over `agg`, computed when
// nullptr, with the stored version's own effect undone when it is the same
// product and variant) and rewrites real (numAR), stock_sistema (fqty),
// cantidad (numAR) and, when more remained, tipo "Ajuste: sobra" with a
// warning. Any other type: real emptied, stock_sistema removed.
// `guardado` is the stored version of the row being edited, or nullptr.
Validacion prepararAjuste(const Data& d, Row& ajuste, const Agg* agg, const Row* guardado);
Validacion prepararAjuste(const Store& s, Row& ajuste, const Agg* agg, const Row* guardado);

}  // namespace tarvelo
