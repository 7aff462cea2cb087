// The quotes list over the big-shop document's 2,000 quotes, through the
// handler (no HTTP), beside the generic list page of the same rows (listar),
// in the same run: the whole list, one search, one state filter. Also the
// quotes' export set and one quote's PDF.
//
// Prints the best of several runs of each, in milliseconds, and the page size.
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/presu.h"
#include "sales/presu_export.h"
#include "sales/presu_pdf.h"
#include "sales/rutas_presupuestos.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/store.h"
#include "tables/lista.h"
#include "web/app.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;
using bench::sumidero;

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  std::printf("documento generado en %.0f ms; %zu renglones de presupuesto\n", gen,
              s.D.rows("presupuestos").size());
  auto app = newApp(s, "0");
  const User admin = bench::administrador();
  const Table& t = *findTable("presupuestos");
  instalarPresupuestos();

  const int veces = 7;
  size_t bytes = 0;
  auto presus = [&](const std::string& query) {
    Pedido p = Pedido::desde("GET", "/t/presupuestos" + query);
    p.params["table"] = "presupuestos";
    Respuesta w;
    list(*app, w, p, admin);
    if (w.status() != 200) std::fprintf(stderr, "%s: estado %d\n", query.c_str(), w.status());
    bytes = w.escrito().size();
  };
  auto generica = [&](const std::string& query) {
    Pedido p = Pedido::desde("GET", "/t/presupuestos" + query);
    p.params["table"] = "presupuestos";
    Respuesta w;
    LecturaGuard g(s.mu);
    listar(*app, w, p, admin, t, s, nullptr);
    bytes = w.escrito().size();
  };
  struct Caso {
    const char* nombre;
    std::string query;
  };
  const Caso casos[] = {
      {"lista entera", ""},
      {"busqueda 'yerba'", "?q=yerba"},
      {"busqueda 'nunez almendras'", "?q=nunez+almendras"},
      {"estado Vencido", "?estado=Vencido"},
  };
  for (const Caso& c : casos) {
    const double tp = mejorDe(veces, [&] { presus(c.query); });
    const size_t bp = bytes;
    const double tg = mejorDe(veces, [&] { generica(c.query); });
    std::printf("%-28s presupuestos %7.2f ms (%4zu KB)  generica %7.2f ms (%4zu KB)  %.2fx\n",
                c.nombre, tp, bp / 1024, tg, bytes / 1024, tp / tg);
  }

  const double tSet = mejorDe(veces, [&] { sumidero = presuSet(s, t, false).Filas.size(); });
  std::printf("presuSet completo:           %7.2f ms\n", tSet);
  const double tFilas =
      mejorDe(veces, [&] { sumidero = presuFilas(s.D.rows("presupuestos"), "2024-06-01").size(); });
  std::printf("presuFilas de todo:          %7.2f ms\n", tFilas);
  const double tPdf =
      mejorDe(veces, [&] { sumidero = presuPDFDe(s, presuRows(s.D, "0042")).size(); });
  std::printf("PDF de un presupuesto:       %7.2f ms\n", tPdf);
  return 0;
}
