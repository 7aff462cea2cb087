/*
 * Checks the tax arithmetic from the bottom up: reading a rate from text, choosing the rate for a
 * product or row, taking the tax out of a gross amount or adding it to a net one, and the monthly
 * estimate built from sales, purchases and returns. Gross amounts carry the tax inside, so net is
 * gross / (1 + rate / 100): 121 at 21 % splits into 100 and 21. Tests build their own Data in
 * memory, with no store, lock or file, so none depends on another having run.
 */
#include "store/iva.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvelo {
namespace {

// Different spellings of a rate give one label, and a fraction is read as a rate: 0,21 becomes 21
// %. Blank input is accepted with an empty label, which is not the same as no value, the answer
// for a refused rate. Zero depends on its spelling: 0 and 0% give Exento, while 0,0 and 0,00 are
// refused.
TEST(IvaNorm, Table) {
  struct C {
    const char* in;
    bool ok;
    const char* want;
  } cases[] = {
      {"21", true, "21 %"},
      {"21,0", true, "21 %"},
      {"21%", true, "21 %"},
      {"21 %", true, "21 %"},
      {"0,21", true, "21 %"},
      {"0.21", true, "21 %"},
      {"10.5", true, "10,5 %"},
      {"10,5 %", true, "10,5 %"},
      {"0,105", true, "10,5 %"},
      {"27", true, "27 %"},
      {" Exenta %", true, "Exento"},
      {"EXENTO", true, "Exento"},
      {"0%", true, "Exento"},
      {"0", true, "Exento"},
      {"", true, ""},
      {"  ", true, ""},
      {"%", true, ""},
      {"0,00", false, ""},
      {"0,0", false, ""},
      {"5", false, ""},
      {"-21", false, ""},
      {"100", false, ""},
      {"-100", false, ""},
      {"veinte", false, ""},
      {"21%%", true, "21 %"},
      {"nan", false, ""},
      {"inf", false, ""},
      {"1e400", false, ""},
  };
  for (const C& c : cases) {
    std::optional<std::string> r = ivaNorm(c.in);
    EXPECT_EQ(r.has_value(), c.ok) << "[" << c.in << "]";
    // r is tested first because an empty optional must not be dereferenced; the line above has
    // already reported that mismatch.
    if (r && c.ok) EXPECT_EQ(*r, c.want) << "[" << c.in << "]";
  }
}

// Unlike ivaNorm, this takes the number as it stands: 0.21 is 0.21 percent, not 21, and 5 passes
// though ivaNorm refuses it. Blank text has no value, which keeps it apart from Exento, a real
// rate of 0.
TEST(IvaPct, Table) {
  struct C {
    const char* in;
    bool ok;
    double want;
  } cases[] = {
      {"21 %", true, 21},
      {"10,5 %", true, 10.5},
      {"Exento", true, 0},
      {" exenta ", true, 0},
      {"10.5", true, 10.5},
      {"0.21", true, 0.21},
      {"5", true, 5},
      {"0", true, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"nan", false, 0},
      {"NaN", false, 0},
      {"inf", false, 0},
      {"-inf", false, 0},
      {"1e999", false, 0},
      // A rate that would divide by zero (or flip the sign of every net amount).
      {"-100", false, 0},
      {"-150", false, 0},
      {"-99", true, -99},
  };
  for (const C& c : cases) {
    std::optional<double> r = ivaPct(c.in);
    EXPECT_EQ(r.has_value(), c.ok) << "[" << c.in << "]";
    if (r && c.ok) EXPECT_DOUBLE_EQ(*r, c.want) << "[" << c.in << "]";
  }
}

// The first usable rate wins. Exento is usable, so its 0 ends the search and must not be taken for
// a missing rate; a blank, an unusable -100 or a null product moves on to the configured default.
TEST(IvaProd, ProductThenDefaultThen21) {
  Data d;
  Row exento{{"iva", "Exento"}}, blanco{{"iva", ""}}, roto{{"iva", "-100"}};
  d.Config.iva_def = "10,5 %";
  EXPECT_DOUBLE_EQ(ivaProd(d, &exento), 0);
  EXPECT_DOUBLE_EQ(ivaProd(d, &blanco), 10.5);
  EXPECT_DOUBLE_EQ(ivaProd(d, &roto), 10.5);
  EXPECT_DOUBLE_EQ(ivaProd(d, nullptr), 10.5);
  d.Config.iva_def = "no sé";
  EXPECT_DOUBLE_EQ(ivaProd(d, &blanco), 21);
  d.Config.iva_def = "";
  EXPECT_DOUBLE_EQ(ivaProd(d, nullptr), 21);
  d.Config.iva_def = "Exento";
  EXPECT_DOUBLE_EQ(ivaProd(d, nullptr), 0);
}

TEST(IvaFila, StampBeforeProduct) {
  Data d;
  d.rowsMut("productos").push_back({{"nombre", "Yerba"}, {"iva", "21 %"}});
  EXPECT_DOUBLE_EQ(ivaFila(d, Row{{"producto", "yerba"}, {"_iva", "10.5"}}), 10.5);
  EXPECT_DOUBLE_EQ(ivaFila(d, Row{{"producto", "YERBA"}}), 21);
  // Changing the product moves the unstamped row from 21 to 27, so the rate is looked up at the
  // time of the call; a usable _iva would have kept the row at its own rate.
  d.rowsMut("productos")[0].set("iva", "27 %");
  EXPECT_DOUBLE_EQ(ivaFila(d, Row{{"producto", "yerba"}}), 27);
  // The product is at 27 by now, so getting 21 shows that the lookup missed and the fallback
  // answered.
  EXPECT_DOUBLE_EQ(ivaFila(d, Row{{"producto", "yerba "}}), 21);  // not trimmed: no product
  EXPECT_DOUBLE_EQ(ivaFila(d, Row{{"producto", "yerba"}, {"_iva", "-100"}}), 27);
}

// Tax inside a line is gross minus net: 110.5 at 10.5 gives 110.5 - 100 = 10.5. The unstamped 500
// adds nothing, although ivaFila would find a rate for it, and a stamp of 0 is valid but adds 0,
// so the four lines sum to 21 + 10.5 = 31.5.
TEST(IvaContenido, StampedLinesOnly) {
  Data d;
  std::vector<Row> l{{{"total", "121"}, {"_iva", "21"}},
                     {{"total", "500"}},
                     {{"total", "110.5"}, {"_iva", "10.5"}},
                     {{"total", "99"}, {"_iva", "0"}}};
  EXPECT_DOUBLE_EQ(ivaContenido(d, std::vector<Row>{l[0]}), 21);
  EXPECT_DOUBLE_EQ(ivaContenido(d, std::vector<Row>{l[1]}), 0);
  EXPECT_DOUBLE_EQ(ivaContenido(d, l), 31.5);
  // A stamp only of blanks counts as none; an unusable one falls back to the product.
  EXPECT_DOUBLE_EQ(ivaContenido(d, std::vector<Row>{{{"total", "121"}, {"_iva", "  "}}}), 0);
  double v = ivaContenido(d, std::vector<Row>{{{"total", "121"}, {"_iva", "-100"}}});
  EXPECT_DOUBLE_EQ(v, 21);
}

// The result is rounded to two decimals even when no tax is added: 100.456 at Exento gives 100.46.
// A null product takes the fallback rate, and a price that is not finite gives 0 instead of
// spreading.
TEST(ConIVA, Cases) {
  Data d;
  Row p21{{"iva", "21 %"}}, ex{{"iva", "Exento"}}, p105{{"iva", "10,5 %"}};
  EXPECT_DOUBLE_EQ(conIVA(d, &p21, 100), 121);
  EXPECT_DOUBLE_EQ(conIVA(d, &ex, 100.456), 100.46);
  EXPECT_DOUBLE_EQ(conIVA(d, &p105, 10), 11.05);
  EXPECT_DOUBLE_EQ(conIVA(d, nullptr, 1), 1.21);
  EXPECT_DOUBLE_EQ(conIVA(d, &p21, NAN), 0);
  EXPECT_DOUBLE_EQ(conIVA(d, &p21, INFINITY), 0);
}

// ---- the monthly estimate --------------------------------------------------

Row venta(const char* id, const char* fecha, const char* total, const char* iva,
          const char* cant = "1", const char* costo = "0") {
  // Sales and purchases share this row shape. By default a line is one unit at no cost; the
  // purchase tests below leave total empty and set costo_unit, since a purchase's gross is
  // quantity times unit cost.
  return Row{{"id", id},    {"fecha", fecha},   {"total", total},
             {"_iva", iva}, {"cantidad", cant}, {"costo_unit", costo}};
}

TEST(IvaMes, NoStampedLinesIsEmpty) {
  Data d;
  d.rowsMut("ventas").push_back(venta("1", "2024-03-05", "121", ""));
  d.rowsMut("compras").push_back(venta("2", "2024-03-05", "121", "  "));
  // This expense has a usable stamp and falls in the month, yet Hay must stay false: expenses take
  // no part in the estimate.
  d.rowsMut("gastos").push_back({{"fecha", "2024-03-05"}, {"monto", "1000"}, {"_iva", "21"}});
  IVAMes m = ivaMes(d, "2024-03");
  EXPECT_FALSE(m.Hay);
  EXPECT_TRUE(m.Ventas.empty());
  EXPECT_TRUE(m.Compras.empty());
  EXPECT_EQ(m.VentasNeto + m.VentasIVA + m.ComprasNeto + m.ComprasIVA + m.Diferencia + m.CostoNeto +
                m.GananciaNeta + m.VentasConIVA,
            0);
  EXPECT_TRUE(m.Filas().empty());
}

TEST(IvaMes, SalesPurchasesAndTotals) {
  Data d;
  auto& v = d.rowsMut("ventas");
  v.push_back(venta("1", "2024-03-05", "121", "21", "2", "30.25"));
  // The last day of the month, with a time after the date, still belongs to March. Its unit cost
  // is 0, so it adds nothing to CostoNeto.
  v.push_back(venta("2", "2024-03-31 10:00", "110.5", "10.5"));
  v.push_back(venta("3", "2024-03-06", "1000", "21", "1", "0"));
  v.back().set("anulada", "x");
  // This sale and the next fall on the days just outside March, one on each side.
  v.push_back(venta("4", "2024-04-01", "1000", "21"));
  v.push_back(venta("5", "2024-02-29", "1000", "21"));
  auto& c = d.rowsMut("compras");
  Row comp = venta("6", "2024-03-02", "", "27");
  comp.set("cantidad", "2");
  comp.set("costo_unit", "63.5");  // gross 127
  c.push_back(comp);
  Row anul = comp;
  anul.set("anulada", "x");
  c.push_back(anul);

  IVAMes m = ivaMes(d, "2024-03");
  EXPECT_TRUE(m.Hay);
  ASSERT_EQ(m.Ventas.size(), 2u);
  EXPECT_EQ(m.Ventas[0].Alic, "21 %");
  EXPECT_DOUBLE_EQ(m.Ventas[0].Neto, 100);
  EXPECT_DOUBLE_EQ(m.Ventas[0].IVA, 21);
  EXPECT_EQ(m.Ventas[1].Alic, "10,5 %");
  EXPECT_DOUBLE_EQ(m.Ventas[1].Neto, 100);
  EXPECT_DOUBLE_EQ(m.Ventas[1].IVA, 10.5);
  ASSERT_EQ(m.Compras.size(), 1u);
  EXPECT_EQ(m.Compras[0].Alic, "27 %");
  EXPECT_DOUBLE_EQ(m.Compras[0].Neto, 100);
  EXPECT_DOUBLE_EQ(m.Compras[0].IVA, 27);
  EXPECT_DOUBLE_EQ(m.VentasNeto, 200);
  EXPECT_DOUBLE_EQ(m.VentasIVA, 31.5);
  EXPECT_DOUBLE_EQ(m.ComprasNeto, 100);
  EXPECT_DOUBLE_EQ(m.ComprasIVA, 27);
  // Sales tax minus purchase tax: 31.5 - 27.
  EXPECT_DOUBLE_EQ(m.Diferencia, 4.5);
  EXPECT_DOUBLE_EQ(m.CostoNeto, 50);  // 2 x 30.25 / 1.21
  // Net sales minus the net cost of the goods sold, 200 - 50; the month's purchases of 100 are not
  // subtracted here.
  EXPECT_DOUBLE_EQ(m.GananciaNeta, 150);
  EXPECT_DOUBLE_EQ(m.VentasConIVA, 231.5);
}

TEST(IvaMes, ReturnAtItsSaleLinesRate) {
  Data d;
  Row anulada = venta("10", "2024-02-20", "500", "21");
  anulada.set("anulada", "x");  // the sale line was voided later: its rate still counts
  d.rowsMut("ventas").push_back(anulada);
  d.rowsMut("ventas").push_back(venta("11", "2024-03-01", "242", "21"));
  auto& dv = d.rowsMut("devoluciones");
  dv.push_back({{"venta_id", "10"}, {"fecha", "2024-03-10"}, {"monto", "121"}});
  // No sale has the id 99, so the return's own stamp gives the rate: 110.5 at 10.5 takes 100 off
  // the net.
  dv.push_back({{"venta_id", "99"}, {"fecha", "2024-03-10"}, {"monto", "110.5"}, {"_iva", "10.5"}});
  dv.push_back(
      {{"venta_id", "98"}, {"fecha", "2024-03-10"}, {"monto", "1000"}});  // no rate: skipped
  dv.push_back({{"venta_id", "11"}, {"fecha", "2024-04-02"}, {"monto", "242"}});  // other month
  dv.push_back({{"venta_id", "11"}, {"fecha", "2024-03-02"}, {"monto", "242"}, {"anulada", "x"}});
  IVAMes m = ivaMes(d, "2024-03");
  ASSERT_EQ(m.Ventas.size(), 2u);
  EXPECT_DOUBLE_EQ(m.Ventas[0].Neto, 100);  // 200 - 100
  EXPECT_DOUBLE_EQ(m.Ventas[0].IVA, 21);
  EXPECT_EQ(m.Ventas[1].Alic, "10,5 %");
  // With no sales at this rate the group goes below zero, and it is kept; only the return is in
  // it.
  EXPECT_DOUBLE_EQ(m.Ventas[1].Neto, -100);
  EXPECT_DOUBLE_EQ(m.VentasConIVA, 242 - 121 - 110.5);
}

// The return cancels the sale, 121 - 121, and a group left at zero is dropped. Hay records that
// stamped lines were found, not that a balance remains, so it stays true.
TEST(IvaMes, FullReturnDropsGroupButHayStays) {
  Data d;
  d.rowsMut("ventas").push_back(venta("1", "2024-03-05", "121", "21"));
  d.rowsMut("devoluciones")
      .push_back({{"venta_id", "1"}, {"fecha", "2024-03-06"}, {"monto", "121"}});
  IVAMes m = ivaMes(d, "2024-03");
  EXPECT_TRUE(m.Hay);
  EXPECT_TRUE(m.Ventas.empty());
  EXPECT_DOUBLE_EQ(m.VentasNeto, 0);
}

// Filas joins the sales and purchase groups by rate into one row each, from the highest rate down
// to Exento, which sorts as 0. At 21 the sale gives 100 + 21 and the purchase of 242 gives 200 +
// 42, side by side.
TEST(IvaMes, FilasMergeRatesHighestFirst) {
  Data d;
  d.rowsMut("ventas").push_back(venta("1", "2024-03-05", "121", "21"));
  d.rowsMut("ventas").push_back(venta("2", "2024-03-05", "105", "5"));  // a rate off the list
  d.rowsMut("ventas").push_back(venta("3", "2024-03-05", "50", "0"));
  Row c = venta("4", "2024-03-05", "", "27");
  c.set("costo_unit", "127");
  d.rowsMut("compras").push_back(c);
  Row c2 = venta("5", "2024-03-05", "", "21");
  c2.set("costo_unit", "242");
  d.rowsMut("compras").push_back(c2);
  IVAMes m = ivaMes(d, "2024-03");
  ASSERT_EQ(m.Ventas.size(), 3u);
  EXPECT_EQ(m.Ventas[1].Alic, "5 %");
  EXPECT_DOUBLE_EQ(m.Ventas[1].Neto, 100);
  EXPECT_EQ(m.Ventas[2].Alic, "Exento");
  EXPECT_DOUBLE_EQ(m.Ventas[2].IVA, 0);
  std::vector<IVAFila> f = m.Filas();
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].Alic, "27 %");
  EXPECT_DOUBLE_EQ(f[0].VNeto, 0);
  EXPECT_DOUBLE_EQ(f[0].CNeto, 100);
  EXPECT_DOUBLE_EQ(f[0].CIVA, 27);
  EXPECT_EQ(f[1].Alic, "21 %");
  EXPECT_DOUBLE_EQ(f[1].VNeto, 100);
  EXPECT_DOUBLE_EQ(f[1].VIVA, 21);
  EXPECT_DOUBLE_EQ(f[1].CNeto, 200);
  EXPECT_DOUBLE_EQ(f[1].CIVA, 42);
  EXPECT_EQ(f[2].Alic, "5 %");
  EXPECT_EQ(f[3].Alic, "Exento");
  EXPECT_DOUBLE_EQ(f[3].VNeto, 50);
}

