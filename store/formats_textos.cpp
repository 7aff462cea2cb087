// Dates, CUIT and banknote lists (see store/formats.h).
#include <fmt/format.h>

#include <algorithm>

#include "platform/clock.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

bool dig(char c) { return c >= '0' && c <= '9'; }

// Reads two characters as a number without any check, so the caller must know that both are digits
// inside s; fhora matches the whole shape before it calls this.
int dos(std::string_view s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

}  // namespace

std::string today() {
  auto t = platform::toLocal(platform::now());
  return fmt::format("{:04d}-{:02d}-{:02d}", t.year, t.month, t.day);
}

// Tests just the length and the first dash, then moves the pieces by position: "2024-03-05" gives
// "05/03/2024". Other text comes back unchanged.
std::string dmy(std::string_view d) {
  if (d.size() != 10 || d[4] != '-') return std::string(d);
  std::string out;
  out.reserve(10);
  out.append(d.substr(8, 2)).append("/").append(d.substr(5, 2)).append("/").append(d.substr(0, 4));
  return out;
}

// The pieces are views into texto, so its characters must outlive the result. Empty pieces are
// kept: "a,,b" gives three, and an empty text gives one empty piece.
std::vector<std::string_view> separar(std::string_view texto, char sep) {
  std::vector<std::string_view> out;
  while (true) {
    const size_t f = texto.find(sep);
    out.push_back(texto.substr(0, f));
    if (f == std::string_view::npos) return out;
    texto.remove_prefix(f + 1);
  }
}

std::string fhora(std::string_view m) {
  // YYYY-MM-DD HH:MM:SS
  static constexpr std::string_view kForma = "dddd-dd-dd dd:dd:dd";
  if (m.size() != kForma.size()) return std::string(m);
  for (size_t i = 0; i < kForma.size(); ++i) {
    if (kForma[i] == 'd' ? !dig(m[i]) : m[i] != kForma[i]) return std::string(m);
  }
  int y = dos(m, 0) * 100 + dos(m, 2), mo = dos(m, 5), d = dos(m, 8);
  int h = dos(m, 11), mi = dos(m, 14), s = dos(m, 17);
  // The month is tested first, so diasDelMes is asked only about months 1 to 12. Seconds must be
  // valid too, though the result drops them.
  if (mo < 1 || mo > 12 || d < 1 || d > diasDelMes(y, mo) || h > 23 || mi > 59 || s > 59)
    return std::string(m);
  std::string out = dmy(m.substr(0, 10));
  out.push_back(' ');
  out.append(m.substr(11, 5));
  return out;
}

std::string juntar(const std::vector<std::string>& textos, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < textos.size(); ++i) {
    if (i) out += sep;
    out += textos[i];
  }
  return out;
}

std::string digits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (dig(c)) out.push_back(c);
  return out;
}

CuitLeido cuitOK(std::string_view text) {
  std::string d = digits(text);
  if (d.size() != 11) return {};
  static constexpr int kPesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum += (d[i] - '0') * kPesos[i];
  // The remainder is 0 to 10, so c is 1 to 11; 11 stands for 0, and 10 fits no single digit and is
  // refused. For 20-12345678 the sum is 148, the remainder 5 and the check digit 6.
  int c = 11 - sum % 11;
  if (c == 11) c = 0;
  if (c == 10 || d[10] - '0' != c) return {};
  return {d.substr(0, 2) + "-" + d.substr(2, 8) + "-" + d.substr(10, 1), true};
}

std::string billetesTexto(const std::vector<double>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out.append("  ");
    out += numAR(values[i]);
  }
  return out;
}

Result<std::vector<double>> leerBilletes(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // A comma before a space separates notes, while one before a digit stays as the decimal comma:
    // "1.000, 2.000" is two pieces, "0,50" is one.
    if (c == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
      s.push_back(' ');
      ++i;
      continue;
    }
    s.push_back(c == ';' || c == '/' || c == '|' || c == '$' ? ' ' : c);
  }
  std::vector<double> vals;
  std::string_view sv = s;
  size_t i = 0;
  while (i < sv.size()) {
    // The start is kept because leeCp moves i past the character it reads. The inner loop reads
    // ahead with a copy, j, so fin stops before the space.
    size_t at = i;
    if (esEspacio(leeCp(sv, i))) continue;
    size_t fin = i;
    while (fin < sv.size()) {
      size_t j = fin;
      if (esEspacio(leeCp(sv, j))) break;
      fin = j;
    }
    std::string_view piece = sv.substr(at, fin - at);
    i = fin;
    NumLeido n = leerNum(piece);
    if (!n.ok || n.valor <= 0 || n.valor > kMaxBillete)
      return Result<std::vector<double>>::Fail(
          "Billetes para el vuelto: \"" + std::string(piece) +
          "\" no es un billete. Escribilos separados por espacios, por ejemplo 1.000 2.000 "
          "10.000 20.000.");
    // Duplicates are dropped by value, so "1000 1.000" gives one note and the limit below counts
    // distinct notes.
    if (std::find(vals.begin(), vals.end(), n.valor) == vals.end()) vals.push_back(n.valor);
  }
  if (vals.size() > kMaxBilletes)
    return Result<std::vector<double>>::Fail("Billetes para el vuelto: poné hasta 8 billetes.");
  std::sort(vals.begin(), vals.end());
  return vals;
}

}  // namespace tarvelo
