// A closed year's sales list beside the live one, over the big-shop document
// with 2023 closed into its archive (about half the sales on each side).
// Prints the best of several runs of the live /t/ventas and of
// /cierres/2023/t/ventas with the archive cached, plain, searched and sorted.
// Target: the closed year within 1.5x the live list, which rules out copying
// the archive's rows (or redoing their order and grouping) for each request.
// Also, for information, the first view of the year after a change of the
// live document, which makes the year's view again.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cierre_2023.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "exchange/archivo.h"
#include "exchange/cierre_ver.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/store.h"
#include "tables/lista.h"
#include "tables/rutas.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

using namespace tarvelo;
using bench::mejorDe;

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / fmt::format("tarvelo-bench-cierre-ver-{}", ::getpid());
  fs::create_directories(dir);

  Store s;
  const double gen = bench::generarTienda(s.D);
  const ArchivoCierre a = bench::cerrar2023(s.D);
  s.dir = dir.string();
  s.path = s.dir + "/datos.json";
  std::ofstream(dir / a.cierre.Archivo, std::ios::binary) << codificarArchivo(a);
  std::printf("documento generado en %.0f ms; ventas vivas %zu, archivadas %zu\n", gen,
              s.D.rows("ventas").size(), a.tables.at("ventas").size());

  auto app = newApp(s, "0");
  auto router = routes(*app);
  registrarRutasTablas(*app, *router);
  const User admin = bench::administrador();

  size_t bytes = 0;
  auto vivo = [&](const std::string& query) {
    Pedido p = Pedido::desde("GET", "/t/ventas" + query);
    p.params["table"] = "ventas";
    Respuesta w;
    list(*app, w, p, admin);
    if (w.status() != 200)
      std::fprintf(stderr, "/t/ventas%s: estado %d\n", query.c_str(), w.status());
    bytes = w.escrito().size();
  };
  auto cerrado = [&](const std::string& query) {
    Pedido p = Pedido::desde("GET", "/cierres/2023/t/ventas" + query);
    p.params["anio"] = "2023";
    p.params["table"] = "ventas";
    Respuesta w;
    cierreList(*app, w, p, admin);
    if (w.status() != 200)
      std::fprintf(stderr, "/cierres/2023/t/ventas%s: estado %d\n", query.c_str(), w.status());
    bytes = w.escrito().size();
  };

  cerrado("");  // loads the archive into the cache
  const uint64_t leidos = archivosLeidos();
  const int veces = 7;
  // A query given on the command line is timed alone (for a profiler).
  std::vector<std::string> consultas = {"", "?q=nandu+yerba", "?ord=total&dir=desc"};
  if (argc > 1) consultas = {argv[1]};
  for (const std::string& q : consultas) {
    vivo(q);  // the live list's kept order and grouping
    const double tVivo = mejorDe(veces, [&] { vivo(q); });
    const size_t bVivo = bytes;
    const double tCerrado = mejorDe(veces, [&] { cerrado(q); });
    std::printf(
        "ventas%-22s vivo %8.2f ms (%zu KB)  año cerrado %8.2f ms (%zu KB)  %.2fx (meta <= 1.5x)\n",
        q.c_str(), tVivo, bVivo / 1024, tCerrado, bytes / 1024, tCerrado / tVivo);
  }
  // After any change of the live document the year's view is made again,
  // with its order and grouping of the archived sales.
  const double tRehecha = mejorDe(veces, [&] {
    { EscrituraGuard w(s.mu); }
    cerrado("");
  });
  std::printf("ventas, primera vista tras un cambio del documento vivo: %8.2f ms (informativo)\n",
              tRehecha);
  if (archivosLeidos() != leidos) std::printf("¡el archivo se leyó de nuevo!\n");
  fs::remove_all(dir);
  return 0;
}
