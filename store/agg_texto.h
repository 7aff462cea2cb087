// Small text helpers shared by the aggregates, variants, costs and VAT units.
// Internal to those units; pure functions, no shared data.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "store/folding.h"
#include "store/row.h"

namespace tarvelo::aggtxt {

// Reads a decimal integer (optional sign, ASCII digits only); 0 otherwise.
long long entero(std::string_view s);
// x when finite, else 0: keeps an overflowing sum off the pages.
double finito(double x);

// Reads several fields of a row in one walk over its cells: row keys are
// interned, so a cell is matched by its key's address instead of a binary
// search per field. A field the row lacks reads as "".
template <size_t N>
class Campos {
 public:
  explicit Campos(const std::array<std::string_view, N>& nombres) {
    for (size_t i = 0; i < N; ++i) keys_[i] = internKey(nombres[i]);
  }
  void leer(const Row& r) {
    vals_.fill(&vacio());
    for (const Row::Cell& c : r)
      for (size_t i = 0; i < N; ++i)
        if (c.key == keys_[i]) {
          vals_[i] = &c.value;
          break;
        }
  }
  const std::string& operator[](size_t i) const { return *vals_[i]; }

 private:
  static const std::string& vacio() {
    static const std::string e;
    return e;
  }
  std::array<const std::string*, N> keys_{};
  std::array<const std::string*, N> vals_{};
};

}  // namespace tarvelo::aggtxt
