// The sales list grouped by sale against the plain list, over the big-shop
// document (150,000 sale lines).
//
// For each query (none, a search word, a date range, a sort by total) prints
// the best of several runs of:
//  - the list page's data for ventas listed line by line (the plain list);
//  - the same page with the sales grouped (the grouped list, template included);
//  - agruparVentas alone, from rows already in standard order.
// Target: the grouped page within the plain one's time (ratio about 1 or less).
#include <cstdio>
#include <map>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "store/agg.h"
#include "store/busca.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/rows.h"
#include "tables/lista.h"
#include "tables/ventas_agrupadas.h"
#include "web/app.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;
using bench::sumidero;

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  std::printf("documento generado en %.0f ms; ventas: %zu líneas\n", gen,
              s.D.rows("ventas").size());
  auto app = newApp(s, "8080");
  const User u = bench::usuario("admin", rol::admin);
  const Table& t = *findTable("ventas");

  struct Consulta {
    const char* nombre;
    const char* destino;
    std::string q, desde, hasta, ord, dir;
  } consultas[] = {
      {"sin búsqueda", "/t/ventas", "", "", "", "", ""},
      {"búsqueda \"yerba\"", "/t/ventas?q=yerba", "yerba", "", "", "", ""},
      {"un mes", "/t/ventas?desde=2024-03-01&hasta=2024-03-31", "", "2024-03-01", "2024-03-31", "",
       ""},
      {"orden por total", "/t/ventas?ord=total&dir=desc", "", "", "", "total", "desc"},
  };

  const int veces = 5;
  LecturaGuard rl(s.mu);
  std::printf("%-20s %12s %12s %8s %14s %8s\n", "consulta", "plana (ms)", "agrupada", "razón",
              "agrupar solo", "ventas");
  for (const Consulta& c : consultas) {
    serviciosLista().ventasPorVenta = nullptr;
    double plana = mejorDe(veces, [&] {
      Pedido p = Pedido::desde("GET", c.destino);
      ListData ld = armarLista(*app, p, u, t, s, nullptr);
      sumidero = ld.Rows.size();
    });
    instalarVentasAgrupadas();
    int64_t shown = 0;
    double agrupada = mejorDe(veces, [&] {
      Pedido p = Pedido::desde("GET", c.destino);
      ListData ld = armarLista(*app, p, u, t, s, nullptr);
      shown = ld.Shown;
      sumidero = ld.VentasHtml.size();
    });
    std::vector<const Row*> filas = sortedRows(s.D.rows("ventas"), t);
    std::map<std::string, double> dev;
    for (const Row* d : devVivas(s.D)) dev[d->get("venta_id")] += 1;
    auto palabras = palabrasBusca(c.q);
    FiltroVentas f{c.desde, c.hasta, c.ord, c.dir, nullptr};
    double solo = mejorDe(veces, [&] {
      VentasAgrupadas va = agruparVentas(u, f, filas, palabras, dev);
      sumidero = va.Ventas.size();
    });
    std::printf("%-20s %12.1f %12.1f %8.2f %14.1f %8lld\n", c.nombre, plana, agrupada,
                agrupada / plana, solo, static_cast<long long>(shown));
  }
  return 0;
}
