// The save-time rule of a shrinkage adjustment (tipoAjuste::merma):
// the user weighs or counts what really remains and the loss, or the
// surplus, is worked out against the stock the system holds.
//
// Also the value of losses (valorPerdido, mermaEntre), for the shrinkage
// audit, the dashboard and the section hub.
//
// Locks: none of its own. prepararAjuste reads the document it is given (it
// runs inside the row validation of a save) and changes only the row it is
// given; the loss values only read.
#pragma once

#include <string_view>

#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/validar.h"

namespace tarvelo {

struct Agg;

// For a shrinkage: requires `real`, reads it (in kilos for a kilo product),
// compares it with the system stock (stockDe over `agg`, computed when
// nullptr, with the stored version's own effect undone when it is the same
// product and variant) and rewrites real (numAR), stock_sistema (fqty),
// cantidad (numAR) and, when more remained, tipo "Ajuste: sobra" with a
// warning. Any other type: real emptied, stock_sistema removed.
// `guardado` is the stored version of the row being edited, or nullptr.
Validacion prepararAjuste(const Data& d, Row& ajuste, const Agg* agg, const Row* guardado);

// The three types that are losses (a return to the supplier takes stock out
// but is no loss).
bool esPerdida(std::string_view tipo);
// Pesos lost by an adjustment: cantidad times its stamped costo_unit, or the
// present costo of its product (first by name, ignoring case; 0 without one)
// when costo_unit is blank.
double valorPerdido(const Data& d, const Row& ajuste);
// The sum of valorPerdido over the loss adjustments dated desde..hasta, both
// included (text order of YYYY-MM-DD).
double mermaEntre(const Data& d, std::string_view desde, std::string_view hasta);

}  // namespace tarvelo
