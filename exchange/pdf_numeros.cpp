// Number forms of the PDF operators, without printf (which follows the locale).
#include <charconv>
#include <cmath>
#include <limits>

#include "exchange/pdf_medidas.h"

namespace tarvelo {

namespace {

// A double times 10 needs at most 57 significant bits: exact in the extended
// type, so rounding it to an integer is rounding the exact value.
static_assert(std::numeric_limits<long double>::digits >= 57);

void ponEscalado(std::string& out, double v, int decimales) {
  long double y = decimales ? static_cast<long double>(v) * 10 : static_cast<long double>(v);
  long double r = std::nearbyint(y);  // ties to even, as printf
  if (!(std::fabs(r) < 1e18L)) {      // never for page geometry; keep it exact anyway
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    out.append(buf, res.ptr);
    return;
  }
  if (std::signbit(v)) out.push_back('-');
  auto n = static_cast<uint64_t>(std::fabs(r));
  uint64_t entero = decimales ? n / 10 : n;
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, entero);
  out.append(buf, res.ptr);
  if (decimales) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + n % 10));
  }
}

}  // namespace

void ponF1(std::string& out, double v) { ponEscalado(out, v, 1); }
void ponF0(std::string& out, double v) { ponEscalado(out, v, 0); }

}  // namespace tarvelo
