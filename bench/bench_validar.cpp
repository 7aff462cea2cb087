// Validating a 10-line sale against the big shop: with one aggregate shared
// by the lines the cost is about one aggregate pass plus the look-ups; letting
// each line compute its own costs ten passes.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "store/agg.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/validar.h"

using namespace tarvelo;

namespace {

// n sale lines of goods spread over the whole products table, so that name
// look-ups scan as far as they would in a real sale.
std::vector<Row> lineas(const Data& d, size_t n) {
  std::vector<Row> out;
  const auto& prods = d.rows("productos");
  size_t paso = std::max<size_t>(1, prods.size() / n);
  for (size_t i = paso - 1; i < prods.size() && out.size() < n; i += paso) {
    size_t j = i;
    while (j < prods.size() &&
           (esServicio(prods[j]) || esKg(prods[j]) || !prods[j].get("atr1").empty()))
      ++j;
    if (j == prods.size()) break;
    out.push_back(Row{{"fecha", today()},
                      {"producto", prods[j].get("nombre")},
                      {"cantidad", "1"},
                      {"medio", d.Config.medios.empty() ? "Efectivo" : d.Config.medios[0]}});
  }
  return out;
}

template <class F>
double medianaMs(int veces, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < veces; ++i) {
    ms.push_back(bench::cronometrar(f));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main() {
  Data d = bench::bigShop();
  const Table& ventas = *findTable("ventas");
  const std::vector<Row> base = lineas(d, 10);
  std::printf("big shop: %zu products, %zu sale lines; validating %zu lines\n",
              d.rows("productos").size(), d.rows("ventas").size(), base.size());
  size_t aceptadas = 0;

  double pasada = medianaMs(9, [&] {
    Agg a = agg(d);
    aceptadas += a.Ventas.size() > 0;
  });
  double compartido = medianaMs(9, [&] {
    Agg a = agg(d);
    for (Row r : base)
      aceptadas += validarFila(d, ventas, r, {.rol = "admin", .agg = &a, .fechas = false}).ok();
  });
  double soloLineas = medianaMs(9, [&] {
    static const Agg a = agg(d);
    for (Row r : base)
      aceptadas += validarFila(d, ventas, r, {.rol = "admin", .agg = &a, .fechas = false}).ok();
  });
  double cadaUna = medianaMs(3, [&] {
    for (Row r : base)
      aceptadas += validarFila(d, ventas, r, {.rol = "admin", .fechas = false}).ok();
  });

  // A new product checked against every stored name (unique names, codes).
  const Table& productos = *findTable("productos");
  double producto = medianaMs(9, [&] {
    Row r{{"nombre", "Producto nuevo de prueba"}, {"costo", "100"}, {"unidad", "Unidad"}};
    aceptadas += validarFila(d, productos, r, {.rol = "admin", .fechas = false}).ok();
  });

  std::printf("one new product (name and code scans):   %8.2f ms\n", producto);
  std::printf("one aggregate pass:                       %8.2f ms\n", pasada);
  std::printf("10 lines, one shared Agg (pass included): %8.2f ms\n", compartido);
  std::printf("10 lines, Agg given (look-ups only):      %8.2f ms\n", soloLineas);
  std::printf("10 lines, each computing its own Agg:     %8.2f ms\n", cadaUna);
  std::printf("shared / one pass = %.2f; own / shared = %.1f (accepted %zu)\n", compartido / pasada,
              cadaUna / compartido, aceptadas);
  return 0;
}