// When the two sides share no rate, each row has zeros on the missing side, and 27 comes first
// although only a purchase has it.
TEST(IvaMes, PurchasesOnlyAtOneRateSalesAtAnother) {
  Data d;
  d.rowsMut("ventas").push_back(venta("1", "2024-03-05", "121", "21"));
  Row c = venta("2", "2024-03-05", "", "27");
  c.set("costo_unit", "127");
  d.rowsMut("compras").push_back(c);
  std::vector<IVAFila> f = ivaMes(d, "2024-03").Filas();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Alic, "27 %");
  EXPECT_DOUBLE_EQ(f[0].VNeto + f[0].VIVA, 0);
  EXPECT_EQ(f[1].Alic, "21 %");
  EXPECT_DOUBLE_EQ(f[1].CNeto + f[1].CIVA, 0);
}

TEST(IvaMes, BadStampsAndAmountsNeverGiveNaN) {
  Data d;
  for (const char* iva : {"-100", "nan", "inf", "-1e999", "abc"})
    d.rowsMut("ventas").push_back(venta("1", "2024-03-05", "121", iva));
  // Besides the total that overflows when parsed, cost times quantity overflows here although both
  // factors are finite, so checking the inputs alone would not be enough.
  d.rowsMut("ventas").push_back(venta("2", "2024-03-05", "1e999", "21", "1e308", "1e308"));
  d.rowsMut("devoluciones")
      .push_back({{"venta_id", "1"}, {"fecha", "2024-03-06"}, {"monto", "inf"}, {"_iva", "-100"}});
  Row c = venta("3", "2024-03-05", "", "21", "1e300", "1e300");
  d.rowsMut("compras").push_back(c);
  IVAMes m = ivaMes(d, "2024-03");
  // One infinite amount would reach the totals, and subtracting two infinities gives NaN, so the
  // differences are checked along with the sums.
  for (double x : {m.VentasNeto, m.VentasIVA, m.ComprasNeto, m.ComprasIVA, m.Diferencia,
                   m.CostoNeto, m.GananciaNeta, m.VentasConIVA})
    EXPECT_TRUE(std::isfinite(x));
  for (const IVAAlic& a : m.Ventas) EXPECT_TRUE(std::isfinite(a.Neto) && std::isfinite(a.IVA));
  for (const IVAAlic& a : m.Compras) EXPECT_TRUE(std::isfinite(a.Neto) && std::isfinite(a.IVA));
}

}  // namespace
}  // namespace tarvelo
