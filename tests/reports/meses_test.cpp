/*
 * Checks the month helpers on literal inputs: net sales and cost of one month, the list of months
 * going back from a moment, the texts and percentages shown for a month, number formatting and the
 * order of payment methods. Each test builds its data in memory and compares the results with
 * constants, so the tests can run in any order. A month is passed around as text such as
 * "2025-03", and rows are matched to it by their fecha.
 */
#include "reports/meses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvelo {
namespace {

TEST(VentasMes, SplitSaleOnceAndReturnsTakeOffMontoAndCost) {
  Data d;
  auto& v = d.rowsMut("ventas");
  // Both lines of the sale carry this whole list of 600 + 400 = 1000, which is also the sum of
  // their totals, 700 + 300. The net below must hold that 1000 once.
  const std::string split = R"([{"medio":"Efectivo","monto":600},{"medio":"Tarjeta","monto":400}])";
  // One split sale of two lines sharing grupo, one plain sale, one voided,
  // one of another month.
  v.push_back({{"fecha", "2025-03-02"},
               {"medio", "Dividido"},
               {"grupo", "000007"},
               {"nro", "000007"},
               {"total", "700"},
               {"cantidad", "2"},
               {"costo_unit", "100"},
               {"_split", split}});
  v.push_back({{"fecha", "2025-03-02"},
               {"medio", "Dividido"},
               {"grupo", "000007"},
               {"nro", "000007"},
               {"total", "300"},
               {"cantidad", "1"},
               {"costo_unit", "50"},
               {"_split", split}});
  // Amounts typed with a thousands dot and a decimal comma: 1234.5 of sales, and a cost of 0.5 ×
  // 10 = 5.
  v.push_back({{"fecha", "2025-03-20"},
               {"medio", "Efectivo"},
               {"nro", "000008"},
               {"total", "1.234,5"},
               {"cantidad", "0,5"},
               {"costo_unit", "10"}});
  v.push_back({{"fecha", "2025-03-21"},
               {"medio", "Efectivo"},
               {"nro", "000009"},
               {"total", "999"},
               {"anulada", "x"}});
  v.push_back(
      {{"fecha", "2025-04-01"}, {"medio", "Efectivo"}, {"nro", "000010"}, {"total", "5000"}});
  auto& dv = d.rowsMut("devoluciones");
  dv.push_back({{"fecha", "2025-03-25"},
                {"medio", "Efectivo"},
                {"monto", "200"},
                {"cantidad", "1"},
                {"costo_unit", "100"}});
  dv.push_back({{"fecha", "2025-03-26"}, {"medio", "Efectivo"}, {"monto", "50"}, {"anulada", "x"}});
  dv.push_back({{"fecha", "2025-02-26"}, {"medio", "Efectivo"}, {"monto", "70"}});

  VentasMes m = ventasMes(d, "2025-03");
  // Sales are counted, not rows: the two lines of 000007 make one and 000008 makes the other.
  EXPECT_EQ(m.Nv, 2);
  EXPECT_DOUBLE_EQ(m.Neto, 700 + 300 + 1234.5 - 200);
  // 2 × 100 + 1 × 50 + 0.5 × 10 is 255 of cost, and the returned unit takes 100 off, leaving 155.
  EXPECT_DOUBLE_EQ(m.Costo, 200 + 50 + 5 - 100);

  VentasMes vacio = ventasMes(d, "2024-03");
  EXPECT_EQ(vacio.Nv, 0);
  EXPECT_DOUBLE_EQ(vacio.Neto, 0);
}

TEST(VentasMes, ReturnsAboveSalesGiveNegativeNet) {
  Data d;
  d.rowsMut("ventas").push_back({{"fecha", "2025-03-02"}, {"total", "100"}, {"id", "1"}});
  d.rowsMut("devoluciones").push_back({{"fecha", "2025-03-03"}, {"monto", "300"}});
  // 100 − 300 stays −200; the net is not held at zero.
  EXPECT_DOUBLE_EQ(ventasMes(d, "2025-03").Neto, -200);
}

TEST(Meses, MesesAtrasNewestFirstAcrossTheYear) {
  // 18:00 local on 15 Feb 2025 (TZ pinned by the tests' environment).
  platform::TimePoint t = platform::fromLocal(2025, 2, 15, 18, 0);
  std::vector<platform::TimePoint> l = mesesAtras(t, 4);
  ASSERT_EQ(l.size(), 4u);
  std::vector<std::string> meses;
  for (auto x : l) meses.push_back(mesDe(x));
  EXPECT_EQ(meses, (std::vector<std::string>{"2025-02", "2025-01", "2024-12", "2024-11"}));
  // Entries stand at local midnight on the first of the month, whatever the day and hour asked
  // from. Day 1 exists in every month, so stepping back cannot skip a short one.
  platform::LocalTime p = platform::toLocal(l[0]);
  EXPECT_EQ(p.day, 1);
  EXPECT_EQ(p.hour, 0);
  EXPECT_EQ(mesesAtras(t, 24).size(), 24u);
  // The current month is the first of the 24, so the last is 23 months before February 2025.
  EXPECT_EQ(mesDe(mesesAtras(t, 24).back()), "2023-03");
  EXPECT_TRUE(mesesAtras(t, 0).empty());
}

TEST(Meses, TextsOfAMonth) {
  struct {
    const char* mes;
    const char* anterior;
    const char* label;
  } casos[] = {
      {"2025-03", "2024-03", "Marzo 2025"},
      {"2025-12", "2024-12", "Diciembre 2025"},
      {"2025-01", "2024-01", "Enero 2025"},
      {"2025-13", "", "2025-13"},
      {"2025-3", "", "2025-3"},
      {"hola", "", "hola"},
      {"", "", ""},
      {"25-03-01", "", "25-03-01"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(mesAnterior(c.mes), c.anterior) << c.mes;
    EXPECT_EQ(mesLabel(c.mes), c.label) << c.mes;
    // An empty anterior marks the text as no month, so esMes is checked from the same column. For
    // such text the label is the text itself, unchanged.
    EXPECT_EQ(esMes(c.mes), std::string(c.anterior) != "") << c.mes;
  }
}

TEST(Meses, PctCambio) {
  struct {
    double ahora, antes;
    const char* texto;
  } casos[] = {
      {1150, 1000, "+15 %"},
      {900, 1000, "\u221210 %"},
      {1001, 1000, "+0,1 %"},
      {1000, 1000, "igual"},
      {1000.4, 1000, "igual"},
      {1000.5, 1000, "+0,1 %"},
      {999.5, 1000, "\u22120,1 %"},
      {5, 0, ""},
      {5, -10, ""},
      {0, 100, "\u2212100 %"},
      {20000, 100, "+19.900 %"},
  };
  // The rows sit on the rounding edge: 1000.5 against 1000 is 0.05 % and shows as 0,1, while
  // 1000.4 is 0.04 % and shows as "igual". A base of zero or less has no percentage.
  for (const auto& c : casos) EXPECT_EQ(pctCambio(c.ahora, c.antes), c.texto) << c.ahora;
}

TEST(Meses, NumMiles) {
  struct {
    double x;
    const char* texto;
  } casos[] = {{12345.6, "12.345,6"}, {0, "0"},
               {999, "999"},          {1000, "1.000"},
               {-1234.5, "-1.234,5"}, {1234567.125, "1.234.567,125"},
               {0.1, "0,1"}};
  for (const auto& c : casos) EXPECT_EQ(numMiles(c.x), c.texto) << c.x;
}

TEST(OrdenMedios, ConfiguredFirstThenTheRestByByteOrderEachKeepingItsStoredText) {
  std::unordered_map<std::string, double> montos = {
      {"efectivo", 100}, {"Efectivo", 50}, {"Tarjeta", 0.004},    {"zeta", 10},
      {"Cheque", 5},     {"Mercado", -20}, {"Transferencia", 30},
  };
  // The configured list names one method twice in different case. The first match, "EFECTIVO",
  // takes both stored spellings and lends them its text in K, while Guardado keeps what the rows
  // hold.
  std::vector<LineaMedio> l =
      ordenMedios(montos, {"Transferencia", "EFECTIVO", "Tarjeta", "efectivo"});
  struct Esperado {
    const char* K;
    double V;
    const char* Guardado;
  } esperados[] = {
      {"Transferencia", 30, "Transferencia"},
      // Two stored spellings of one method: two lines, each under its text.
      {"EFECTIVO", 50, "Efectivo"},
      {"EFECTIVO", 100, "efectivo"},
      // Tarjeta's 0.004 is no line; the second "efectivo" has nothing left.
      {"Cheque", 5, "Cheque"},
      {"Mercado", -20, "Mercado"},
      {"zeta", 10, "zeta"},
  };
  ASSERT_EQ(l.size(), std::size(esperados));
  // Compared by position: unconfigured names follow in byte order, capitals before "zeta", and a
  // negative amount such as −20 is kept.
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].K, esperados[i].K) << i;
    EXPECT_DOUBLE_EQ(l[i].V, esperados[i].V) << i;
    EXPECT_EQ(l[i].Guardado, esperados[i].Guardado) << i;
  }
  EXPECT_TRUE(ordenMedios({}, {"Efectivo"}).empty());
  EXPECT_EQ(kvs(l).size(), l.size());
  EXPECT_EQ(kvs(l)[1].K, "EFECTIVO");
}

}  // namespace
}  // namespace tarvelo
