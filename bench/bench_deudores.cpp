// The debtors page over the big-shop document whose 2,000 customers all buy
// on the current account and pay part of it. Prints the best of several runs of:
//  - agg() of the document (the yardstick);
//  - deudoresData, every customer's statement from the bucketed movement
//    rows (target: within 5x agg);
//  - the per-customer statement for 100 customers, scaled to all of them
//    (the form the buckets replace, for comparison).
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "reports/cuenta.h"
#include "reports/deudores.h"
#include "store/agg.h"
#include "store/registry.h"

using namespace tarvelo;
using bench::mejorDe;

int main() {
  Data d = bench::bigShop();
  d.Config.cuenta_corriente = "Cuenta corriente";
  const auto& clientes = d.rows(tabla::clientes);
  const size_t nc = clientes.size();
  size_t i = 0;
  for (Row& v : d.rowsMut(tabla::ventas)) {
    if (++i % 3 != 0 || v.get("medio") == "Dividido") continue;
    v.set("medio", "Cuenta corriente");
    v.set("cliente", clientes[i % nc].get("nombre"));
  }
  int64_t id = 50000000;
  for (size_t c = 0; c < nc; ++c) {
    for (int k = 0; k < 3; ++k)
      d.rowsMut(tabla::cobros)
          .push_back(Row{{"id", std::to_string(++id)},
                         {"fecha", fmt::format("2024-{:02d}-10", 3 + k * 3)},
                         {"cliente", clientes[c].get("nombre")},
                         {"medio", "Efectivo"},
                         {"monto", "2500"},
                         {"usuario", "caja"}});
  }
  std::printf("%zu clientes, %zu ventas, %zu cobros\n", nc, d.rows(tabla::ventas).size(),
              d.rows(tabla::cobros).size());

  const double tAgg = mejorDe(5, [&] { bench::sumidero = agg(d).CliDeuda.size(); });
  size_t filas = 0;
  const double tPag = mejorDe(5, [&] {
    filas = deudoresData(d, false, "2024-12-31").Rows.size();
    bench::sumidero = filas;
  });
  const double tUno = mejorDe(2, [&] {
    double s = 0;
    for (size_t c = 0; c < 100; ++c) s += cuentaMovs(d, clientes[c].get("nombre")).Saldo;
    bench::sumidero = size_t(s);
  });
  std::printf("agg:                               %8.1f ms\n", tAgg);
  std::printf("deudoresData (%zu deudores):     %8.1f ms  (%.2fx agg; meta <= 5x)\n", filas, tPag,
              tPag / tAgg);
  std::printf("por cliente, escalado a %zu:      %8.1f ms  (%.1fx agg)\n", nc, tUno * nc / 100,
              tUno * nc / 100 / tAgg);
}
