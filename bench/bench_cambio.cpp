// The exchange over the big-shop document with variants and bags, beside one
// aggregate pass in the same run: the exchange page (its data and the
// template's rendering) and one exchange post. Targets: the page within 3x the
// pass, the post within 2x. The post's save is left out: the store's file
// lies in a folder that does not exist, so the save fails at once and the
// exchange is undone in memory, which leaves the document as it was for the
// next run.
#include <cstdio>
#include <string>

#include "bench/bigshop_variantes.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/cambio_lineas.h"
#include "sales/cambio_pagina.h"
#include "sales/cambio_post.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "web/plantillas.h"

using namespace tarvelo;
using bench::mejorDe;

namespace {

// A live sale line by the unit with something left to bring back, of a
// sale with several lines; nullptr when the document has none.
const Row* lineaParaCambiar(const Data& d) {
  const auto devuelto = devueltoPorLinea(d);
  for (const Row& r : d.rows("ventas")) {
    if (!r.get("anulada").empty() || lineaKg(r) || r.get("grupo").empty()) continue;
    auto it = devuelto.find(r.get("id"));
    if (num(r.get("cantidad")) - (it == devuelto.end() ? 0 : it->second) < 1) continue;
    if (lineasDeVenta(d, r).size() > 2) return &r;
  }
  return nullptr;
}

}  // namespace

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  bench::agregarVariantesYBolsas(s.D);
  bench::sinDisco(s);
  const Data& d = s.D;
  cargarPlantillas();
  std::printf(
      "documento generado en %.0f ms: %zu productos, %zu variantes, %zu líneas de venta, "
      "%zu devoluciones\n",
      gen, d.rows("productos").size(), d.rows("variantes").size(), d.rows("ventas").size(),
      d.rows("devoluciones").size());
  const Row* linea = lineaParaCambiar(d);
  if (!linea) {
    std::printf("no hay una venta para cambiar\n");
    return 1;
  }
  const User u = bench::usuario("bench", rol::admin);

  // Back one unit; out two of the same product (one from the pool, one at
  // today's price) and a variant of another product.
  PedidoCambio p;
  p.id = linea->get("id");
  p.devs = {{p.id, "1"}};
  const Row* conVariante = &d.rows("variantes").front();
  p.items = {{linea->get("producto"), "2"},
             {conVariante->get("producto") + " · " + conVariante->get("valor1"), "1"}};
  p.tok = "bench12345";
  p.medio = "Efectivo";

  const int veces = 7;
  const double pasada = mejorDe(veces, [&] { bench::sumidero = agg(d).Ventas.size(); });
  std::string html;
  double pagina = 0;
  {
    LecturaGuard g(s.mu);
    pagina = mejorDe(veces, [&] {
      CambioData c = cambioData(s, u, *linea, "");
      Vista v;
      vistaCambio(c, v);
      html.clear();
      if (Status no = expandir("cambio", v, html); !no.ok())
        std::printf("error: %s\n", no.message().c_str());
      bench::sumidero = html.size();
    });
  }
  std::string err;
  const double post = mejorDe(veces, [&] {
    CambioHecho h = cambiar(s, p, u);
    err = h.err;
    bench::sumidero = h.err.size();
  });
  if (!err.starts_with("No se pudo guardar: ")) {
    std::printf("respuesta inesperada: %s\n", err.c_str());
    return 1;
  }
  std::printf("agg %.1f ms\n", pasada);
  std::printf("página del cambio (datos + plantilla) %.1f ms = %.2fx agg (objetivo 3x), %.0f KB\n",
              pagina, pagina / pasada, html.size() / 1024.0);
  std::printf("cambio sin guardar %.1f ms = %.2fx agg (objetivo 2x)\n", post, post / pasada);
  return 0;
}
