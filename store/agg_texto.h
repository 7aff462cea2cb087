// Small text helpers shared by the aggregates, variants, costs and VAT units.
// Internal to those units; pure functions, no shared data.
#pragma once

#include <string>
#include <string_view>

#include "store/folding.h"

namespace tarvelo::aggtxt {

// True when nothing but white space is there.
inline bool blanco(std::string_view s) { return recorta(s).empty(); }
// The words of s joined by single spaces (runs of Unicode white space
// collapsed, none at the ends).
std::string palabras(std::string_view s);
// Reads a decimal integer (optional sign, ASCII digits only); 0 otherwise.
long long entero(std::string_view s);
// x when finite, else 0: keeps an overflowing sum off the pages.
double finito(double x);

}  // namespace tarvelo::aggtxt
