// The year close over the big-shop document, its sales spread over three
// years: a third of the sales (by sale number, so a sale's lines and its
// split payment stay together) move from 2023 and 2024 to 2022, and the
// oldest year, 2022, is closed. Prints the close's time and each of its
// parts beside one save of the same document in the same run (target: the
// close within 8x the save).
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/medir.h"
#include "exchange/cierre.h"
#include "store/candado.h"
#include "store/json_writer.h"
#include "store/store.h"

using namespace tarvelo;

int main() {
  Data d;
  std::printf("tienda grande generada en %.0f ms\n", bench::generarTienda(d));
  size_t movidas = 0;
  for (Row& r : d.rowsMut("ventas")) {
    const std::string& nro = r.get("nro");
    size_t h = std::hash<std::string>{}(nro.empty() ? r.get("id") : nro);
    if (h % 3 != 0 || r.get("fecha").size() < 4) continue;
    r.set("fecha", "2022" + r.get("fecha").substr(4));
    ++movidas;
  }
  std::printf("ventas pasadas a 2022: %zu de %zu\n", movidas, d.rows("ventas").size());

  const std::string dir =
      (std::filesystem::temp_directory_path() / "tarvelo-bench-cierre").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Store s;
  s.dir = dir;
  s.path = dir + "/datos.json";
  s.D = std::move(d);
  const User admin{.ID = 1, .Usuario = "admin", .Nombre = "Admin", .Rol = "admin", .Activo = true};

  double tSave = 0;
  {
    EscrituraGuard g(s.mu);
    (void)save(s);  // the file exists, as in a shop
    tSave = bench::mejorDe(3, [&] { (void)save(s); });
  }
  TiemposCierre tiempos;
  Result<CierreHecho> r = Status::Invalid("");
  const double tCierre = bench::cronometrar([&] {
    EscrituraGuard g(s.mu);
    r = cerrarAnio(s, 2022, admin, platform::fromLocal(2026, 3, 10, 12), &tiempos);
  });
  if (!r.ok()) {
    std::printf("el cierre falló: %s\n", r.error().c_str());
    return 1;
  }
  std::printf("save del documento:        %8.1f ms\n", tSave);
  std::printf(
      "cierre de 2022:            %8.1f ms  (%.1fx el save; objetivo: 8x)  %lld movimientos\n",
      tCierre, tCierre / tSave, static_cast<long long>(r->cierre.Registros));
  for (const auto& [paso, t] : tiempos) std::printf("  %-24s %8.1f ms\n", paso.c_str(), t);
  std::filesystem::remove_all(dir);
  return 0;
}
