// Text helpers of the aggregates: lower-cased keys with a plain-ASCII fast
// path, word collapsing, integers.
#include "store/agg_texto.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "store/agg.h"

namespace tarvelo {
namespace {

constexpr std::array<char, 256> tablaMinus() {
  std::array<char, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return t;
}
constexpr std::array<char, 256> kMinus = tablaMinus();

}  // namespace

void aggKeyInto(std::string_view name, std::string& out) {
  out.clear();
  out.reserve(name.size());
  size_t i = 0;
  // ASCII fast path: a byte table until the first non-ASCII byte.
  for (; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) break;
    out.push_back(kMinus[c]);
  }
  while (i < name.size()) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) {
      out.push_back(kMinus[c]);
      ++i;
    } else {
      ponCp(out, minusculaCp(leeCpLento(name, i)));
    }
  }
}

std::string aggKey(std::string_view name) {
  std::string out;
  aggKeyInto(name, out);
  return out;
}

namespace aggtxt {

long long entero(std::string_view s) {
  bool neg = false;
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  if (i == s.size()) return 0;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    if (v > (INT64_MAX - 9) / 10) return 0;  // out of range counts as not a number
    v = v * 10 + (s[i] - '0');
  }
  return neg ? -v : v;
}

double finito(double x) { return std::isfinite(x) ? x : 0; }

}  // namespace aggtxt
}  // namespace tarvelo
