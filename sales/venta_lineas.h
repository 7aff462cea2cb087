// The rows of one recorded sale, as its receipt and ticket read them.
//
// Reads of the document given (the pointers point into it); the form taking
// the Store asserts its lock, which the caller holds while it uses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

struct LineasVenta {
  // The ventas row of the id: the first one with it, the rule every look-up
  // by id follows (only a hand-edited document repeats ids).
  const Row* ancla = nullptr;
  // In table order: the rows with that id and, when the anchor's grupo is not
  // empty, those of the same grupo.
  std::vector<const Row*> lineas;
  // The anchor's nro, or "-" when it has none.
  std::string numero;
};

// None for an empty id or one that no ventas row carries.
std::optional<LineasVenta> lineasDeVenta(const Data& d, std::string_view id);
// The same through the index of ids and grupos kept per revision of ventas
// (store/derivados.h: the caller holds s.mu; appended sales fold in).
std::optional<LineasVenta> lineasDeVenta(const Store& s, std::string_view id);

// The row is sold by the kilo: its unidad is exactly "kg".
bool esLineaKg(const Row& r);

}  // namespace tarvelo
