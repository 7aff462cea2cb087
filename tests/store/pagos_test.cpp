#include "store/pagos.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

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
  for (const auto& c : casos) EXPECT_EQ(parsePagos(conSplit(c.split)).size(), c.legs) << c.split;

  auto legs = parsePagos(
      conSplit(R"([{"medio":5,"monto":"100","paga_con":50},{"medio":"Otro","monto":7}])"));
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0], (PagoLeg{"", 0, 50}));
  EXPECT_EQ(legs[1], (PagoLeg{"Otro", 7, 0}));
}

TEST(SplitTexto, ShortestNumbersAndNoZeroPagaCon) {
  std::vector<PagoLeg> legs{{"Efectivo", 1000, 2000}, {"Mercado \"Pago\"", 12.5, 0}};
  std::string s = splitTexto(legs);
  EXPECT_EQ(
      s,
      R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"Mercado \"Pago\"","monto":12.5}])");
  EXPECT_EQ(parsePagos(conSplit(s)), legs);
  EXPECT_EQ(splitTexto({}), "[]");
  EXPECT_EQ(splitTexto({{"Efectivo", 0.1 + 0.2, 0}}),
            R"([{"medio":"Efectivo","monto":0.30000000000000004}])");
}

}  // namespace
}  // namespace tarvelo
