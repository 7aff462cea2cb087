// The record save while others read: readers get in during the file write,
// and when the write fails and the change is undone every reader saw either
// the old or the new document whole, with kept figures of the same one.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "store/agg.h"
#include "store/candado.h"
#include "tables/guardar.h"
#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;

class GuardarConLectores : public TiendaEnDisco {};

TEST_F(GuardarConLectores, FailedWriteUndoneWhileReadersReadShowsOneDocumentWhole) {
  {
    EscrituraGuard g(s.mu);  // the fixture filled the document directly
  }
  const Data antes = s.D;
  // The disk takes its time and then fails: readers run during the write.
  platform::ScopedFallaArchivos falla([](platform::PasoArchivo p, const std::string&) {
    if (p != platform::PasoArchivo::sincronizar) return 0;
    std::this_thread::sleep_for(150ms);
    return EIO;
  });

  std::atomic<bool> parar{false};
  std::mutex vistosMu;
  std::set<std::pair<std::string, std::string>> vistos;  // (product name, its sale's product)
  std::atomic<int> mezclas{0};
  std::vector<std::thread> lectores;
  for (int i = 0; i < 4; ++i)
    lectores.emplace_back([&] {
      while (!parar) {
        LecturaGuard g(s.mu);
        std::pair<std::string, std::string> v{s.D.rows("productos")[0].get("nombre"),
                                              s.D.rows("ventas")[0].get("producto")};
        // The kept aggregate is of the document this reader sees.
        const double kept = aggVigente(s)->Ventas.de(v.first);
        if (kept != agg(s.D).Ventas.de(v.first)) ++mezclas;
        std::lock_guard<std::mutex> l(vistosMu);
        vistos.insert(v);
      }
    });
  std::this_thread::sleep_for(20ms);

  const auto t0 = std::chrono::steady_clock::now();
  SalidaGuardar r = guardarRegistro(s, usuarioDe("admin"), "productos",
                                    campos({{"id", "1"},
                                            {"_rev", "1"},
                                            {"nombre", "Birome"},
                                            {"unidad", "Unidad"},
                                            {"costo", "100"},
                                            {"stock_inicial", "10"}}),
                                    {});
  ASSERT_LT(std::chrono::steady_clock::now() - t0, 10s) << "the save waited for the readers";
  std::this_thread::sleep_for(20ms);
  parar = true;
  for (auto& t : lectores) t.join();

  EXPECT_TRUE(r.err.starts_with("No se pudo guardar el archivo de datos: ")) << r.err;
  EXPECT_TRUE(s.D == antes) << "the failed save left changes in memory";
  EXPECT_EQ(mezclas, 0) << "a reader saw kept figures of another document";
  using Par = std::pair<std::string, std::string>;
  const Par viejo{"Lapicera", "Lapicera"}, nuevo{"Birome", "Birome"};
  for (const Par& v : vistos)
    EXPECT_TRUE(v == viejo || v == nuevo)
        << "a reader saw a half-renamed document: " << v.first << " / " << v.second;
  EXPECT_TRUE(vistos.count({"Birome", "Birome"})) << "no reader got in during the file write";
  EXPECT_TRUE(vistos.count({"Lapicera", "Lapicera"}));
  {
    LecturaGuard g(s.mu);
    EXPECT_EQ(aggVigente(s)->Ventas.de("Lapicera"), agg(s.D).Ventas.de("Lapicera"));
  }
}

}  // namespace
}  // namespace tarvelo::prueba
