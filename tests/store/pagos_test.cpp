/*
 * Covers the payment legs kept in a row's `_split` and what is worked out from them. parsePagos
 * and textoPagos read and write the same JSON; pagoResumen and medioTxt turn a row into text for
 * people, and list several methods only when medio is exactly "Dividido". canonMedio finds the
 * configured spelling of a method, and prorratearDevolucion spreads a refund over the legs of a
 * sale. The rows come from conSplit and venta, which set nothing beyond medio and `_split`.
 */
#include "store/pagos.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// Sets `_split` even when s is empty, so parsePagos also meets a cell that is there but blank;
// venta below leaves the cell out instead.
Row conSplit(std::string s) {
  Row r;
  r.set("medio", "Dividido");
  r.set("_split", std::move(s));
  return r;
}

TEST(ParsePagos, ReadsLegsInOrder) {
  auto legs = parsePagos(conSplit(
      R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"Transferencia","monto":500.5}])"));
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0], (PagoLeg{"Efectivo", 1000, 2000}));
  EXPECT_EQ(legs[1], (PagoLeg{"Transferencia", 500.5, 0}));
}

TEST(ParsePagos, BadTextGivesNoLegsAndWrongFieldsReadZero) {
  struct Caso {
    const char* split;
    size_t legs;
  } casos[] = {
      {"", 0}, {"not json", 0}, {"{\"medio\":\"x\"}", 0}, {"[", 0}, {"[]", 0}, {"\"[]\"", 0},
  };
  // An object and the quoted text "[]" are valid JSON but not lists, so they give no legs, the
  // same as broken text.
  for (const auto& c : casos) EXPECT_EQ(parsePagos(conSplit(c.split)).size(), c.legs) << c.split;

  auto legs = parsePagos(
      conSplit(R"([{"medio":5,"monto":"100","paga_con":50},{"medio":"Otro","monto":7}])"));
  ASSERT_EQ(legs.size(), 2u);
  // Only the wrong field is zeroed and the leg stays: the quoted "100" is not converted, while the
  // 50 next to it is read.
  EXPECT_EQ(legs[0], (PagoLeg{"", 0, 50}));
  EXPECT_EQ(legs[1], (PagoLeg{"Otro", 7, 0}));
}

TEST(SplitTexto, ShortestNumbersAndNoZeroPagaCon) {
  std::vector<PagoLeg> legs{{"Efectivo", 1000, 2000}, {"Mercado \"Pago\"", 12.5, 0}};
  std::string s = textoPagos(legs);
  EXPECT_EQ(
      s,
      R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"Mercado \"Pago\"","monto":12.5}])");
  EXPECT_EQ(parsePagos(conSplit(s)), legs);
  EXPECT_EQ(textoPagos({}), "[]");
  // As doubles 0.1 + 0.2 is not 0.3. The text keeps all 17 digits so that reading it gives the
  // same value back, with no rounding to cents.
  EXPECT_EQ(textoPagos({{"Efectivo", 0.1 + 0.2, 0}}),
            R"([{"medio":"Efectivo","monto":0.30000000000000004}])");
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

Row venta(std::string medio, std::string split = "") {
  Row r;
  r.set("medio", std::move(medio));
  if (!split.empty()) r.set("_split", std::move(split));
  return r;
}

TEST(PagoResumen, Table) {
  struct Caso {
    const char* nombre;
    Row fila;
    std::string want;
  } casos[] = {
      {"one cash leg with 2000 handed over for 1500",
       venta("Efectivo", R"([{"medio":"Efectivo","monto":1500,"paga_con":2000}])"),
       "Efectivo (pagó con $ 2.000, vuelto $ 500)"},
      {"plain method, no legs", venta("Tarjeta"), "Tarjeta"},
      {"split, then one parenthesis per cash leg",
       venta(
           "Dividido",
           R"([{"medio":"Efectivo","monto":1000,"paga_con":1200.5},{"medio":"Tarjeta","monto":500}])"),
       "Dividido: Efectivo $ 1.000 + Tarjeta $ 500 (pagó con $ 1.200,50, vuelto $ 200,50)"},
      {"Dividido with an unreadable _split", venta("Dividido", "{roto"), "Dividido: "},
      {"only exactly Dividido lists legs",
       venta("dividido", R"([{"medio":"Efectivo","monto":10}])"), "dividido"},
  };
  // The change is paga_con less the leg's monto: 2000 - 1500 = 500, and 1200.5 - 1000 = 200.5,
  // shown as 200,50. A leg without paga_con adds no parenthesis. An unreadable split leaves
  // "Dividido: " with its trailing space.
  for (const auto& c : casos) EXPECT_EQ(pagoResumen(c.fila), c.want) << c.nombre;
}

