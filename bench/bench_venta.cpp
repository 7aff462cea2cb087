// The sale screen over the big-shop document with variants and bags: one
// aggregate pass beside building GET /venta's page (its record, aggregate
// included, and the template's rendering), in the same run. Target: the page
// within 3x the aggregate pass. Prints the page's size too.
#include <cstdio>

#include "bench/bigshop_variantes.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/venta_pantalla.h"
#include "store/agg.h"
#include "web/plantillas.h"

using namespace tarvelo;
using bench::mejorDe;

int main() {
  Data d;
  const double gen = bench::generarTienda(d);
  bench::agregarVariantesYBolsas(d);
  std::printf("documento generado en %.0f ms: %zu productos, %zu variantes, %zu clientes\n", gen,
              d.rows("productos").size(), d.rows("variantes").size(), d.rows("clientes").size());
  cargarPlantillas();
  const int veces = 7;
  for (const char* rol : {"admin", "cajero"}) {
    const User u = bench::usuario("bench", rol);
    const double pasada = mejorDe(veces, [&] { bench::sumidero = agg(d).Ventas.size(); });
    std::string html;
    size_t entradas = 0;
    const double registro = mejorDe(veces, [&] {
      VentaData v = armarVenta(d, agg(d), u, {}, false);
      entradas = v.Prods.size();
      bench::sumidero = entradas;
    });
    const double pagina = mejorDe(veces, [&] {
      VentaData v = armarVenta(d, agg(d), u, {}, false);
      Vista vista;
      vistaVenta(v, vista);
      std::string err;
      html.clear();
      if (!expandir("venta", vista, html, err)) std::printf("error: %s\n", err.c_str());
      bench::sumidero = html.size();
    });
    std::printf(
        "%s: agg %.1f ms; registro %.1f ms; página (registro + plantilla) %.1f ms = %.2fx "
        "agg (objetivo 3x); %zu entradas, página de %.0f KB\n",
        rol, pasada, registro, pagina, pagina / pasada, entradas, html.size() / 1024.0);
  }
}
