// Debt movements: the dated amounts behind a customer's or supplier's balance,
// live (current-account sales and purchases) and carried by a year close.
//
// A close keeps the unpaid movements of a carried balance in the row's
// `_saldo_movs` as compact JSON, [{"f":"2024-11-03","m":1500.5}, ...]: `f` the
// date, `m` the amount rounded to 9 decimals (halves away from zero) in the
// shortest form that reads back exactly, in the order given (the close gives
// the newest first). No movements is no field at all. The record save writes
// the same text for a typed opening balance.
//
// Pure functions over rows and the document given; movsDeudaCli on a Store
// asserts its lock (any mode).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// One debt movement.
struct mov {
  std::string fecha;  // YYYY-MM-DD
  double monto = 0;   // pesos
  bool operator==(const mov&) const = default;
};

// The row key of the carried movements.
inline constexpr std::string_view kSaldoMovs = "_saldo_movs";

// The carried-movement text of the list; "" for an empty list.
std::string guardarMovs(const std::vector<mov>& movs);
// The row's carried movements: none when `_saldo_movs` is blank, is not valid
// JSON or is not a list. An element that is not an object, or a member of the
// wrong type, reads as an empty date or a 0 amount.
std::vector<mov> movsGuardados(const Row& r);

// The opening-balance rule of a customer or supplier being saved (the record
// save and the import): a new row, or one whose saldo_inicial changed while
// not locked (bloqueado: store/agg.h inicialBloqueado of the stored row),
// starts its carried movements again today: `_saldo_fecha` today when the
// balance is not 0, one movement today when it is owed. guardada: the stored
// row, nullptr for a new one.
void reiniciarSaldoInicial(Row& row, const Row* guardada, bool bloqueado);

// Lower-cased customer name -> debt movements: the current-account legs of
// the live sales (split payments by leg), in table order, then the carried
// movements of the customer rows, in stored order.
std::map<std::string, std::vector<mov>> movsDeudaCli(const Data& d);
// Lower-cased supplier name -> debt movements: the current-account purchases
// not voided (quantity times unit cost), then the carried movements.
std::map<std::string, std::vector<mov>> movsDeudaProv(const Data& d);
inline std::map<std::string, std::vector<mov>> movsDeudaCli(const Store& s) {
  s.mu.AssertReadHeld();
  return movsDeudaCli(s.D);
}

}  // namespace tarvelo
