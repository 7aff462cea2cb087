// The preview of a bulk price increase over the whole big-shop catalogue.
//
// Prints the best of several runs of:
//  - one agg() pass over the same document (the yardstick);
//  - GET /productos/aumentar with a 10 % rise of every cost, through its
//    handler: the plan of every product and the page rendered in the layout,
//    with its ratio to the agg pass (target: 2x at most).
#include <cstdio>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "catalogue/rutas.h"
#include "store/agg.h"
#include "web/app.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;

namespace {

volatile size_t sumidero;  // keeps the measured work from being optimised away

}  // namespace

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  std::printf("documento generado en %.0f ms; productos: %zu\n", gen, s.D.rows("productos").size());
  auto app = newApp(s, "8080");
  const User u = bench::administrador();

  const int veces = 7;
  const double tAgg = mejorDe(veces, [&] {
    Agg a = agg(s.D);
    sumidero = a.Ventas.size();
  });
  std::printf("agg:                               %8.2f ms\n", tAgg);

  size_t bytes = 0;
  const double tVista = mejorDe(veces, [&] {
    Pedido p = Pedido::desde("GET", "/productos/aumentar?ver=1&afecta=costo&modo=pct&valor=10");
    Respuesta w;
    aumentoGet(*app, w, p, u);
    if (w.status() != 200) std::fprintf(stderr, "estado %d\n", w.status());
    bytes = w.escrito().size();
    sumidero = bytes;
  });
  std::printf("vista previa +10%% (con la pagina):  %8.2f ms  (%.2fx agg; meta <= 2x), %zu bytes\n",
              tVista, tVista / tAgg, bytes);
  return 0;
}
