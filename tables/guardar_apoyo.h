// Helpers of the record save and the sales list that belong to other units
// not written yet (bag openings, carried balances). Kept in their own namespace so
// the owners' versions can replace them one by one without clashing.
//
// Locks: the functions taking Data read (or, where they say so, change) the
// document under the caller's store lock: the write lock for those that change it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo::apoyo {

// One carried-balance movement.
struct Mov {
  std::string fecha;  // YYYY-MM-DD
  double monto = 0;
};
// The `_saldo_movs` text: [{"f":date,"m":amount}] with amounts rounded to 9
// decimals; "" for no movements.
std::string guardarMovs(const std::vector<Mov>& movs);

}  // namespace tarvelo::apoyo
