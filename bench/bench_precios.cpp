// The price list over the big-shop document with its variants and about
// 1,000 photos, through the handlers (no HTTP): the page GET /precios and the
// order catalogue GET /precios/catalogo of every product, each beside one
// aggregate pass of the same run. Targets: the page within 4x the pass, the
// catalogue within 6x.
//
// Each request runs after a write hold that names nothing, so it finds no
// kept value and computes its aggregate as a request after a sale does; the
// best of several runs is printed, with the catalogue's size in bytes.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bigshop.h"
#include "bench/bigshop_variantes.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "catalogue/precios.h"
#include "catalogue/precios_salida.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/fotos.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;
using bench::sumidero;

namespace fs = std::filesystem;

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  bench::agregarVariantesYBolsas(s.D);
  const fs::path dir =
      fs::temp_directory_path() / ("tarvelo-bench-precios-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  s.dir = dir.string();
  s.path = (dir / "datos.json").string();
  fs::create_directories(fotosDir(s));

  // About 1,000 photos of about 9 KB each (a 240 x 240 thumbnail's size):
  // every fifth product, and one variant of each of the first 100 with
  // variants of their own photo.
  auto& prods = s.D.rowsMut("productos");
  const std::string mini(9 * 1024, 'x');
  size_t nFotos = 0;
  auto foto = [&](Row& r) {
    char id[21];
    std::snprintf(id, sizeof id, "%020zu", nFotos++);
    std::ofstream(fotoArchivo(s, id, true), std::ios::binary) << mini;
    r.set("_foto", id);
  };
  for (size_t i = 0; i < prods.size(); i += 5) foto(prods[i]);
  auto& vars = s.D.rowsMut("variantes");
  for (size_t i = 0; i < vars.size() && i < 400; i += 4) foto(vars[i]);
  std::printf("documento generado en %.0f ms; productos %zu, variantes %zu, fotos %zu\n", gen,
              prods.size(), vars.size(), nFotos);

  auto app = newApp(s, "0");
  const User admin = bench::administrador();
  auto olvidar = [&] { EscrituraGuard g(s.mu); };

  const int veces = 5;
  const double tAgg = mejorDe(veces, [&] { sumidero = agg(s.D).Ventas.size(); });
  std::printf("agg:                          %8.2f ms\n", tAgg);

  size_t bytes = 0;
  auto pedir = [&](const char* destino, bool salida) {
    olvidar();
    Pedido p = Pedido::desde("GET", destino);
    if (salida) p.params["fmt"] = "catalogo";
    Respuesta w;
    if (salida)
      preciosOut(*app, w, p, admin);
    else
      preciosGet(*app, w, p, admin);
    if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", destino, w.status());
    bytes = w.escrito().size();
  };
  double tPagina = 0, tCat = 0;
  tPagina = mejorDe(veces, [&] { pedir("/precios?f=1&cod=1&stock=todos", false); });
  std::printf("/precios (todo):              %8.2f ms  (%.2fx agg; meta <= 4x), %zu bytes\n",
              tPagina, tPagina / tAgg, bytes);
  tCat = mejorDe(veces, [&] { pedir("/precios/catalogo?f=1&cod=1&stock=todos", true); });
  std::printf(
      "/precios/catalogo (todo):     %8.2f ms  (%.2fx agg; meta <= 6x), catalogo %zu bytes\n", tCat,
      tCat / tAgg, bytes);
  const double tCatSolo = mejorDe(veces, [&] { pedir("/precios/catalogo", true); });
  std::printf("/precios/catalogo (con stock):%8.2f ms  (%.2fx agg), catalogo %zu bytes\n", tCatSolo,
              tCatSolo / tAgg, bytes);
  fs::remove_all(dir);
  return 0;
}
