/*
 * Checks how a purchase changes a product's cost, how voiding it puts the cost back, and which
 * changes are big enough to ask about. Recording stamps the purchase row with the cost before it
 * and, if it set the cost, with a mark and the cost it left. Voiding reads those stamps and the
 * other purchases to decide whether the old cost can return. The sale price follows from the cost
 * and the margin unless a manual price is set. The tests share one product, Yerba, at cost 100.
 */
#include "store/costos.h"

#include <gtest/gtest.h>

#include "store/rows.h"

namespace tarvelo {
namespace {

class Costos : public ::testing::Test {
 protected:
  void SetUp() override {
    // A margin of 40 with rounding to 1 turns cost 100 into price 140; the prices expected in the
    // tests follow from this, such as 120 × 1.4 = 168.
    d.Config.margen = 40;
    d.Config.redondeo = 1;
    d.Seq = 100;
    d.rowsMut("productos")
        .push_back({{"id", "1"}, {"nombre", "Yerba"}, {"costo", "100"}, {"_rev", "1"}});
  }
  // Looked up on each call, because adding a product can move the rows and leave an older
  // reference dangling.
  Row& yerba() { return d.rowsMut("productos")[0]; }
  // The name is in lower case while the product is "Yerba", so the tests also rely on matching
  // that ignores case.
  static Row compra(const char* costo, const char* fecha = "2024-03-10") {
    return Row{{"producto", "yerba"}, {"costo_unit", costo}, {"cantidad", "1"}, {"fecha", fecha}};
  }
  // Records a purchase line as the purchase screen does: cost first, then the row.
  Row& registrar(Row c, bool montos = true, CostoActualizado* out = nullptr) {
    // The stamps are written into c, so this must run before c is moved into the table.
    CostoActualizado r = actualizarCostoCompra(d, c, montos);
    if (out) *out = r;
    return addRow(d, "compras", std::move(c));
  }
  std::string anular(size_t i, bool montos = true) {
    Row& c = d.rowsMut("compras")[i];
    // The row is marked before the cost is reverted, and the mark stays on it, so that voiding a
    // later purchase can step over this one.
    c.set("anulada", "error de carga");
    return revertirCostoCompra(d, c, montos);
  }
  Data d;
};

TEST_F(Costos, SameCostStampsOnlyTheCostBefore) {
  CostoActualizado r;
  Row& c = registrar(compra("100"), true, &r);
  EXPECT_EQ(r.msg, "");
  EXPECT_FALSE(r.aviso);
  EXPECT_EQ(c.get("_costo_antes"), "100");
  EXPECT_FALSE(c.has("_fijo_costo"));
  EXPECT_FALSE(c.has("_costo_deja"));
  EXPECT_EQ(yerba().get("_rev"), "1");
}

TEST_F(Costos, NewCostSetsProductAndStamps) {
  CostoActualizado r;
  Row& c = registrar(compra("120"), true, &r);
  EXPECT_EQ(yerba().get("costo"), "120");
  EXPECT_EQ(yerba().get("_rev"), "2");
  EXPECT_EQ(c.get("_costo_antes"), "100");
  EXPECT_EQ(c.get("_fijo_costo"), "1");
  EXPECT_EQ(c.get("_costo_deja"), "120");
  EXPECT_EQ(r.msg,
            "El costo de \"Yerba\" pasó de $ 100 a $ 120 y el precio de venta de $ 140 a $ 168.");
  EXPECT_FALSE(r.aviso);
}

TEST_F(Costos, ShortMessageHasNoAmounts) {
  CostoActualizado r;
  registrar(compra("120"), false, &r);
  EXPECT_EQ(r.msg, "Se actualizó el costo y el precio de venta de \"Yerba\".");
}

TEST_F(Costos, LowerPriceIsAWarning) {
  CostoActualizado r;
  // At 80 the price falls from 140 to 112, and a falling price sets the flag; the short form below
  // sets it too.
  registrar(compra("80"), true, &r);
  EXPECT_EQ(r.msg,
            "El costo de \"Yerba\" pasó de $ 100 a $ 80 y el precio de venta de $ 140 a $ 112.");
  EXPECT_TRUE(r.aviso);
  registrar(compra("70"), false, &r);
  EXPECT_TRUE(r.aviso);
}

TEST_F(Costos, ManualPriceNoLongerCoversCost) {
  yerba().set("precio_manual", "110");
  CostoActualizado r;
  // The manual price of 110 covered the old cost of 100 but not 115. The price itself does not
  // move.
  registrar(compra("115"), true, &r);
  EXPECT_EQ(r.msg,
            "El costo de \"Yerba\" pasó de $ 100 a $ 115 y el precio de venta de $ 110 a $ 110. "
            "Ojo: el precio manual ($ 110) ya no cubre el costo nuevo.");
  EXPECT_TRUE(r.aviso);
  // The cost goes from 115 to 116 with the manual price already below both, and the short message
  // carries no warning.
  registrar(compra("116"), false, &r);
  EXPECT_EQ(r.msg, "Se actualizó el costo y el precio de venta de \"Yerba\".");
  EXPECT_FALSE(r.aviso);
}

TEST_F(Costos, ZeroManualPriceIsNoManualPrice) {
  yerba().set("precio_manual", "0");
  CostoActualizado r;
  registrar(compra("115"), true, &r);
  EXPECT_EQ(r.msg.find("Ojo"), std::string::npos);
}

TEST_F(Costos, EarlierDatedPurchaseLeavesCost) {
  registrar(compra("130", "2024-03-20"));
  EXPECT_EQ(yerba().get("costo"), "130");
  CostoActualizado r;
  Row& c = registrar(compra("90", "2024-03-19"), true, &r);
  EXPECT_EQ(yerba().get("costo"), "130");
  EXPECT_EQ(r.msg, "");
  // A purchase that leaves the cost alone still records the cost it found, here the 130 set by the
  // later-dated one.
  EXPECT_EQ(c.get("_costo_antes"), "130");
  EXPECT_FALSE(c.has("_fijo_costo"));
}

TEST_F(Costos, VoidedLaterPurchaseDoesNotBlock) {
  Row later = compra("130", "2024-03-20");
  later.set("anulada", "x");
  // Added directly, without updating the cost, so Yerba is still at 100 when the next purchase
  // arrives.
  addRow(d, "compras", later);
  registrar(compra("90", "2024-03-19"));
  EXPECT_EQ(yerba().get("costo"), "90");
}

TEST_F(Costos, UnknownProductOrNoCostStampsNothingOrOnlyBefore) {
  Row otra{{"producto", "Arroz"}, {"costo_unit", "50"}, {"fecha", "2024-03-10"}};
  CostoActualizado r = actualizarCostoCompra(d, otra, true);
  EXPECT_EQ(r.msg, "");
  EXPECT_FALSE(otra.has("_costo_antes"));
  // Zero, negative, empty and non-numeric costs never reach the product; the row only notes the
  // cost it found.
  for (const char* costo : {"0", "-5", "", "nan"}) {
    Row c = compra(costo);
    r = actualizarCostoCompra(d, c, true);
    EXPECT_EQ(r.msg, "") << costo;
    EXPECT_EQ(c.get("_costo_antes"), "100") << costo;
    EXPECT_FALSE(c.has("_fijo_costo")) << costo;
  }
  EXPECT_EQ(yerba().get("costo"), "100");
}

TEST_F(Costos, TwoLinesOfOneProductInOnePurchase) {
  registrar(compra("110"));
  registrar(compra("125"));
  const auto& c = d.rows("compras");
  EXPECT_EQ(c[0].get("_costo_antes"), "100");
  // The second line finds the 110 left by the first, so the stamps form a chain that voiding can
  // follow back.
  EXPECT_EQ(c[1].get("_costo_antes"), "110");
  EXPECT_EQ(yerba().get("costo"), "125");
}

TEST_F(Costos, BigChangeThresholds) {
  struct C {
    const char* costo;
    // The limits are strict: from 100, exactly half (50) or exactly double (200) passes without a
    // warning.
    bool avisa;
  } cases[] = {{"49.99", true}, {"200.01", true}, {"50", false}, {"200", false}, {"150", false}};
  for (const C& c : cases)
    EXPECT_EQ(cambiosGrandesCompra(d, {compra(c.costo)}, true).size(), c.avisa ? 1u : 0u)
        << c.costo;
  // With no earlier cost there is nothing to compare against, so even 5000 gives no warning.
  yerba().set("costo", "0");
  EXPECT_TRUE(cambiosGrandesCompra(d, {compra("5000")}, true).empty());
}

TEST_F(Costos, BigChangeLastLineDecides) {
  // Lines of the same product collapse into one text that compares the stored cost with the last
  // line, 100 to 300, and ignores the 30.
  auto t = cambiosGrandesCompra(d, {compra("30"), compra("300")}, true);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], "Yerba: costo $ 100 → $ 300, precio de venta $ 140 → $ 420.");
  t = cambiosGrandesCompra(d, {compra("300"), compra("30")}, false);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], "Yerba: el costo que escribiste ($ 30) es menos de la mitad del que tenía.");
  t = cambiosGrandesCompra(d, {compra("300")}, false);
  EXPECT_EQ(t[0], "Yerba: el costo que escribiste ($ 300) es más del doble del que tenía.");
}

