// The payment-method pass over many rows: rows that gain a `medio`, split texts
// shared by many lines, each distinct text asked once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "store/medios.h"
#include "store/pagos.h"

namespace tarvelo {
namespace {

TEST(CambiarMediosPasada, RowWithoutMethodGainsOneAndItsSplitChangesToo) {
  // The rename gives a name for the empty text: the row gains `medio` (its cells
  // move) and its `_split` is still rewritten right.
  Tables t;
  t["cobros"] = {Row{{"_split", R"([{"medio":"efectivo","monto":5}])"}, {"id", "1"}, {"zz", "z"}}};
  auto f = [](std::string_view m) -> std::string {
    if (m.empty()) return "Sin medio";
    return m == "efectivo" ? "Efectivo" : "";
  };
  EXPECT_EQ(cambiarMedios(t, f), 1);
  const Row& r = t["cobros"][0];
  EXPECT_EQ(r.get("medio"), "Sin medio");
  EXPECT_EQ(parsePagos(r)[0].Medio, "Efectivo");
  EXPECT_EQ(r.get("id"), "1");
  EXPECT_EQ(r.get("zz"), "z");
}

TEST(CambiarMediosPasada, ManyRowsEachTextAskedOnce) {
  const std::string kSplitViejo =
      R"([{"medio":"tarjeta","monto":1},{"medio":"Efectivo","monto":2}])";
  const std::string kSplitQueda = R"([{"medio":"Efectivo","monto":3}])";
  const char* const kMedios[] = {"tarjeta", "Efectivo", "tarjeta", "tarjeta", "", "Dividido"};
  Tables t;
  auto& ventas = t["ventas"];
  for (size_t i = 0; i < 500; ++i) {
    Row r{{"id", std::to_string(i)}, {"total", "10"}};
    if (const char* m = kMedios[i % std::size(kMedios)]; *m) r.set("medio", m);
    if (i % 4 == 1) r.set("_split", kSplitViejo);
    if (i % 4 == 3) r.set("_split", kSplitQueda);
    ventas.push_back(std::move(r));
  }
  t["gastos"] = {Row{{"medio", "tarjeta"}}};
  const Tables antes = t;

  std::map<std::string, int> preguntas;
  auto f = [&](std::string_view m) -> std::string {
    ++preguntas[std::string(m)];
    return m == "tarjeta" ? "Débito" : "";
  };
  int want = 1;  // the expense
  for (size_t i = 0; i < 500; ++i) {
    const std::string m = kMedios[i % std::size(kMedios)];
    want += (m == "tarjeta" || i % 4 == 1) ? 1 : 0;
  }
  EXPECT_EQ(cambiarMedios(t, f), want);
  for (const auto& [texto, n] : preguntas) EXPECT_EQ(n, 1) << '"' << texto << '"';
  EXPECT_EQ(preguntas.count("Dividido"), 0u);

  for (size_t i = 0; i < 500; ++i) {
    const Row& r = ventas[i];
    const Row& viejo = antes.at("ventas")[i];
    SCOPED_TRACE(i);
    const std::string m = kMedios[i % std::size(kMedios)];
    EXPECT_EQ(r.get("medio"), m == "tarjeta" ? "Débito" : m);
    EXPECT_EQ(r.has("medio"), !m.empty());
    if (i % 4 == 1) {
      auto legs = parsePagos(r);
      ASSERT_EQ(legs.size(), 2u);
      EXPECT_EQ(legs[0], (PagoLeg{"Débito", 1, 0}));
      EXPECT_EQ(legs[1], (PagoLeg{"Efectivo", 2, 0}));
    } else {
      EXPECT_EQ(r.get("_split"), viejo.get("_split"));  // byte for byte
    }
    EXPECT_EQ(r.get("id"), viejo.get("id"));
  }
  EXPECT_EQ(t["gastos"][0].get("medio"), "Débito");
}

}  // namespace
}  // namespace tarvelo
