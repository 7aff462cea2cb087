// The daily cash over the big-shop document, with 2023 closed into its archive.
//
// The document gets a busy day (600 sales of 1 to 3 lines, one in twenty split
// between cash and Mercado Pago, a few refunds, payments and expenses) on
// 2024-10-15, and every row of 2023 moves to cierre-2023.json as a close
// leaves it, with the change-log entries of that year. Prints the best of several runs of:
//  - agg() of the live document (the yardstick);
//  - cajaData of the busy day (target: within 1x agg);
//  - cajaData of a day of 2023, first request: the archive read, decoded and
//    repaired (target: within 1.5x openStore of a data file that size);
//  - the same, cached (target: within 1x agg);
//  - openStoreAt of a datos.json holding the archive's rows.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/cierre_2023.h"
#include "bench/medir.h"
#include "exchange/archivo.h"
#include "reports/caja.h"
#include "store/agg.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/store.h"
#include "web/http.h"

using namespace tarvelo;
using bench::mejorDe;

namespace {

constexpr const char* kDia = "2024-10-15";

void diaAtareado(Data& d) {
  auto& v = d.rowsMut("ventas");
  const char* medios[] = {"Efectivo", "Efectivo", "Mercado Pago", "Tarjeta de débito",
                          "Cuenta corriente"};
  int64_t id = 9000000;
  for (int i = 0; i < 600; ++i) {
    const bool split = i % 20 == 0;
    const std::string grupo = fmt::format("A{:05d}", i);
    for (int l = 0; l <= i % 3; ++l) {
      Row r;
      r.set("id", std::to_string(++id));
      r.set("fecha", kDia);
      r.set("grupo", grupo);
      r.set("nro", grupo);
      r.set("producto", fmt::format("Producto {}", i % 50));
      r.set("total", fmt::format("{}", 500 + (i * 37) % 4000));
      r.set("medio", split ? "Dividido" : medios[i % 5]);
      if (split)
        r.set("_split",
              R"([{"medio":"Efectivo","monto":900},{"medio":"Mercado Pago","monto":600}])");
      r.set("cliente", i % 5 == 4 ? "Cliente 1" : "");
      r.set("usuario", i % 2 ? "caja" : "vera");
      v.push_back(std::move(r));
    }
  }
  for (int i = 0; i < 30; ++i) {
    d.rowsMut("cobros").push_back(Row{{"id", std::to_string(++id)},
                                      {"fecha", kDia},
                                      {"medio", "Efectivo"},
                                      {"monto", "1500"},
                                      {"usuario", "caja"}});
    d.rowsMut("gastos").push_back(Row{{"id", std::to_string(++id)},
                                      {"fecha", kDia},
                                      {"medio", "Efectivo"},
                                      {"monto", "300"},
                                      {"usuario", "caja"}});
    d.rowsMut("devoluciones")
        .push_back(Row{{"id", std::to_string(++id)},
                       {"fecha", kDia},
                       {"medio", "Efectivo"},
                       {"monto", "200"},
                       {"usuario", "caja"}});
  }
}

// Moves every movement and quote line dated in 2023 to an archive.
void escribir(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path raiz =
      fs::temp_directory_path() / fmt::format("tarvelo-bench-caja-{}", ::getpid());
  fs::create_directories(raiz / "vivo");
  fs::create_directories(raiz / "tam");

  Store s;
  const double gen = bench::generarTienda(s.D);
  diaAtareado(s.D);
  ArchivoCierre a = bench::cerrar2023(s.D);
  s.dir = (raiz / "vivo").string();
  s.path = s.dir + "/datos.json";
  const std::string bytes = codificarArchivo(a);
  escribir(raiz / "vivo" / a.cierre.Archivo, bytes);
  std::printf("documento generado en %.0f ms; archivo de 2023: %.1f MB, %lld filas, %zu cambios\n",
              gen, bytes.size() / 1e6, static_cast<long long>(a.cierre.Registros),
              a.cambiosArchivados.size());

  // A data file the size of the archive: its rows as a document's tables.
  {
    Data t;
    t.Tables = a.tables;
    t.Cambios = a.cambiosArchivados;
    t.Version = Data::kVersion;
    auto txt = encodeData(t);
    escribir(raiz / "tam" / "datos.json", *txt);
    std::printf("datos.json del mismo tamaño: %.1f MB\n", txt->size() / 1e6);
  }

  const int veces = 5;
  LecturaGuard g(s.mu);
  const double tAgg = mejorDe(veces, [&] { bench::sumidero = agg(s.D).Ventas.size(); });
  std::printf("agg:                               %8.2f ms\n", tAgg);

  auto pedir = [&](const char* fecha) {
    Campos q;
    q.add("fecha", fecha);
    q.add("apertura", "10.000");
    q.add("contado", "150.000");
    return cajaData(s, q);
  };
  CajaData c = pedir(kDia);
  std::printf("día atareado: %d ventas, %zu medios\n", c.Nv, c.Rows.size());
  const double tDia = mejorDe(veces, [&] { bench::sumidero = pedir(kDia).Rows.size(); });
  std::printf("/caja del día atareado:            %8.2f ms  (%.2fx agg; meta <= 1x)\n", tDia,
              tDia / tAgg);

  const uint64_t leidosAntes = archivosLeidos();
  const double tPrimero = mejorDe(veces, [&] {
    olvidarArchivos(s);
    bench::sumidero = pedir("2023-06-15").Rows.size();
  });
  if (archivosLeidos() - leidosAntes != static_cast<uint64_t>(veces))
    std::printf("¡lecturas de más!\n");
  c = pedir("2023-06-15");
  std::printf("día cerrado: %d ventas, aviso \"%s\"\n", c.Nv, c.Aviso.c_str());
  const double tCache = mejorDe(veces, [&] { bench::sumidero = pedir("2023-06-15").Rows.size(); });
  if (archivosLeidos() - leidosAntes != static_cast<uint64_t>(veces))
    std::printf("¡lecturas de más!\n");

  const double tOpen = mejorDe(veces, [&] {
    auto st = openStoreAt((raiz / "tam").string());
    bench::sumidero = st.ok() ? (*st)->D.rows("ventas").size() : 0;
  });
  std::printf("/caja de un día cerrado, primera:  %8.2f ms  (%.2fx openStore; meta <= 1.5x)\n",
              tPrimero, tPrimero / tOpen);
  std::printf("/caja de un día cerrado, en caché: %8.2f ms  (%.2fx agg; meta <= 1x)\n", tCache,
              tCache / tAgg);
  std::printf("openStore del mismo tamaño:        %8.2f ms\n", tOpen);
  fs::remove_all(raiz);
  return 0;
}