TEST_F(Costos, BigChangeKeepsProductOrderAndUsesManualPrice) {
  d.rowsMut("productos")
      .push_back({{"id", "2"}, {"nombre", "Café"}, {"costo", "10"}, {"precio_manual", "50"}});
  // Café is second in the product table but first in the purchase, and the purchase order is the
  // one kept. The match also folds the accented É.
  Row cafe{{"producto", "CAFÉ"}, {"costo_unit", "100"}, {"fecha", "2024-03-10"}};
  auto t = cambiosGrandesCompra(d, {cafe, compra("300")}, true);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], "Café: costo $ 10 → $ 100, precio de venta $ 50 → $ 50.");
  EXPECT_EQ(t[1].substr(0, 6), "Yerba:");
  EXPECT_EQ(yerba().get("costo"), "100");  // nothing changed
}

TEST_F(Costos, BigChangeOfProductEdit) {
  Row antes = yerba();
  Row despues = antes;
  despues.set("costo", "250");
  EXPECT_EQ(cambiosGrandesProducto(d, antes, despues, true),
            std::vector<std::string>{"Yerba: costo $ 100 → $ 250, precio de venta $ 140 → $ 350."});
  EXPECT_EQ(cambiosGrandesProducto(d, antes, despues, false),
            std::vector<std::string>{"Yerba: el precio de venta pasaría de $ 140 a $ 350."});
  despues = antes;
  despues.set("precio_manual", "500");  // only the price jumps
  EXPECT_EQ(cambiosGrandesProducto(d, antes, despues, true),
            std::vector<std::string>{"Yerba: precio de venta $ 140 → $ 500."});
  despues = antes;
  // Cost 190 gives price 266, and both are 1.9 times the old values, under the double that
  // triggers a warning.
  despues.set("costo", "190");
  EXPECT_TRUE(cambiosGrandesProducto(d, antes, despues, true).empty());
  Row nuevo{{"nombre", "Nuevo"}}, conCosto{{"nombre", "Nuevo"}, {"costo", "1000"}};
  EXPECT_TRUE(cambiosGrandesProducto(d, nuevo, conCosto, true).empty());  // from no cost
}

