// The figures kept between requests (stock, balances, sums) after each
// movement of the counter, through its own route: a writer that declares less
// than it touched leaves pages showing the figures of before.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "sales/rutas_compra.h"
#include "sales/rutas_devolver.h"
#include "store/agg.h"
#include "store/candado.h"
#include "tests/sales/cambio_fixture.h"

namespace tarvelo::prueba {
namespace {

template <class T>
std::map<std::string, T> plano(const AggMap<T>& m) {
  std::map<std::string, T> out;
  for (const auto& [k, v] : m) out[*k] = v;
  return out;
}

class CifrasVigentes : public TiendaCambios {
 protected:
  void SetUp() override {
    TiendaCambios::SetUp();
    registrarRutasDevolver(*m.a, *m.r);
    registrarRutasCompra(*m.a, *m.r);
    m.s.D.rowsMut("proveedores")
        .push_back(Row({{"id", "80"}, {"_rev", "1"}, {"nombre", "Prov SA"}}));
    base = m.s.D;
  }
  // Every kept figure against one computed afresh, under the read lock as a page reads.
  void comparar() {
    LecturaGuard g(m.s.mu);
    const Agg& kept = *aggVigente(m.s);
    const Agg fresco = agg(m.s.D);
    EXPECT_EQ(plano(kept.Ventas), plano(fresco.Ventas));
    EXPECT_EQ(plano(kept.Compras), plano(fresco.Compras));
    EXPECT_EQ(plano(kept.Devoluciones), plano(fresco.Devoluciones));
    EXPECT_EQ(plano(kept.VarMov), plano(fresco.VarMov));
    EXPECT_EQ(plano(kept.CliDeuda), plano(fresco.CliDeuda));
    EXPECT_EQ(plano(kept.CliCob), plano(fresco.CliCob));
    EXPECT_EQ(plano(kept.ProvDeuda), plano(fresco.ProvDeuda));
    EXPECT_EQ(plano(kept.VentaTot), plano(fresco.VentaTot));
    for (const Row& p : m.s.D.rows("productos"))
      EXPECT_EQ(stock(kept, p), stock(fresco, p)) << p.get("nombre");
  }
};

TEST_F(CifrasVigentes, ReturnsExchangesAndPurchasesRenewWhatPagesShow) {
  struct Caso {
    const char* nombre;
    std::function<std::unique_ptr<Respuesta>()> hacer;
  };
  const Caso casos[] = {
      {"devolución",
       [&] {
         return m.post(tok.at("cajero"), "/ventas/devolver",
                       {{"id", "52"}, {"cantidad", "0,25"}, {"motivo", ""}});
       }},
      {"cambio",
       [&] {
         return postCambio("cajero", "50", R"([{"id":"51","q":"1"}])",
                           R"([{"n":"Remera · L","q":"1"}])");
       }},
      {"compra",
       [&] {
         return m.post(tok.at("admin"), "/compra/guardar",
                       {{"items", R"([{"n":"Yerba","q":"4","c":"900"}])"},
                        {"proveedor", "Prov SA"},
                        {"medio", "Efectivo"},
                        {"fecha", kHoy},
                        {"tok", "compra1234567"}});
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    reiniciar();
    comparar();  // read once, so the figures are kept for this revision
    auto w = c.hacer();
    ASSERT_EQ(err(*w), "");
    comparar();
  }
}

}  // namespace
}  // namespace tarvelo::prueba
