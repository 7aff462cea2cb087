// The dashboard, the accountant's report and the shrinkage audit of a busy
// month of the big-shop document, with 2023 closed into its archive so that
// the dashboard's chart crosses into the closed year (archive cached).
// Prints the best of several runs of agg() of the live document (the
// yardstick) and of each page's data, with its ratio to agg:
//  - panelData (target: within 5x agg);
//  - contadorData (target: within 3x agg);
//  - mermaData of that month (target: within 2x agg).
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/cierre_2023.h"
#include "bench/medir.h"
#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/contador.h"
#include "reports/merma.h"
#include "reports/panel.h"
#include "store/agg.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/store.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;

namespace {

volatile double sumidero;

// Moves every movement and quote line dated in 2023 to an archive.
}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path raiz =
      fs::temp_directory_path() / fmt::format("tarvelo-bench-informes-{}", ::getpid());
  fs::create_directories(raiz);

  Store s;
  const double gen = bench::generarTienda(s.D);
  ArchivoCierre a = bench::cerrar2023(s.D);
  s.dir = raiz.string();
  s.path = s.dir + "/datos.json";
  std::ofstream(raiz / a.cierre.Archivo, std::ios::binary) << codificarArchivo(a);

  // The busiest month of 2024 up to November: its chart reaches into 2023.
  std::map<std::string, size_t> porMes;
  for (const Row& r : s.D.rows("ventas"))
    if (r.get("fecha") < "2024-12") ++porMes[r.get("fecha").substr(0, 7)];
  std::string mes;
  size_t mas = 0;
  for (const auto& [m, n] : porMes)
    if (n > mas) mes = m, mas = n;
  platform::ScopedClock reloj{
      platform::fromLocal(std::stoi(mes.substr(0, 4)), std::stoi(mes.substr(5, 2)), 15, 12)};
  std::printf("documento generado en %.0f ms; mes %s con %zu líneas de venta; 2023 archivado\n",
              gen, mes.c_str(), mas);

  LecturaGuard g(s.mu);
  (void)panelData(s, mes, "admin");  // the archive loaded once, then cached
  const int veces = 5;
  double tAgg = mejorDe(veces, [&] { sumidero = static_cast<double>(agg(s.D).Ventas.size()); });
  std::printf("agg:          %8.2f ms\n", tAgg);
  double tPanel = mejorDe(veces, [&] { sumidero = panelData(s, mes, "admin").Ventas; });
  std::printf("panelData:    %8.2f ms  (%.2fx agg; meta <= 5x)\n", tPanel, tPanel / tAgg);
  double tCont = mejorDe(veces, [&] { sumidero = contadorData(s, mes).Resultado; });
  std::printf("contadorData: %8.2f ms  (%.2fx agg; meta <= 3x)\n", tCont, tCont / tAgg);
  Campos q;
  q.add("desde", mes + "-01");
  q.add("hasta", mes + "-31");
  double tMerma = mejorDe(veces, [&] { sumidero = mermaData(s.D, q).Total; });
  std::printf("mermaData:    %8.2f ms  (%.2fx agg; meta <= 2x)\n", tMerma, tMerma / tAgg);
  fs::remove_all(raiz);
  return 0;
}
