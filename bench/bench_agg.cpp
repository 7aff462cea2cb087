// The aggregate pass and the monthly VAT estimate over the big-shop document.
//
// Prints the movement row count, then the best of several runs of:
//  - a plain pass that only sums num(cantidad) over every movement row (the floor);
//  - agg(), with its ratio to that pass (target: 5x at most);
//  - stock() and estado() of every product from one Agg;
//  - ivaMes() of the busiest month, with every sale and purchase line stamped
//    with a rate as a "Responsable inscripto" business would have them.
#include <cstdio>
#include <map>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "store/agg.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/registry.h"

using namespace tarvelo;
using bench::mejorDe;

namespace {

volatile double sumidero;  // keeps the measured work from being optimised away

}  // namespace

int main() {
  Data d;
  const double gen = bench::generarTienda(d);
  std::printf("documento generado en %.0f ms\n", gen);

  size_t filas = 0;
  for (const std::string& t : tablasMov()) filas += d.rows(t).size();
  std::printf("filas de movimientos: %zu (ventas %zu)\n", filas, d.rows("ventas").size());

  const int veces = 7;
  double base = mejorDe(veces, [&] {
    double s = 0;
    for (const std::string& t : tablasMov())
      for (const Row& r : d.rows(t)) s += num(r.get("cantidad"));
    sumidero = s;
  });
  std::printf("pasada simple (num de cantidad): %8.2f ms\n", base);

  double tAgg = mejorDe(veces, [&] {
    Agg a = agg(d);
    sumidero = static_cast<double>(a.Ventas.size());
  });
  std::printf("agg:                             %8.2f ms  (%.2fx la pasada simple; meta <= 5x)\n",
              tAgg, tAgg / base);

  Agg a = agg(d);
  const auto& prods = d.rows("productos");
  double tStock = mejorDe(veces, [&] {
    double s = 0;
    for (const Row& p : prods) {
      s += stock(a, p);
      s += estado(d.Config, a, p).size();
    }
    sumidero = s;
  });
  std::printf("stock+estado de %zu productos:   %8.2f ms\n", prods.size(), tStock);

  // Stamp rates as the line writers of a registered business would.
  static const char* kTasas[] = {"21", "21", "21", "10.5", "27", "0"};
  size_t i = 0;
  std::map<std::string, size_t> porMes;
  for (const char* t : {"ventas", "compras", "devoluciones"}) {
    for (Row& r : d.rowsMut(t)) {
      if (std::string_view(t) != "devoluciones") r.set("_iva", kTasas[i++ % 6]);
      ++porMes[r.get("fecha").substr(0, 7)];
    }
  }
  std::string mes;
  size_t mas = 0;
  for (const auto& [m, n] : porMes)
    if (n > mas) mes = m, mas = n;

  IVAMes m;
  double tIva = mejorDe(veces, [&] { m = ivaMes(d, mes); });
  std::printf("ivaMes(%s), %zu filas del mes:  %8.2f ms  (ventas neto %s, IVA %s, %zu tasas)\n",
              mes.c_str(), mas, tIva, money(m.VentasNeto).c_str(), money(m.VentasIVA).c_str(),
              m.Filas().size());
  return 0;
}
