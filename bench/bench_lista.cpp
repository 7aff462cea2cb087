// The list page over the big-shop document, through the handler (no HTTP):
// one request of the sales list, one search over it, a sorted one, the
// products list searched, each beside the standard order that every list
// request makes once and the aggregate pass that the lists showing stock or
// balances (products here) make once.
//
// Prints the best of several runs of each, in milliseconds, and the size of
// the page written.
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "store/agg.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/store.h"
#include "tables/dialogo.h"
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
  std::printf("documento generado en %.0f ms; ventas %zu, productos %zu\n", gen,
              s.D.rows("ventas").size(), s.D.rows("productos").size());
  auto app = newApp(s, "0");
  const User admin = bench::administrador();

  const int veces = 5;
  double tAgg = mejorDe(veces, [&] { sumidero = agg(s.D).Ventas.size(); });
  std::printf("agg:                                   %8.2f ms\n", tAgg);
  double tOrden = mejorDe(
      veces, [&] { sumidero = sortedRows(s.D.rows("ventas"), *findTable("ventas")).size(); });
  std::printf("orden estandar de ventas (sortedRows): %8.2f ms\n", tOrden);

  size_t bytes = 0;
  auto pedir = [&](const char* destino, const char* tabla) {
    Pedido p = Pedido::desde("GET", destino);
    p.params["table"] = tabla;
    Respuesta w;
    list(*app, w, p, admin);
    if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", destino, w.status());
    bytes = w.escrito().size();
  };
  struct Caso {
    const char* nombre;
    const char* destino;
    const char* tabla;
  };
  const Caso casos[] = {
      {"lista de ventas", "/t/ventas", "ventas"},
      {"ventas, busqueda 'nandu yerba'", "/t/ventas?q=nandu+yerba", "ventas"},
      {"ventas, busqueda sin resultados", "/t/ventas?q=zzzz+qqqq", "ventas"},
      {"ventas ordenadas por total desc", "/t/ventas?ord=total&dir=desc", "ventas"},
      {"ventas, busqueda y orden por producto", "/t/ventas?q=cafe&ord=producto", "ventas"},
      {"productos, busqueda 'alamos'", "/t/productos?q=alamos", "productos"},
  };
  auto correr = [&] {
    for (const Caso& c : casos) {
      double t = mejorDe(veces, [&] { pedir(c.destino, c.tabla); });
      std::printf("%-38s %8.2f ms  (%.1fx agg, pagina %zu KB)\n", c.nombre, t, t / tAgg,
                  bytes / 1024);
    }
  };
  std::printf("-- ventas renglon por renglon, sin dialogos --\n");
  correr();
  // As the program serves them: sales grouped by sale, with the page's dialogs.
  instalarVentasAgrupadas();
  instalarDialogos();
  std::printf("-- ventas agrupadas por venta, con dialogos --\n");
  correr();
  return 0;
}
