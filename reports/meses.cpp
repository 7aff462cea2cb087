/*
 * Adds up a month's sales and returns, and supplies the month arithmetic, change texts and payment
 * method order that the reports print. ventasMes walks ventas and then devoluciones through one
 * AcumMes; the order matters because floating-point sums can differ in their last bits when the
 * terms are added in another order. The other functions keep no state between calls.
 */
#include "reports/meses.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"

namespace tarvelo {

namespace {

// Amounts within this of 0 count as 0.
constexpr double kTolMedio = 0.004;

// substr cuts at the end of s, so a fecha shorter than the prefix just fails to match. An empty
// prefix matches every row.
bool empiezaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

void AcumMes::venta(const Row& v) {
  r_.Neto += num(v.get("total"));
  r_.Costo += num(v.get("cantidad")) * num(v.get("costo_unit"));
  claves_.insert(ventaClave(v));
}

void AcumMes::devolucion(const Row& d) {
  r_.Neto -= num(d.get("monto"));
  r_.Costo -= num(d.get("cantidad")) * num(d.get("costo_unit"));
}

// Works on a copy, so it can be called midway and more rows added afterwards.
VentasMes AcumMes::fin() const {
  VentasMes r = r_;
  r.Nv = static_cast<int>(claves_.size());
  return r;
}

VentasMes ventasMes(const Data& d, std::string_view mes) {
  AcumMes s;
  for (const Row& v : d.rows("ventas"))
    if (vigente(v) && empiezaCon(v.get("fecha"), mes)) s.venta(v);
  for (const Row& dv : d.rows("devoluciones"))
    if (vigente(dv) && empiezaCon(dv.get("fecha"), mes)) s.devolucion(dv);
  return s.fin();
}

std::vector<platform::TimePoint> mesesAtras(platform::TimePoint t, int n) {
  std::vector<platform::TimePoint> out;
  if (n <= 0) return out;
  platform::LocalTime l = platform::toLocal(t);
  int y = l.year, m = l.month;
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Steps by year and month, not by days, since months differ in length. From February 2025 with
    // n = 3: 2025-02-01, 2025-01-01, 2024-12-01.
    out.push_back(platform::fromLocal(y, m, 1));
    if (--m == 0) {
      m = 12;
      --y;
    }
  }
  return out;
}

std::string mesDe(platform::TimePoint t) {
  platform::LocalTime l = platform::toLocal(t);
  return fmt::format("{:04d}-{:02d}", l.year, l.month);
}

bool esMes(std::string_view mes) {
  if (mes.size() != 7 || mes[4] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6})
    if (mes[i] < '0' || mes[i] > '9') return false;
  int m = (mes[5] - '0') * 10 + (mes[6] - '0');
  return m >= 1 && m <= 12;
}

std::string mesAnterior(std::string_view mes) {
  if (!esMes(mes)) return "";
  int y = std::stoi(std::string(mes.substr(0, 4)));
  // Year 0000 has none before it; -1 would print with a sign and break the YYYY-MM form.
  if (y == 0) return "";
  return fmt::format("{:04d}", y - 1) + std::string(mes.substr(4));
}

std::string numMiles(double x) {
  // Only the digits between the sign and the decimal comma are grouped: "-12345,6" gives ini 1 and
  // fin 6, hence "-12.345,6".
  std::string s = qty(x);
  size_t ini = (!s.empty() && s[0] == '-') ? 1 : 0;
  size_t coma = s.find(',');
  size_t fin = coma == std::string::npos ? s.size() : coma;
  return s.substr(0, ini) + group(std::string_view(s).substr(ini, fin - ini)) + s.substr(fin);
}

std::string pctCambio(double ahora, double antes) {
  if (!(antes > 0) || !std::isfinite(ahora) || !std::isfinite(antes)) return "";
  // Tenths of a percent, halves rounded away from zero. 10004 against 10000 gives b = 0.4, which
  // rounds to 0 and reads "igual".
  double b = (ahora - antes) / antes * 1000;
  double c = (b < 0 ? -std::floor(-b + 0.5) : std::floor(b + 0.5)) / 10;
  if (c > 0) return "+" + numMiles(c) + " %";
  if (c < 0) return "\u2212" + numMiles(-c) + " %";
  return "igual";
}

std::vector<LineaMedio> ordenMedios(const std::unordered_map<std::string, double>& montos,
                                    const std::vector<std::string>& medios) {
  // Keys in byte order, so two spellings of one method come out stably.
  std::vector<std::string> claves;
  claves.reserve(montos.size());
  for (const auto& [k, v] : montos) claves.push_back(k);
  std::sort(claves.begin(), claves.end());
  std::set<std::string, std::less<>> tomadas;
  std::vector<LineaMedio> out;
  for (const std::string& m : medios)
    for (const std::string& k : claves) {
      // A key goes to the first configured method that matches it, so a method configured twice
      // does not show the amount twice.
      if (tomadas.count(k) || !igualPlegado(k, m)) continue;
      tomadas.insert(k);
      double v = montos.at(k);
      if (std::fabs(v) > kTolMedio) out.push_back({m, v, k});
    }
  for (const std::string& k : claves) {
    if (tomadas.count(k)) continue;
    double v = montos.at(k);
    if (std::fabs(v) > kTolMedio) out.push_back({k, v, k});
  }
  return out;
}

std::vector<KV> kvs(const std::vector<LineaMedio>& l) {
  std::vector<KV> out;
  out.reserve(l.size());
  for (const LineaMedio& x : l) out.push_back(x.kv());
  return out;
}

}  // namespace tarvelo
