// Readers and writers of numbers and money (see store/formats.h).
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

bool esDigito(char c) { return c >= '0' && c <= '9'; }

bool soloDigitos(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!esDigito(c)) return false;
  return true;
}

// A first group of 1 to 3 digits, then groups of exactly 3, separated by points.
// Appends the digits without the points to out.
bool agrupado(std::string_view s, std::string& out) {
  size_t p = s.find('.');
  if (p == std::string_view::npos) return false;
  std::string_view first = s.substr(0, p);
  if (first.size() < 1 || first.size() > 3 || !soloDigitos(first)) return false;
  out.append(first);
  s.remove_prefix(p + 1);
  for (;;) {
    p = s.find('.');
    std::string_view g = s.substr(0, p);
    if (g.size() != 3 || !soloDigitos(g)) return false;
    out.append(g);
    if (p == std::string_view::npos) return true;
    s.remove_prefix(p + 1);
  }
}

// A finite value inside the readers' range.
bool enRango(double v) { return std::isfinite(v) && std::fabs(v) < kMaxNum; }

// Reads a whole text as a floating-point number with std::from_chars (never the
// locale). Accepts one leading "+", refuses inf/nan spellings and partial reads.
bool leerPlano(std::string_view s, double& v) {
  if (!s.empty() && s[0] == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s[0] == '-') return false;
  }
  std::string_view body = s;
  if (!body.empty() && body[0] == '-') body.remove_prefix(1);
  if (body.empty() || !(esDigito(body[0]) || body[0] == '.')) return false;
  double r = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), r, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(r)) return false;
  v = r;
  return true;
}

// The first pass over a typed number: drops blanks, "$", "%", U+00A0; U+2212 is "-".
std::string limpiar(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\t' || c == ' ' || c == '$' || c == '%') continue;
    if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {
      ++i;
      continue;
    }
    if (c == '\xE2' && i + 2 < s.size() && s[i + 1] == '\x88' && s[i + 2] == '\x92') {
      out.push_back('-');
      i += 2;
      continue;
    }
    out.push_back(c);
  }
  return out;
}

NumLeido leerLimpio(std::string_view s) {
  bool neg = false;
  if (!s.empty() && s[0] == '-') {
    neg = true;
    s.remove_prefix(1);
  }
  if (s.empty()) return {};
  std::string whole, frac;
  size_t coma = s.find(',');
  if (coma == std::string_view::npos) {
    size_t p1 = s.find('.');
    if (p1 == std::string_view::npos) {
      if (!soloDigitos(s)) return {};
      whole = s;
    } else if (s.find('.', p1 + 1) == std::string_view::npos) {
      std::string_view w = s.substr(0, p1), d = s.substr(p1 + 1);
      if (!(w.empty() || soloDigitos(w)) || !soloDigitos(d)) return {};
      if (d.size() == 3 && !w.empty() && w.size() <= 3 && w[0] != '0') {
        whole.append(w).append(d);  // the point grouped thousands
      } else {
        whole = w.empty() ? std::string("0") : std::string(w);
        frac = d;
      }
    } else {
      if (!agrupado(s, whole)) return {};
    }
  } else {
    if (s.find(',', coma + 1) != std::string_view::npos) return {};
    std::string_view w = s.substr(0, coma), d = s.substr(coma + 1);
    if (!soloDigitos(d)) return {};
    frac = d;
    if (w.empty())
      whole = "0";
    else if (soloDigitos(w))
      whole = w;
    else if (!agrupado(w, whole))
      return {};
  }
  std::string t = whole;
  if (!frac.empty()) t.append(".").append(frac);
  double v = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || ptr != t.data() + t.size() || !enRango(v)) return {};
  return {true, neg ? -v : v};
}

// |v| rounded half away from zero to dec decimals, as the digits of
// |v| * 10^dec (no sign, no leading zeros but at least "0"). Rounds the
// shortest decimal text of v, so 1.005 is 1.01 at two decimals.
std::string redondeoDigitos(double mag, int dec) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific);
  (void)ec;  // 64 bytes always fit a double
  std::string_view sci(buf, static_cast<size_t>(end - buf));
  size_t e = sci.find('e');
  std::string d;  // significant digits
  for (char c : sci.substr(0, e))
    if (esDigito(c)) d.push_back(c);
  int exp = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exp);
  if (d == "0") return "0";
  // Digit k of d stands for 10^(exp-k); keep those down to 10^-dec.
  long keep = static_cast<long>(exp) + 1 + dec;
  if (keep < 0) return "0";
  if (keep == 0) return d[0] >= '5' ? "1" : "0";
  if (static_cast<size_t>(keep) >= d.size()) {
    d.append(static_cast<size_t>(keep) - d.size(), '0');
    return d;
  }
  bool up = d[static_cast<size_t>(keep)] >= '5';
  d.resize(static_cast<size_t>(keep));
  if (up) {
    size_t i = d.size();
    while (i > 0 && d[i - 1] == '9') d[--i] = '0';
    if (i == 0)
      d.insert(d.begin(), '1');
    else
      ++d[i - 1];
  }
  size_t nz = d.find_first_not_of('0');
  return nz == std::string::npos ? "0" : d.substr(nz);
}

