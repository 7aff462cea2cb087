// A voided sale sends back only the quote accepted into that very sale.
#include "sales/presu_vuelve.h"

#include <gtest/gtest.h>

#include "tienda_anular.h"

namespace tarvelo::prueba {
namespace {

// Quote 0007 has two lines accepted into sale 000123. Quote 0008 names the same sale number, so a
// search by sale alone would pick it up as well.
struct Vuelta : TiendaAnular {
  Vuelta() {
    for (const char* id : {"30", "31"})
      agregar("presupuestos", Row({{"id", id},
                                   {"_rev", "3"},
                                   {"nro", "0007"},
                                   {"valido_hasta", "2025-06-20"},
                                   {"producto", "Yerba"},
                                   {"estado", "Aceptado"},
                                   {"venta", "000123"},
                                   {"venta_id", "1"},
                                   {"aceptado_por", "vero"}}));
    agregar("presupuestos", Row({{"id", "32"},
                                 {"_rev", "1"},
                                 {"nro", "0008"},
                                 {"estado", "Aceptado"},
                                 {"venta", "000123"}}));
  }
  // presuVuelve runs under the write lock with an undo object that ends with the call; the changes
  // made stay. The answer is the state the quote shows afterwards, or an empty string if nothing
  // changed.
  std::string vuelve(std::string_view nro, std::string_view venta) {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    return presuVuelve(s, user("admin"), nro, venta, undo);
  }
};

TEST(PresuVuelve, TheQuoteOfThatSaleGoesBackToPending) {
  Vuelta t;
  const Row otra = t.fila("presupuestos", "32");
  EXPECT_EQ(t.vuelve("0007", "000123"), "Pendiente");
  for (const char* id : {"30", "31"}) {
    const Row& r = t.fila("presupuestos", id);
    EXPECT_EQ(r.get("estado"), "Pendiente") << id;
    EXPECT_FALSE(r.has("venta") || r.has("venta_id") || r.has("aceptado_por")) << id;
    EXPECT_EQ(r.get("_rev"), "4") << id;
    EXPECT_EQ(r.get("producto"), "Yerba") << id;
  }
  EXPECT_EQ(t.fila("presupuestos", "32"), otra);
  // Two rows changed, yet the log gets a single entry, as it records the quote and not its lines.
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  EXPECT_EQ(campos(t.s.D.Cambios[0]),
            (std::vector<std::string>{"ana", "Presupuestos", "Presupuesto 0007", "Estado",
                                      "Aceptado (venta 000123)", "Pendiente: se anuló la venta"}));
  // Already back: a second call changes nothing.
  EXPECT_EQ(t.vuelve("0007", "000123"), "");
  EXPECT_EQ(t.s.D.Cambios.size(), 1u);
}

// Quote and sale must both match, and as text: "123" isn't "000123", and a blank quote number
// finds nothing.
TEST(PresuVuelve, AnotherSaleOrAMissingQuoteChangesNothing) {
  Vuelta t;
  const auto antes = t.s.D.rows("presupuestos");
  EXPECT_EQ(t.vuelve("0007", "000999"), "");
  EXPECT_EQ(t.vuelve("0007", "123"), "");
  EXPECT_EQ(t.vuelve("0099", "000123"), "");
  EXPECT_EQ(t.vuelve("", "000123"), "");
  EXPECT_TRUE(t.s.D.rows("presupuestos") == antes);
  EXPECT_TRUE(t.s.D.Cambios.empty());
}

// One day past 2025-06-20 the answer is "Vencido", yet the row stores "Pendiente": expiry is
// worked out from the date and not written to the state.
TEST(PresuVuelve, AQuoteWhoseDatePassedComesBackExpired) {
  Vuelta t;
  platform::ScopedClock despues(platform::fromLocal(2025, 6, 21, 9, 0, 0));
  EXPECT_EQ(t.vuelve("0007", "000123"), "Vencido");
  EXPECT_EQ(t.fila("presupuestos", "30").get("estado"), "Pendiente");
  EXPECT_EQ(t.s.D.Cambios.at(0).Despues, "Vencido: se anuló la venta");
}

TEST(PresuVuelve, TheVoidSaysWhereTheQuoteWent) {
  Vuelta t;
  t.venta("1", "000123", "100", {{"presupuesto", "0007"}});
  t.venta("2", "000124", "100", {{"presupuesto", "0008"}});
  // The void is asked for by the sale's row id, "1". The quote is then found from what that row
  // holds, its presupuesto field and its sale number, and the outcome is added to the message.
  auto w = t.anular("admin", "", "1");
  EXPECT_EQ(ok(*w),
            "Venta anulada (1 producto). El stock se devolvió. El presupuesto 0007 volvió "
            "a Pendiente.");
  EXPECT_EQ(t.fila("presupuestos", "30").get("estado"), "Pendiente");
  // Quote 0008 was accepted into another sale: it stays.
  w = t.anular("admin", "", "2");
  EXPECT_EQ(ok(*w), "Venta anulada (1 producto). El stock se devolvió.");
  EXPECT_EQ(t.fila("presupuestos", "32").get("estado"), "Aceptado");
}

}  // namespace
}  // namespace tarvelo::prueba
