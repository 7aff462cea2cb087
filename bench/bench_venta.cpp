// The sale screen over the big-shop document with variants and bags: one
// aggregate pass beside building its catalogue afresh (aggregate included, and
// its script) and GET /venta's page (its record and the template's rendering),
// in the same run. Target: catalogue and page within 3x the aggregate pass.
// Prints the sizes too.
#include <algorithm>
#include <cstdio>

#include "bench/bigshop_variantes.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/venta_catalogo.h"
#include "sales/venta_pantalla.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/users.h"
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
    std::string html, js;
    size_t entradas = 0;
    const double registro = mejorDe(veces, [&] {
      CatalogoVenta c = catalogoVenta(d, agg(d), !rolSinCostos(rol));
      entradas = c.prods.size();
      js = scriptCatalogo(c);
      bench::sumidero = js.size();
    });
    const double pagina = mejorDe(veces, [&] {
      VentaData v = armarVenta(d, u, {}, false);
      Vista vista;
      vistaVenta(v, vista);
      html.clear();
      if (Status no = expandir("venta", vista, html); !no.ok())
        std::printf("error: %s\n", no.message().c_str());
      bench::sumidero = html.size();
    });
    std::printf(
        "%s: agg %.1f ms; catálogo %.1f ms; página (registro + plantilla) %.1f ms; juntos "
        "%.2fx agg (objetivo 3x); %zu entradas, catálogo de %.0f KB, página de %.0f KB\n",
        rol, pasada, registro, pagina, (registro + pagina) / pasada, entradas, js.size() / 1024.0,
        html.size() / 1024.0);
  }

  // Kept: after each sale only the stock and the best sellers are new; the
  // entries and their signatures stay. The script first after a sale, with
  // the aggregate already brought up to date (bench_escritura gives /venta).
  Store s;
  s.D = std::move(d);
  const User u = bench::usuario("bench", "cajero");
  const std::string producto = s.D.rows("productos")[3].get("nombre");
  auto vender = [&] {
    EscrituraGuard g(s.mu);
    addRow(s.D, "ventas", Row{{"fecha", today()}, {"producto", producto}, {"cantidad", "1"}});
    s.derivados.declararAnexo("ventas");
  };
  {
    LecturaGuard g(s.mu);
    bench::sumidero = catalogoVigente(s, false)->js.size();
  }
  double mejor = 1e300;
  for (int i = 0; i < veces; ++i) {
    vender();
    LecturaGuard g(s.mu);
    (void)aggVigente(s);
    mejor = std::min(
        mejor, bench::cronometrar([&] { bench::sumidero = catalogoVigente(s, false)->gz.size(); }));
  }
  std::printf("catálogo guardado, primero tras una venta (agregado al día): %.1f ms\n", mejor);
}
