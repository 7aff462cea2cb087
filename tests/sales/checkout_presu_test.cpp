// The checkout of a stored quote: the quoted part and the extra part of a
// line, the quote's discount beside the cashier's cap, an expired quote's
// prices, the acceptance that charges a quote once, a failed save undoing it,
// and checkouts and rejections of one quote fired together.
#include <gtest/gtest.h>

#include <future>

#include "sales/presu.h"
#include "tests/sales/tienda_presu_guardar.h"

namespace tarvelo::prueba {
namespace {

// The fixture fixes the sale counter, so that the sale numbers inside the expected texts are known
// in advance.
class CobroPresu : public TiendaPresuGuardar {
 protected:
  void SetUp() override {
    TiendaPresuGuardar::SetUp();
    // Set after the base set-up, so nothing done there can replace it. The next sale takes this
    // number padded to six digits, 000123, and the one after it 000124.
    m.s.D.Config.comp_sig = 123;
  }
  const std::string yaPaso =
      "El presupuesto 0007 ya pasó a venta (venta 000123): un presupuesto se cobra una sola vez. "
      "Tocá Vaciar para armar otra venta.";
};

// The quote covers 5 units at 1400, which is 7000. A cart of 7 becomes those 5 and 2 more at
// today's 1500, another 3000, hence the 10.000 of the answer.
TEST_F(CobroPresu, QuotedPartAndExtraPartUnderOneNumber) {
  guardada("0007", "Yerba", "5", "1400", "7000", {{"valido_hasta", "2025-06-30"}});
  const Row antes = presus()[0];
  // The cart sends a single line at the quoted price; splitting it is the checkout's work. The
  // blanks around the quote's number must be dropped, since the rows are expected to carry a plain
  // 0007.
  auto w = vender("cajero", {{.n = "Yerba", .q = 7, .p = 1400}},
                  {{"presu", " 0007 "}, {"cliente", "Bar Central"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 10.000. El presupuesto 0007 quedó Aceptado.");
  ASSERT_EQ(ventas().size(), 2u);
  for (const Row& r : ventas()) {
    EXPECT_EQ(r.get("nro"), "000123");
    EXPECT_EQ(r.get("presupuesto"), "0007");
  }
  EXPECT_EQ(ventas()[0].get("cantidad"), "5");
  EXPECT_EQ(ventas()[0].get("precio_unit"), "1400");
  EXPECT_EQ(ventas()[1].get("cantidad"), "2");
  EXPECT_EQ(ventas()[1].get("precio_unit"), "1500");

  const Row& q = presus()[0];
  EXPECT_EQ(q.get("estado"), "Aceptado");
  EXPECT_EQ(q.get("venta"), "000123");
  EXPECT_EQ(q.get("venta_id"), ventas()[0].get("id"));
  EXPECT_EQ(q.get("aceptado_por"), "cajero");
  EXPECT_EQ(q.get("_rev"), "2");
  EXPECT_TRUE(m.s.D.Cambios.empty());

  // Charged once: another cart with the same quote is refused, naming the sale.
  w = vender("admin", {{.n = "Yerba", .q = 5, .p = 1400}}, {{"presu", "0007"}});
  EXPECT_EQ(err(*w), yaPaso);
  EXPECT_EQ(ventas().size(), 2u);
}

// Quote 0007 is 5 x 1500 less 20%, or 6000. The 2 extra units come to 3000, and there the
// cashier's cap of 10% replaces the 20%, which leaves 2700.
TEST_F(CobroPresu, AQuotesDiscountOnItsPartTheCapOnTheRest) {
  guardada("0007", "Yerba", "5", "1500", "6000",
           {{"descuento", "20"}, {"valido_hasta", "2025-06-30"}});
  guardada("0008", "Yerba", "5", "1500", "6000",
           {{"descuento", "20"}, {"valido_hasta", "2025-06-30"}, {"cliente", "Ana López"}});
  guardada("0009", "Yerba", "1", "1500", "1200",
           {{"descuento", "20"}, {"valido_hasta", "2025-06-30"}});
  // The form says 20,0 and the quote 20. They must compare equal as numbers, or the discount would
  // count as the cashier's own and be refused, as the 25 is further down.
  auto w = vender("cajero", {{.n = "Yerba", .q = 7, .p = 1500}},
                  {{"presu", "0007"}, {"cliente", "Bar Central"}, {"descuento", "20,0"}});
  ASSERT_EQ(err(*w), "");
  ASSERT_EQ(ventas().size(), 2u);
  EXPECT_EQ(ventas()[0].get("descuento"), "20");
  EXPECT_EQ(ventas()[0].get("total"), "6000");
  EXPECT_EQ(ventas()[1].get("descuento"), "10");
  EXPECT_EQ(ventas()[1].get("total"), "2700");

  // A standing discount above the cap takes its place on the rest.
  w = vender("cajero", {{.n = "Yerba", .q = 6, .p = 1500}},
             {{"presu", "0008"}, {"cliente", "Ana López"}, {"descuento", "20"}});
  ASSERT_EQ(err(*w), "");
  // Rows 0 and 1 belong to the first sale, 2 and 3 to this one. Row 3 is the sixth unit, beyond
  // the quote's 5, and gets the customer's standing 15% instead of the 10% of the cap.
  EXPECT_EQ(ventas()[3].get("descuento"), "15");

  // Another discount than the quote's is the cashier's own.
  w = vender("cajero", {{.n = "Yerba", .q = 1, .p = 1500}},
             {{"presu", "0009"}, {"cliente", "Bar Central"}, {"descuento", "25"}});
  EXPECT_EQ(err(*w),
            "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
            "administrador o gerente.");
  EXPECT_EQ(presus()[2].get("estado"), "Pendiente");
}

// Both quotes ran out on 10 June, so 1400 no longer holds by itself and somebody has to choose. A
// line marked with .e = "a" keeps the quoted price (5 units, 7000); a line sent at 1500 takes
// today's (7500).
TEST_F(CobroPresu, AnExpiredQuoteChargesTodaysPriceUnlessTheQuotedOneIsKept) {
  guardada("0007", "Yerba", "5", "1400", "7000", {{"valido_hasta", "2025-06-10"}});
  guardada("0008", "Yerba", "5", "1400", "7000", {{"valido_hasta", "2025-06-10"}});
  auto w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400}}, {{"presu", "0007"}});
  EXPECT_EQ(err(*w),
            "Desde que se armó el presupuesto 0007, cambió el precio de \"Yerba\" (antes $ 1.400, "
            "ahora $ 1.500). Elegí con qué precio cobrar y volvé a tocar Cobrar.");
  // Nothing is written while the price is undecided, so the next post can still charge 0007.
  EXPECT_TRUE(ventas().empty());
  w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400, .e = "a"}}, {{"presu", "0007"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 7.000. El presupuesto 0007 quedó Aceptado.");
  EXPECT_EQ(ventas()[0].get("precio_unit"), "1400");
  w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1500}}, {{"presu", "0008"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 7.500. El presupuesto 0008 quedó Aceptado.");
}

TEST_F(CobroPresu, RejectedQuoteAndOrdinarySale) {
  guardada("0007", "Yerba", "5", "1400", "7000", {{"estado", "Rechazado"}});
  auto w = vender("cajero", {{.n = "Yerba", .p = 1400}}, {{"presu", "0007"}});
  EXPECT_EQ(err(*w),
            "El presupuesto 0007 está rechazado: no se puede pasar a venta. Si el cliente cambió "
            "de idea, tocá Copiar en el presupuesto y armá uno nuevo.");
  // A field of nothing but blanks counts as no quote: the sale takes the ordinary path and its
  // answer says nothing about one.
  w = vender("cajero", {{.n = "Yerba", .p = 1500}}, {{"presu", "  "}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500.");
  // The row must lack the field altogether, not hold an empty one.
  EXPECT_FALSE(ventas()[0].has("presupuesto"));
}

TEST_F(CobroPresu, AVoidSendsTheQuoteBackAndItSellsAgain) {
  guardada("0007", "Yerba", "5", "1400", "7000", {{"valido_hasta", "2025-06-30"}});
  auto w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400}}, {{"presu", "0007"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 7.000. El presupuesto 0007 quedó Aceptado.");
  w = m.post(tok.at("cajero"), "/ventas/anular",
             {{"id", ventas()[0].get("id")}, {"motivo", "se arrepintió"}, {"volver", "/t/ventas"}});
  ASSERT_EQ(ok(*w),
            "Venta anulada (1 producto). El stock se devolvió. El presupuesto 0007 volvió a "
            "Pendiente.");
  EXPECT_EQ(presus()[0].get("estado"), "Pendiente");
  EXPECT_FALSE(presus()[0].has("venta"));
  w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400}}, {{"presu", "0007"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 7.000. El presupuesto 0007 quedó Aceptado.");
  // A voided sale's number is not handed out again, so the second sale is 000124.
  EXPECT_EQ(presus()[0].get("venta"), "000124");
}

TEST_F(CobroPresu, FailedSaveUndoesTheAcceptance) {
  guardada("0007", "Yerba", "5", "1400", "7000", {{"valido_hasta", "2025-06-30"}});
  romperGuardado();
  // Copied once the quote is stored and the save broken, so that the failed checkout is the one
  // thing between the copy and the comparison.
  const Data antes = m.s.D;
  auto w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400}},
                  {{"presu", "0007"}, {"tok", "cobrotok1"}});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  EXPECT_TRUE(m.s.D == antes) << "the acceptance stayed in memory";
  arreglarGuardado();
  w = vender("cajero", {{.n = "Yerba", .q = 5, .p = 1400}},
             {{"presu", "0007"}, {"tok", "cobrotok1"}});
  // The same token must now record a sale. Had the failed attempt left its row or the acceptance
  // behind, this post would be answered as a repeat or refused as already charged.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 7.000. El presupuesto 0007 quedó Aceptado.");
}

TEST_F(CobroPresu, OneQuoteFiredTogether) {
  // Which thread comes first is left to chance, hence several rounds. They use quotes of their
  // own, 0020 to 0023 and 0030 to 0033, because a charged quote cannot be charged again.
  for (int vuelta = 0; vuelta < 4; ++vuelta) {
    SCOPED_TRACE(vuelta);
    const std::string nro = "00" + std::to_string(20 + vuelta);
    guardada(nro, "Yerba", "1", "1400", "1400", {{"valido_hasta", "2025-06-30"}});
    // Counted anew in every round: whether the second half of an earlier round added a sale
    // depends on which side won.
    const size_t antes = ventas().size();
    // Two checkouts: one sale, one refusal naming it.
    auto uno = std::async(std::launch::async, [&] {
      return vender("cajero", {{.n = "Yerba", .p = 1400}}, {{"presu", nro}});
    });
    // The async policy gives the post its own thread; the default policy could put it off until
    // get and run the two one after the other.
    auto dos = std::async(std::launch::async, [&] {
      return vender("cajero", {{.n = "Yerba", .p = 1400}}, {{"presu", nro}});
    });
    auto a = uno.get(), b = dos.get();
    int vendidas = 0, rechazos = 0;
    for (const auto* w : {a.get(), b.get()}) {
      vendidas += ok(*w).starts_with("Venta registrada");
      rechazos += err(*w).find(" ya pasó a venta (venta ") != std::string::npos;
    }
    EXPECT_EQ(vendidas, 1);
    EXPECT_EQ(rechazos, 1);
    EXPECT_EQ(ventas().size(), antes + 1);

    // A rejection and a checkout: exactly one goes through.
    const std::string otro = "00" + std::to_string(30 + vuelta);
    guardada(otro, "Yerba", "1", "1400", "1400", {{"valido_hasta", "2025-06-30"}});
    auto cobro = std::async(std::launch::async, [&] {
      return vender("cajero", {{.n = "Yerba", .p = 1400}}, {{"presu", otro}});
    });
    auto rechazo = std::async(std::launch::async, [&] {
      return m.post(tok.at("gerente"), "/presupuestos/rechazar", {{"nro", otro}, {"motivo", "no"}});
    });
    auto c = cobro.get(), r = rechazo.get();
    const bool vendida = ok(*c).starts_with("Venta registrada");
    const bool rechazada = ok(*r).starts_with("Presupuesto " + otro + " rechazado");
    // Equal flags would mean that both went through or that neither did.
    EXPECT_NE(vendida, rechazada);
    const std::string estado = presuRows(m.s.D, otro).front()->get("estado");
    EXPECT_EQ(estado, vendida ? "Aceptado" : "Rechazado");
  }
}

}  // namespace
}  // namespace tarvelo::prueba
