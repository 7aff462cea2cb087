// Split payments: the legs of a sale paid with more than one method.
//
// A movement row keeps its legs in `_split` as a JSON list of objects with the
// keys medio, monto and paga_con (the last left out when 0). Every line of one
// split sale carries the legs of the whole sale. These functions only read and
// write that text; they take no lock and touch no document.
#pragma once

#include <string>
#include <vector>

#include "store/row.h"

namespace tarvelo {

// One leg of a payment.
struct PagoLeg {
  std::string Medio;   // as spelled in the configured list of methods
  double Monto = 0;    // pesos paid with this method
  double PagaCon = 0;  // cash handed over for this leg; 0 when not recorded
  bool operator==(const PagoLeg&) const = default;
};

// The legs stored in the row's `_split`. An empty or unreadable text, or one
// that is not a list, gives no legs; a field of the wrong type reads as its
// zero value. Does not look at `medio`.
std::vector<PagoLeg> parsePagos(const Row& r);

// The `_split` text of the legs, in their order: numbers in shortest decimal
// form, `paga_con` left out when 0. An empty list gives "[]".
std::string splitTexto(const std::vector<PagoLeg>& legs);

}  // namespace tarvelo
