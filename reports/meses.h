// The month functions the accountant's report and the monthly dashboard share:
// a month's net sales and cost, the recent months, labels, the comparison
// month, the change text and the order of payment methods.
//
// Locks: none of its own; ventasMes reads the document it is given and the rest
// are pure.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "store/data.h"
#include "store/row.h"
#include "web/formato_web.h"

namespace tarvelo {

struct VentasMes {
  int Nv = 0;        // distinct sales (ventaClave), a split sale once
  double Neto = 0;   // sum of total minus the returns' monto
  double Costo = 0;  // cantidad x costo_unit of the lines minus the returns'
};
// Live sales and returns of `d` whose fecha begins with `mes` (YYYY-MM).
VentasMes ventasMes(const Data& d, std::string_view mes);

// ventasMes fed one row at a time, for a caller walking the tables itself:
// given every live sale line of the month in table order, then every live
// return, fin() is ventasMes to the last bit.
class AcumMes {
 public:
  void venta(const Row& v);
  void devolucion(const Row& d);
  VentasMes fin() const;

 private:
  VentasMes r_;
  std::unordered_set<std::string> claves_;
};

// The first local day of t's month and of the n - 1 months before it, newest first.
std::vector<platform::TimePoint> mesesAtras(platform::TimePoint t, int n);
// "YYYY-MM" of a moment, in local time.
std::string mesDe(platform::TimePoint t);
// Whether the text reads as YYYY-MM (four-digit year, month 01..12).
bool esMes(std::string_view mes);
// The same month a year earlier ("2025-03" -> "2024-03"); "" for a text that is no month.
std::string mesAnterior(std::string_view mes);
// "2025-03" -> "Marzo 2025"; any other text unchanged.
inline std::string mesLabel(std::string_view mes) { return mesPalabras(mes); }
// "+15 %", "−10 %" (U+2212), "+0,1 %", "igual"; "" when antes <= 0.
std::string pctCambio(double ahora, double antes);
// qty with the integer part grouped: 12345.6 -> "12.345,6".
std::string numMiles(double x);

// One line of a by-method list: K the configured spelling (or the stored text
// of a method nobody configured), V its amount, and Guardado the stored method
// text the amount was taken from, so that other sums under that text can be
// read for the same line.
struct LineaMedio {
  std::string K;
  double V = 0;
  std::string Guardado;
  KV kv() const { return {K, V}; }
};
// The configured methods first, in their order, each taking every stored key
// equal to it ignoring case (one line per key, under the configured name);
// then the keys nobody took, in byte order. Amounts within 0.004 of 0 give no line.
std::vector<LineaMedio> ordenMedios(const std::unordered_map<std::string, double>& montos,
                                    const std::vector<std::string>& medios);
std::vector<KV> kvs(const std::vector<LineaMedio>& l);

}  // namespace tarvelo