TEST_F(Costos, PrecioConDoesNotTouchProduct) {
  EXPECT_DOUBLE_EQ(precioCon(d, yerba(), "200", ""), 280);
  // A manual price wins over the margin even when it is below the cost.
  EXPECT_DOUBLE_EQ(precioCon(d, yerba(), "200", "99"), 99);
  EXPECT_EQ(yerba().get("costo"), "100");
}

TEST_F(Costos, VoidRestoresCostAndBumpsRev) {
  registrar(compra("120"));
  EXPECT_EQ(anular(0),
            "El costo de \"Yerba\" volvió a $ 100 (precio de venta $ 140), el que tenía "
            "antes de esta compra.");
  EXPECT_EQ(yerba().get("costo"), "100");
  // Putting the cost back is another change to the product, so the revision goes on from 2 to 3
  // and does not return to 1.
  EXPECT_EQ(yerba().get("_rev"), "3");
}

TEST_F(Costos, VoidShortMessage) {
  registrar(compra("120"));
  EXPECT_EQ(anular(0, false), "El costo de \"Yerba\" volvió al que tenía antes de esta compra.");
}

TEST_F(Costos, VoidAfterEditLeavesCost) {
  registrar(compra("120"));
  // The purchase left 120 and the product now has 125, so going back to 100 would wipe out the
  // later edit.
  yerba().set("costo", "125");
  EXPECT_EQ(anular(0),
            "El costo de \"Yerba\" no se tocó (sigue en $ 125): cambió después de esta compra.");
  EXPECT_EQ(yerba().get("costo"), "125");
  EXPECT_EQ(anular(0, false), "El costo de \"Yerba\" no se tocó: cambió después de esta compra.");
}

