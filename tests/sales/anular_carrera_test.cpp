// A void and an exchange of one sale fired together: whichever comes first,
// no live return is left on a voided line.
#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <set>
#include <thread>

#include "sales/rutas_anular.h"
#include "tests/sales/cambio_fixture.h"

namespace tarvelo::prueba {
namespace {

// The base set-up runs first and the void routes are then added to the same server, so both
// requests work on one store.
class AnularYCambiar : public TiendaCambios {
 protected:
  void SetUp() override {
    TiendaCambios::SetUp();
    registrarRutasAnular(*m.a, *m.r);
  }
};

TEST_F(AnularYCambiar, NoLiveReturnIsLeftOnAVoidedLine) {
  int anuladas = 0, cambios = 0;
  // By the remainder of 3, rounds 0, 3 and 6 fire together, 1, 4 and 7 delay the void, and 2 and 5
  // delay the exchange.
  for (int vuelta = 0; vuelta < 8; ++vuelta) {
    reiniciar();
    std::latch salida(2);
    std::string anulo, cambio;
    // Fired together, or one of them a moment late, so both orders are seen.
    auto tarde = [vuelta](int quien) {
      if (vuelta % 3 == quien) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    };
    std::thread a([&] {
      salida.arrive_and_wait();
      tarde(1);
      auto w = m.post(tok.at("admin"), "/ventas/anular",
                      {{"id", "50"}, {"motivo", "se arrepintió"}, {"volver", "/t/ventas"}});
      anulo = ok(*w) + "|" + err(*w);
    });
    std::thread c([&] {
      salida.arrive_and_wait();
      tarde(2);
      auto w = postCambio("gerente", "51", R"([{"id":"51","q":"1"}])",
                          R"([{"n":"Remera · M","q":"1"}])", {{"medio", "efectivo"}});
      cambio = ok(*w) + "|" + err(*w);
    });
    a.join();
    c.join();
    // Read after both joins, when no request can still change the rows.
    std::set<std::string> anuladasIds;
    for (const Row& v : m.s.D.rows("ventas"))
      if (!recorta(v.get("anulada")).empty()) anuladasIds.insert(v.get("id"));
    for (const Row& d : m.s.D.rows("devoluciones"))
      if (recorta(d.get("anulada")).empty())
        EXPECT_FALSE(anuladasIds.count(d.get("venta_id")))
            << "return " << d.get("id") << " live on voided line " << d.get("venta_id") << "\n"
            << anulo << "\n"
            << cambio;
    // Each result is "ok|error", so one that starts with "|" was refused. Whichever request wins,
    // the other must be refused.
    if (anulo.starts_with("Venta anulada")) {
      ++anuladas;
      EXPECT_TRUE(cambio.starts_with("|")) << cambio;
    } else {
      ++cambios;
      EXPECT_TRUE(anulo.starts_with("|Esta venta tiene un cambio (venta ")) << anulo;
      EXPECT_TRUE(cambio.starts_with("Cambio registrado")) << cambio;
    }
  }
  // Both orders must have happened; otherwise the loop could pass having tried just one.
  EXPECT_GT(anuladas, 0);
  EXPECT_GT(cambios, 0);
}

}  // namespace
}  // namespace tarvelo::prueba