// Splits digits of value*10^dec into whole and exactly dec fraction digits.
void partes(const std::string& n, int dec, std::string& whole, std::string& frac) {
  std::string p = n;
  if (p.size() < static_cast<size_t>(dec) + 1)
    p.insert(0, static_cast<size_t>(dec) + 1 - p.size(), '0');
  whole = p.substr(0, p.size() - static_cast<size_t>(dec));
  frac = p.substr(p.size() - static_cast<size_t>(dec));
}

// Stored text of v rounded to dec decimals: the shortest text that reads back
// as the rounded value, positional, "-" for negatives, no point for whole values.
std::string almacenado(double v, int dec) {
  if (!std::isfinite(v)) return "0";
  std::string whole, frac;
  partes(redondeoDigitos(std::fabs(v), dec), dec, whole, frac);
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  bool cero = whole == "0" && frac.empty();
  std::string t;
  if (v < 0 && !cero) t.push_back('-');
  t += whole;
  if (!frac.empty()) t.append(".").append(frac);
  // Up to 15 significant digits the decimal text is already the shortest form of
  // its double; beyond that, print the double's own shortest form.
  size_t sig = whole.size() + frac.size() - (whole == "0" ? 1 : 0);
  if (sig <= 15) return t;
  double r = 0;
  std::from_chars(t.data(), t.data() + t.size(), r, std::chars_format::fixed);
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed);
  if (ec != std::errc()) return t;
  return std::string(buf, end);
}

std::string conComa(std::string s) {
  if (auto p = s.find('.'); p != std::string::npos) s[p] = ',';
  return s;
}

}  // namespace

NumLeido leerNum(std::string_view text) { return leerLimpio(limpiar(text)); }

NumLeido leerKg(std::string_view text) {
  std::string s = limpiar(text);
  if (s.find(',') == std::string::npos) {
    size_t p = s.find('.');
    if (p != std::string::npos && s.find('.', p + 1) == std::string::npos) s[p] = ',';
  }
  return leerLimpio(s);
}

bool validNum(std::string_view text) { return recorta(text).empty() || leerNum(text).ok; }

double num(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '$') s.push_back(c);
  std::string_view t = recorta(s);
  std::string u;
  u.reserve(t.size());
  for (char c : t)
    if (c != ' ') u.push_back(c);
  if (u.empty()) return 0;
  if (u.find(',') != std::string::npos) {
    std::string w;
    for (char c : u) {
      if (c == '.') continue;
      w.push_back(c == ',' ? '.' : c);
    }
    u = std::move(w);
  }
  double v = 0;
  if (!leerPlano(u, v) || !enRango(v)) return 0;
  return v;
}

std::string fstr(double v) { return almacenado(v, 2); }
std::string fqty(double v) { return almacenado(v, 9); }
std::string numAR(double v) { return conComa(fqty(v)); }
std::string qty(double v) { return conComa(almacenado(v, 3)); }

std::string group(std::string_view s) {
  if (s.size() < 4) return std::string(s);
  std::string out;
  out.reserve(s.size() + s.size() / 3);
  size_t head = s.size() % 3;
  out.append(s.substr(0, head));
  for (size_t i = head; i < s.size(); i += 3) {
    if (!out.empty()) out.push_back('.');
    out.append(s.substr(i, 3));
  }
  return out;
}

std::string money(double v) {
  if (!std::isfinite(v)) return "$ 0";
  std::string whole, cents;
  partes(redondeoDigitos(std::fabs(v), 2), 2, whole, cents);
  std::string out = v < 0 ? "-$ " : "$ ";
  out += group(whole);
  if (cents != "00") out.append(",").append(cents);
  return out;
}

std::string plataCampo(std::string_view stored) {
  std::string_view t = recorta(stored);
  double v = 0;
  if (t.empty() || !leerPlano(t, v)) return std::string(t);
  std::string whole, cents;
  partes(redondeoDigitos(std::fabs(v), 2), 2, whole, cents);
  std::string out = v < 0 ? "-" : "";
  out += group(whole);
  while (!cents.empty() && cents.back() == '0') cents.pop_back();
  if (!cents.empty()) out.append(",").append(cents);
  return out;
}

std::string campoAR(std::string_view stored) {
  std::string_view t = recorta(stored);
  double v = 0;
  if (t.empty() || !leerPlano(t, v)) return std::string(t);
  return numAR(v);
}

double centavos(double x) {
  if (!std::isfinite(x)) return 0;
  return std::round(x * 100) / 100;
}

}  // namespace tarvelo
