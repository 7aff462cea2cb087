// The order of the list page for a chosen column: every row gets one sort key,
// a number or a text decided by the column, and one stable sort puts them in
// order, so equal keys keep the standard order they came in (master tables by
// name, movements newest first) in both directions.
//
// Pure over its arguments, with no lock of its own.
#pragma once

#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"

namespace tarvelo {

// The column sorts by number: _saldo, _stock, _precio, fields of kind money,
// num or pct, and total, ganancia, precio_unit and kg.
bool ordenNumerico(const Table& t, std::string_view key);

// A new list with the same rows ordered by the column key: ascending, or
// descending when dir is exactly "desc" (not the ascending order reversed:
// ties keep their incoming order). Texts compare byte-wise after lower-casing
// (accents kept); numbers by value. The list given is not changed.
std::vector<const Row*> ordenar(const std::vector<const Row*>& rows, const Table& t, const Agg& a,
                                const Config& cfg, std::string_view key, std::string_view dir);

}  // namespace tarvelo
