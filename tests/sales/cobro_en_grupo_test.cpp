// A checkout posted twice while the first post's sale is still on its way to
// the file: the second answers what the first got, once its write has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;

class CobroEnGrupo : public TiendaVentas {};

TEST_F(CobroEnGrupo, ATokenPostedTwiceAnswersWhatTheFirstWriteGave) {
  for (bool falla : {false, true}) {
    SCOPED_TRACE(falla ? "the write fails" : "the write is durable");
    // The first write of datos.json waits at its first step until let go.
    std::mutex mu;
    std::condition_variable aviso;
    bool empezada = false, suelta = false;
    // Every other file step passes at once with 0. The opening of datos.json.tmp blocks its thread
    // here, then gives 0 to go on or EIO to fail. Once suelta is true the wait returns straight
    // away, so any later write of the round is not held.
    platform::ScopedFallaArchivos seam([&](platform::PasoArchivo p, const std::string& path) {
      if (p != platform::PasoArchivo::abrir || !path.ends_with("datos.json.tmp")) return 0;
      std::unique_lock g(mu);
      empezada = true;
      aviso.notify_all();
      aviso.wait(g, [&] { return suelta; });
      return falla ? EIO : 0;
    });
    const size_t antes = ventas().size();
    // The store lives through both rounds, so each needs its own token: with one token for both,
    // the sale recorded in the first round would answer the posts of the failing one.
    const CamposV tok = {{"tok", std::string("repetido") + (falla ? "b" : "a") + "1234"}};
    std::unique_ptr<Respuesta> primera, segunda;
    std::thread uno([&] { primera = vender("cajero", {{.n = "Yerba", .p = 1500}}, tok); });
    {
      std::unique_lock g(mu);
      // The second post must start after the first has reached its write; otherwise either could
      // come first.
      aviso.wait(g, [&] { return empezada; });
    }
    std::atomic<bool> respondida{false};
    std::thread dos([&] {
      segunda = vender("cajero", {{.n = "Yerba", .p = 1500}}, tok);
      respondida = true;
    });
    // A slow second thread can only make this check miss an early answer, never fail a correct
    // run.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(respondida.load()) << "the second post answered before the first's write ended";
    {
      std::lock_guard g(mu);
      // Set under mu so the waiting hook cannot miss the notice, and before the joins, which would
      // otherwise never end.
      suelta = true;
      aviso.notify_all();
    }
    uno.join();
    dos.join();
    if (falla) {
      EXPECT_TRUE(err(*primera).starts_with("No se pudo guardar: ")) << err(*primera);
      EXPECT_TRUE(err(*segunda).starts_with("No se pudo guardar: ")) << err(*segunda);
      EXPECT_EQ(param(*segunda, "warn"), "");
      EXPECT_EQ(ventas().size(), antes);
    } else {
      EXPECT_TRUE(ok(*primera).starts_with("Venta registrada")) << ok(*primera);
      EXPECT_TRUE(param(*segunda, "warn").starts_with("Esa venta ya estaba registrada"))
          << param(*segunda, "warn") << err(*segunda);
      EXPECT_EQ(ventas().size(), antes + 1);
    }
  }
}

}  // namespace
}  // namespace tarvelo::prueba
