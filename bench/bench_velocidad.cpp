// Pages and saves of the big-shop document with derived data kept between
// requests, each beside one plain pass over the rows (the aggregate
// benchmark's floor) and, for the save, beside a raw durable write of the
// same bytes.
//
// For each page: the first request after a change (its revision's derived
// data made then: target 3x the plain pass) and the next ones (target 1x).
// For the save (a customer's phone): a lone save (target 1.5x the raw
// write) and the same save while 8 threads keep loading pages (target 2x the
// lone save). Pages go through their handlers without HTTP; figures are the
// best of several runs in milliseconds, the save under readers the median and
// the worst of its runs.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "platform/files.h"
#include "reports/home.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "store/registry.h"
#include "store/store.h"
#include "tables/dialogo.h"
#include "tables/guardar.h"
#include "tables/lista.h"
#include "tables/ventas_agrupadas.h"
#include "web/app.h"
#include "web/http.h"

namespace fs = std::filesystem;
using namespace tarvelo;
using bench::cronometrar;
using bench::mejorDe;
using bench::sumidero;

namespace {

volatile double sumaPasada;

// A change of the document that names nothing: every kept value goes.
void cambiar(Store& s) { EscrituraGuard g(s.mu); }

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  Store s;
  const double gen = bench::generarTienda(s.D);
  const std::string dir = (fs::temp_directory_path() / "tarvelo-bench-velocidad").string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  s.dir = dir;
  s.path = dir + "/datos.json";
  std::printf("documento generado en %.0f ms; ventas %zu, productos %zu\n", gen,
              s.D.rows("ventas").size(), s.D.rows("productos").size());
  auto app = newApp(s, "0");
  instalarVentasAgrupadas();
  instalarDialogos();
  const User admin = bench::administrador();
  const int veces = 5;

  const double pasada = mejorDe(veces, [&] {
    double x = 0;
    for (const std::string& t : tablasMov())
      for (const Row& r : s.D.rows(t)) x += num(r.get("cantidad"));
    sumaPasada = x;
  });
  std::printf("pasada simple (num de cantidad):            %8.2f ms\n", pasada);

  using bench::Pagina;
  const auto& paginas = bench::kPaginas;
  size_t bytes = 0;
  auto pedir = [&](const Pagina& pg) { bytes = bench::pedirPagina(*app, pg, admin); };
  std::printf("%-36s %10s %10s %8s %8s %8s\n", "pagina", "1a tras", "siguientes", "x pasada",
              "x pasada", "KB");
  std::printf("%-36s %10s %10s %8s %8s\n", "", "cambio", "", "(1a)", "(sig.)");
  for (const Pagina& pg : paginas) {
    double primera = 1e300;
    for (int i = 0; i < veces; ++i) {
      cambiar(s);
      primera = std::min(primera, cronometrar([&] { pedir(pg); }));
    }
    pedir(pg);
    const double sig = mejorDe(veces, [&] { pedir(pg); });
    std::printf("%-36s %8.2f ms %8.2f ms %7.2fx %7.2fx %8zu\n", pg.nombre, primera, sig,
                primera / pasada, sig / pasada, bytes / 1024);
  }

  // The raw durable write of the document's bytes.
  std::string bytesDoc;
  (void)encodeData(s.D, [&](std::string_view b) {
    bytesDoc.append(b);
    return true;
  });
  const std::string crudo = dir + "/crudo.json";
  const double tCrudo = mejorDe(veces, [&] { (void)platform::escribirDurable(crudo, bytesDoc); });
  std::printf("escritura durable cruda (%zu MB):           %8.2f ms\n", bytesDoc.size() >> 20,
              tCrudo);

  // One record save: a customer's phone, as the dialog posts it.
  const Row cli = s.D.rows("clientes")[17];
  const std::string id = cli.get("id");
  int n = 0;
  auto guardarTel = [&] {
    std::string rev;
    {
      LecturaGuard g(s.mu);
      for (const Row& r : s.D.rows("clientes"))
        if (r.get("id") == id) rev = r.get("_rev");
    }
    Campos f;
    f.add("id", id);
    f.add("_rev", rev);
    f.add("nombre", cli.get("nombre"));
    f.add("telefono", "381 " + std::to_string(4000000 + ++n));
    SalidaGuardar r = guardarRegistro(s, admin, "clientes", f, {});
    if (r.ok != "Guardado.") std::fprintf(stderr, "guardar: %s\n", r.err.c_str());
  };
  // A reader opens the record first (the dialog), as before a real save.
  auto abrirFicha = [&] { pedir({"ficha", ("/t/clientes?edit=" + id).c_str(), "clientes"}); };
  abrirFicha();
  const double tSave = mejorDe(veces, [&] { guardarTel(); });
  std::printf("guardar un telefono de cliente:             %8.2f ms  (%.2fx la escritura cruda)\n",
              tSave, tSave / tCrudo);

  // The same save while 8 threads load pages back to back.
  std::atomic<bool> parar{false};
  std::atomic<long> paginasLeidas{0};
  std::vector<std::thread> lectores;
  for (int i = 0; i < 8; ++i)
    lectores.emplace_back([&, i] {
      Respuesta w;
      while (!parar) {
        const Pagina& pg = paginas[i % 5];
        Pedido p = Pedido::desde("GET", pg.destino);
        Respuesta wr;
        if (pg.tabla) {
          p.params["table"] = pg.tabla;
          list(*app, wr, p, admin);
        } else {
          home(*app, wr, p, admin);
        }
        ++paginasLeidas;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::vector<double> conLectores;
  for (int i = 0; i < 15; ++i) {
    conLectores.push_back(cronometrar([&] { guardarTel(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  parar = true;
  for (auto& t : lectores) t.join();
  const double med = mediana(conLectores);
  const double peor = *std::max_element(conLectores.begin(), conLectores.end());
  std::printf(
      "guardar con 8 lectores: mediana %.2f ms, peor %.2f ms  (%.2fx / %.2fx el guardado solo; "
      "%ld paginas leidas)\n",
      med, peor, med / tSave, peor / tSave, paginasLeidas.load());
  sumidero = bytes;
  fs::remove_all(dir);
  return 0;
}