TEST_F(Costos, VoidWithLaterLivePurchaseSameDayLeavesCost) {
  registrar(compra("120"));
  // Same date, greater id, same cost: it does not set the cost but is later.
  Row& b = registrar(compra("120"));
  EXPECT_FALSE(b.has("_fijo_costo"));
  EXPECT_NE(anular(0).find("no se tocó"), std::string::npos);
  // The cost still equals what the voided purchase left, so the later live purchase alone is what
  // keeps it.
  EXPECT_EQ(yerba().get("costo"), "120");
}

TEST_F(Costos, VoidsInAnyOrder) {
  registrar(compra("120", "2024-03-10"));
  registrar(compra("150", "2024-03-11"));
  // Voiding A first: the cost changed after A.
  EXPECT_NE(anular(0).find("no se tocó"), std::string::npos);
  EXPECT_EQ(yerba().get("costo"), "150");
  // Voiding B then steps back over A, voided too, to the cost before A.
  EXPECT_NE(anular(1).find("volvió a $ 100"), std::string::npos);
  EXPECT_EQ(yerba().get("costo"), "100");
}

TEST_F(Costos, VoidsInOrder) {
  registrar(compra("120", "2024-03-10"));
  registrar(compra("150", "2024-03-11"));
  anular(1);
  EXPECT_EQ(yerba().get("costo"), "120");  // A is live: the walk stops there
  anular(0);
  EXPECT_EQ(yerba().get("costo"), "100");
}

TEST_F(Costos, VoidWithoutStampsSaysNothing) {
  registrar(compra("100"));  // did not set the cost
  EXPECT_EQ(anular(0), "");
  // Marked as having set the cost but with no earlier cost recorded, so there is nothing to go
  // back to.
  Row sinAntes{{"producto", "Yerba"}, {"_fijo_costo", "1"}};
  EXPECT_EQ(revertirCostoCompra(d, sinAntes, true), "");
  Row otra{{"producto", "Arroz"}, {"_fijo_costo", "1"}, {"_costo_antes", "5"}};
  EXPECT_EQ(revertirCostoCompra(d, otra, true), "");
}

TEST(CompraPosterior, DateThenNumericId) {
  auto r = [](const char* f, const char* id) { return Row{{"fecha", f}, {"id", id}}; };
  EXPECT_TRUE(compraPosterior(r("2024-03-11", "1"), r("2024-03-10", "9")));
  EXPECT_TRUE(compraPosterior(r("2024-03-10", "10"), r("2024-03-10", "9")));  // not text order
  EXPECT_FALSE(compraPosterior(r("2024-03-10", "9"), r("2024-03-10", "9")));
  // An id that is not a number counts as 0, so "x" ties with "0" and comes before "1".
  EXPECT_FALSE(compraPosterior(r("2024-03-10", "x"), r("2024-03-10", "0")));
  EXPECT_TRUE(compraPosterior(r("2024-03-10", "1"), r("2024-03-10", "x")));
}

TEST(CostoDeja, StampElseUnitCost) {
  // The stamp wins over the unit cost, and spaces around it are ignored.
  EXPECT_DOUBLE_EQ(costoDeja(Row{{"_costo_deja", " 120 "}, {"costo_unit", "9"}}), 120);
  EXPECT_DOUBLE_EQ(costoDeja(Row{{"costo_unit", "9"}}), 9);
}

}  // namespace
}  // namespace tarvelo
