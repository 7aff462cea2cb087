#include "store/medios.h"

#include <gtest/gtest.h>

#include <map>

#include "store/pagos.h"

namespace tarvelo {
namespace {

// Renames Tarjeta -> Débito, whatever the case of the stored text.
std::string renombre(std::string_view m) {
  static const std::map<std::string, std::string> r{{"tarjeta", "Débito"}, {"tarjeta ", ""}};
  std::string low(m);
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = r.find(low);
  return it == r.end() ? "" : it->second;
}

TEST(CambiarMedios, MoneyTablesAndSplitLegsCountOncePerRow) {
  Tables t;
  t["ventas"] = {
      Row{{"medio", "Tarjeta"}},
      Row{{"medio", "Dividido"},
          {"_split",
           R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"tarjeta","monto":500}])"}},
      Row{{"medio", "Efectivo"}},
      // A one-leg sale that recorded the cash handed over: both change, the row counts once.
      Row{{"medio", "Tarjeta"}, {"_split", R"([{"medio":"Tarjeta","monto":10}])"}},
  };
  t["compras"] = {Row{{"medio", "TARJETA"}}};
  t["gastos"] = {Row{{"medio", "Débito"}}};  // already the new name: untouched
  t["devoluciones"] = {Row{{"medio", "tarjeta"}, {"_split", "no es json"}}};
  t["presupuestos"] = {Row{{"medio", "Tarjeta"}}};
  t["ajustes"] = {Row{{"medio", "Tarjeta"}}};

  EXPECT_EQ(cambiarMedios(t, renombre), 5);  // ventas 0, 1, 3; compras; devoluciones
  EXPECT_EQ(t["ventas"][0].get("medio"), "Débito");
  EXPECT_EQ(t["ventas"][1].get("medio"), "Dividido");
  auto legs = parsePagos(t["ventas"][1]);
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0], (PagoLeg{"Efectivo", 1000, 2000}));
  EXPECT_EQ(legs[1], (PagoLeg{"Débito", 500, 0}));
  EXPECT_EQ(t["ventas"][3].get("medio"), "Débito");
  EXPECT_EQ(parsePagos(t["ventas"][3])[0].Medio, "Débito");
  EXPECT_EQ(t["compras"][0].get("medio"), "Débito");
  EXPECT_EQ(t["devoluciones"][0].get("medio"), "Débito");
  EXPECT_EQ(t["devoluciones"][0].get("_split"), "no es json");
  EXPECT_EQ(t["presupuestos"][0].get("medio"), "Tarjeta");
  EXPECT_EQ(t["ajustes"][0].get("medio"), "Tarjeta");
  EXPECT_EQ(t.count("cobros"), 0u);  // a missing table stays missing

  // Nothing left to rename: a second pass changes nothing.
  EXPECT_EQ(cambiarMedios(t, renombre), 0);
}

TEST(CambiarMedios, ConfiguredSpelling) {
  Config c;
  c.medios = {"Efectivo", "Mercado Pago", "Cuenta corriente"};
  struct Caso {
    const char* stored;
    const char* want;
  } casos[] = {
      {"  efectivo", "Efectivo"},
      {"MERCADO PAGO ", "Mercado Pago"},
      {"Efectivo", "Efectivo"},
      {"Tarjeta", ""},
      {"", ""},
      {"Mercado  Pago", ""},
  };
  for (const auto& k : casos) EXPECT_EQ(corregirMedios(c, k.stored), k.want) << k.stored;
}

}  // namespace
}  // namespace tarvelo
