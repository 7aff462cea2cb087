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
#include "web/app.h"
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

  // Kept: after each sale only the stock script is new; the catalogue's
  // address stays, so the browser takes it from its cache. The figures first
  // after a sale, with the aggregate already brought up to date: the page
  // (GET /venta: the record and the template), the stock script, and the
  // catalogue's check (its script kept); and the bytes the browser fetches.
  Store s;
  s.D = std::move(d);
  auto app = newApp(s, "0");
  const User u = bench::usuario("bench", "cajero");
  const std::string producto = s.D.rows("productos")[3].get("nombre");
  auto vender = [&] {
    EscrituraGuard g(s.mu);
    addRow(s.D, "ventas", Row{{"fecha", today()}, {"producto", producto}, {"cantidad", "1"}});
    s.derivados.declararAnexo("ventas");
  };
  size_t catJs = 0, catGz = 0;
  {
    LecturaGuard g(s.mu);
    auto c = catalogoVigente(s, false);
    catJs = c->js.size(), catGz = c->gz.size();
    bench::sumidero = stockVigente(s)->js.size();
  }
  double tPagina = 1e300, tStock = 1e300, tCat = 1e300;
  size_t stJs = 0, stGz = 0;
  bool mismaDireccion = true;
  for (int i = 0; i < veces; ++i) {
    std::string antes;
    {
      LecturaGuard g(s.mu);
      antes = direccionCatalogo(s, false);
    }
    vender();
    LecturaGuard g(s.mu);
    (void)aggVigente(s);
    tPagina = std::min(tPagina, bench::cronometrar([&] {
                         Pedido p = Pedido::desde("GET", "/venta");
                         Respuesta w;
                         pantallaVenta(*app, w, p, u, false);
                         bench::sumidero = w.escrito().size();
                       }));
    tStock = std::min(tStock, bench::cronometrar([&] {
                        auto st = stockVigente(s);
                        stJs = st->js.size(), stGz = st->gz.size();
                      }));
    tCat = std::min(
        tCat, bench::cronometrar([&] { bench::sumidero = catalogoVigente(s, false)->gz.size(); }));
    mismaDireccion = mismaDireccion && direccionCatalogo(s, false) == antes;
  }
  std::printf(
      "primero tras una venta (agregado al día): /venta %.2f ms; script de stock %.2f ms; "
      "catálogo %.3f ms (misma dirección: %s)\n",
      tPagina, tStock, tCat, mismaDireccion ? "sí" : "NO");
  std::printf(
      "catálogo %.0f KB (%.0f KB gzip), stock %.0f KB (%.1f KB gzip): tras una venta el "
      "navegador baja %.1f KB gzip\n",
      catJs / 1024.0, catGz / 1024.0, stJs / 1024.0, stGz / 1024.0, stGz / 1024.0);
}