TEST(MedioTxt, Table) {
  struct Caso {
    const char* nombre;
    Row fila;
    std::string want;
  } casos[] = {
      {"Efectivo + efectivo gives the first spelling",
       venta("Dividido", R"([{"medio":"Efectivo","monto":1000},{"medio":"efectivo","monto":500}])"),
       "Efectivo"},
      {"methods in leg order",
       venta(
           "Dividido",
           R"([{"medio":"Tarjeta","monto":1},{"medio":"Efectivo","monto":1},{"medio":"TARJETA","monto":1}])"),
       "Tarjeta + Efectivo"},
      {"Dividido with an unreadable _split", venta("Dividido", "no"), "Dividido"},
      {"Dividido without legs", venta("Dividido", "[]"), "Dividido"},
      {"any other method as it is", venta("Mercado Pago", R"([{"medio":"X","monto":1}])"),
       "Mercado Pago"},
  };
  // Methods that differ only in case are joined under the first spelling, in the order they first
  // appear. Without legs the text falls back to "Dividido", and for any other medio the split is
  // ignored, so "X" is not shown.
  for (const auto& c : casos) EXPECT_EQ(medioTxt(c.fila), c.want) << c.nombre;
}

TEST(CanonMedio, Table) {
  const std::vector<std::string> medios{"Efectivo", "Débito", "Transferencia"};
  struct Caso {
    const char* texto;
    const char* want;
  } casos[] = {
      {"efectivo", "Efectivo"},
      {"DÉBITO", "Débito"},
      {"débito", "Débito"},
      {"Debito", ""},     // accents count
      {" efectivo", ""},  // no trimming here
      {"", ""},
      {"Cheque", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(canonMedio(medios, c.texto), c.want) << c.texto;
  // Both entries match without regard to case, so the order of the list decides, not the closer
  // spelling.
  EXPECT_EQ(canonMedio({"efectivo", "Efectivo"}, "EFECTIVO"), "efectivo");  // first in list order
}

TEST(ProrratearDevolucion, Table) {
  using L = std::vector<PagoLeg>;
  // Each leg gets devolucion × monto / total, in cents. For 10 over three legs of 1 that is 3.33
  // each, 9.99 in all, and the missing cent goes to the first: 3.34. A total of 0 gives no legs,
  // as there is nothing to divide by.
  struct Caso {
    const char* nombre;
    L legs;
    double devolucion, total;
    L want;
  } casos[] = {
      {"100 over 60 and 40", L{{"Efectivo", 60, 100}, {"Tarjeta", 40, 0}}, 100, 100,
       L{{"Efectivo", 60, 0}, {"Tarjeta", 40, 0}}},
      {"10 over three equal legs: the earliest takes the cent",
       L{{"A", 1, 0}, {"B", 1, 0}, {"C", 1, 0}}, 10, 3,
       L{{"A", 3.34, 0}, {"B", 3.33, 0}, {"C", 3.33, 0}}},
      {"a leg of 0 is dropped", L{{"A", 0, 0}, {"B", 50, 0}, {"C", 50, 0}}, 30, 100,
       L{{"B", 15, 0}, {"C", 15, 0}}},
      {"the highest share takes the difference", L{{"A", 1, 0}, {"B", 2, 0}}, 1, 3,
       L{{"A", 0.33, 0}, {"B", 0.67, 0}}},
      {"total 0", L{{"A", 1, 0}}, 10, 0, L{}},
      {"no legs", L{}, 10, 100, L{}},
  };
  for (const auto& c : casos) {
    L got = prorratearDevolucion(c.legs, c.devolucion, c.total);
    // Stops the test on a different size, because the loop below indexes c.want by the positions
    // of got.
    ASSERT_EQ(got.size(), c.want.size()) << c.nombre;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Medio, c.want[i].Medio) << c.nombre;
      // Cents have no exact binary form, so amounts are compared with a tolerance far below one
      // cent.
      EXPECT_NEAR(got[i].Monto, c.want[i].Monto, 1e-9) << c.nombre << " " << i;
      EXPECT_EQ(got[i].PagaCon, 0) << c.nombre;
    }
  }
}

}  // namespace
}  // namespace tarvelo
