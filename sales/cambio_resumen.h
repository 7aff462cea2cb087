// The summary of an exchange sale that its receipt and ticket print: what the
// customer brought back and the money difference.
//
// Pure reads of the document given, with no lock of their own. Nothing here
// fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// An exchange sale: De is the number of the exchanged sale, Trajo its return
// rows (voided ones too), Valor their amount, Dif what was taken minus Valor
// (positive when the customer pays), Medio the sale's method, Activo not voided.
struct cambioRes {
  std::string De;
  std::vector<Row> Trajo;
  double Valor = 0;
  double Dif = 0;
  std::string Medio;
  bool Activo = true;

  // The closing label and amount: "SIN DIFERENCIA", "DIFERENCIA A PAGAR",
  // "DIFERENCIA A FAVOR (en la cuenta)" when the method is the current
  // account (cuentaCorriente, compared ignoring case), else "DIFERENCIA A DEVOLVER".
  std::pair<std::string, std::string> difTxt(std::string_view cuentaCorriente) const;
};

// None unless the row carries cambio_de or cambio_id. rows are the sale's
// lines (their totals make the value taken); the return rows are those of
// devoluciones whose cambio is the row's nro (none when nro is empty).
std::optional<cambioRes> cambioResumen(const Data& d, const Row& row,
                                       const std::vector<const Row*>& rows);

}  // namespace tarvelo
