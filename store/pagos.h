// Split payments: the legs of a sale paid with more than one method.
//
// A movement row keeps its legs in `_split` as a JSON list of objects with the
// keys medio, monto and paga_con (the last left out when 0). Every line of one
// split sale carries the legs of the whole sale. These functions only read and
// write that text, and the texts and sums made from legs; they take no lock and
// touch no document.
#pragma once

#include <string>
#include <string_view>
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
std::string textoPagos(const std::vector<PagoLeg>& legs);

// The method a split sale's rows carry in `medio`.
inline constexpr std::string_view kDividido = "Dividido";

// The payment text of a sale row, as receipts, tickets, lists and exports show
// it: `medio`, or for exactly "Dividido" "Dividido: " and the legs as
// "Medio $ 1.000" joined with " + "; then " (pagó con X, vuelto Y)" for every
// leg that recorded the cash handed over.
std::string pagoResumen(const Row& venta);
// The short method of a sale row: for exactly "Dividido" the legs' methods
// joined with " + ", a method equal ignoring case to an earlier one left out
// (the first spelling stays); `medio` as it is otherwise or without legs.
std::string medioTxt(const Row& venta);
// The entry of the list equal to the text under Unicode case folding, first
// in list order; "" when none. No trimming: callers trim.
std::string canonMedio(const std::vector<std::string>& medios, std::string_view texto);

// A refund split over the legs of a sale of that total, in leg order: each
// leg's share Monto / total × refund rounded to the cent, shares of 0 or less
// dropped, PagaCon 0; the highest share (the earliest of equal ones) takes the
// rounding difference so the shares add up to the refund. No legs for a total
// of 0 or less or no legs.
std::vector<PagoLeg> prorratearDevolucion(const std::vector<PagoLeg>& legs, double devolucion,
                                          double total);

}  // namespace tarvelo
