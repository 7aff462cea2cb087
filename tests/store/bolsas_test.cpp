// Opening bags into a loose product: the weighted-average cost, the message,
// what is written and what is not; and which movement rows count in kilos.
#include "store/bolsas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo::prueba {
namespace {

// Almendras sold by the kilo, fed by a 10 kg bag that cost `bolsa`.
Data almacen(const std::string& stock, const std::string& costo, const std::string& bolsa) {
  // Tests address products by position: 0 is the pen, 1 the loose almonds, 2 the bag. The bag
  // names its loose product in lower case, so finding it must ignore case. A bag at 600 with 10 kg
  // costs 60 a kilo.
  Data d;
  d.Config.redondeo = 1;
  d.Config.margen = 50;
  auto& p = d.rowsMut("productos");
  p.push_back(Row({{"id", "1"}, {"nombre", "Lapicera"}, {"costo", "6"}}));
  p.push_back(Row({{"id", "2"},
                   {"_rev", "4"},
                   {"nombre", "Almendras"},
                   {"unidad", "Kilo"},
                   {"costo", costo},
                   {"stock_inicial", stock}}));
  p.push_back(Row({{"id", "3"},
                   {"_rev", "1"},
                   {"nombre", "Bolsa almendras 10kg"},
                   {"alimenta", "almendras"},
                   {"contenido_kg", "10"},
                   {"costo", bolsa},
                   {"stock_inicial", "5"}}));
  return d;
}

// Passes the row through validation before it is used, with the bag's name in another case so that
// the lookup is tested too.
Row apertura(Data& d, const std::string& cantidad) {
  Row r({{"bolsa", "bolsa ALMENDRAS 10kg"}, {"cantidad", cantidad}});
  EXPECT_TRUE(validarApertura(d, r, nullptr).ok());
  return r;
}

// The new cost weighs the loose stock against what comes in: (5 × 48 + 10 × 60) / 15 = 56, and
// with two bags (5 × 48 + 20 × 60) / 25 = 57.6. With no stock or no earlier cost there is nothing
// to average, so the bag's 60 is taken. The price adds the 50 % margin: 56 becomes 84.
TEST(AplicarApertura, CostsTheLooseProductByWeightedAverage) {
  struct Caso {
    const char* nombre;
    std::string stock, costo, bolsa, cantidad;
    bool conCosto;
    std::string msg;
    std::string costoDespues;  // "" when costo and _rev stay as they were
  };
  const std::string abrio1 =
      "Se abrió 1 bolsa de \"Bolsa almendras 10kg\": entraron 10 kg a \"Almendras\".";
  // In the half-cent case the average is (5 × 60.004 + 600) / 15, about 60.0013, less than 0.005
  // away from the old cost, so neither costo nor _rev changes. With the margin the price is just
  // over 90, and redondeo 1 takes it up to 91.
  const Caso casos[] = {
      {.nombre = "5 kg at 48 plus a bag of 10 kg at 60 a kilo",
       .stock = "5",
       .costo = "48",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = true,
       .msg = abrio1 + " Costo del kilo suelto: $ 56, precio de venta: $ 84 el kg.",
       .costoDespues = "56"},
      {.nombre = "without the flag the cost sentence is left out",
       .stock = "5",
       .costo = "48",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = false,
       .msg = abrio1,
       .costoDespues = "56"},
      {.nombre = "two bags",
       .stock = "5",
       .costo = "48",
       .bolsa = "600",
       .cantidad = "2",
       .conCosto = false,
       .msg = "Se abrió 2 bolsas de \"Bolsa almendras 10kg\": entraron 20 kg a \"Almendras\".",
       .costoDespues = "57.6"},
      {.nombre = "no loose stock: the bag's cost per kilo",
       .stock = "0",
       .costo = "48",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = false,
       .msg = abrio1,
       .costoDespues = "60"},
      {.nombre = "negative loose stock counts as none",
       .stock = "-3",
       .costo = "48",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = false,
       .msg = abrio1,
       .costoDespues = "60"},
      {.nombre = "no cost yet: the bag's cost per kilo",
       .stock = "5",
       .costo = "0",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = false,
       .msg = abrio1,
       .costoDespues = "60"},
      {.nombre = "a move under half a cent writes nothing",
       .stock = "5",
       .costo = "60.004",
       .bolsa = "600",
       .cantidad = "1",
       .conCosto = true,
       .msg = abrio1 + " Costo del kilo suelto: $ 60, precio de venta: $ 91 el kg.",
       .costoDespues = ""},
      {.nombre = "a bag without cost: the message alone, whatever the flag",
       .stock = "5",
       .costo = "48",
       .bolsa = "0",
       .cantidad = "1",
       .conCosto = true,
       .msg = abrio1,
       .costoDespues = ""},
  };
  for (const Caso& c : casos) {
    // Each case runs with and without a stock pass supplied by the caller; both must give the same
    // message and the same row.
    for (bool conPasada : {false, true}) {
      SCOPED_TRACE(std::string(c.nombre) + (conPasada ? " (stock pass handed in)" : ""));
      Data d = almacen(c.stock, c.costo, c.bolsa);
      Row ap = apertura(d, c.cantidad);
      std::optional<Agg> pasada;
      // Taken before the opening is applied, since the average needs the loose stock as it was
      // before the new kilos.
      if (conPasada) pasada.emplace(agg(d));
      const Data antes = d;
      EXPECT_EQ(aplicarApertura(d, ap, c.conCosto, pasada ? &*pasada : nullptr), c.msg);
      Row esperado = antes.rows("productos")[1];
      if (!c.costoDespues.empty()) {
        esperado.set("costo", c.costoDespues);
        // almacen starts the loose product at revision 4, so a cost change must raise it exactly
        // once.
        esperado.set("_rev", "5");
      }
      EXPECT_EQ(d.rows("productos")[1], esperado);
      // Only the loose product moves: no change-log entry, no other row, no id.
      Data resto = d;
      // Putting the old product back cancels the one expected change, so comparing the whole
      // document catches any other.
      resto.rowsMut("productos")[1] = antes.rows("productos")[1];
      EXPECT_TRUE(resto == antes);
      EXPECT_TRUE(d.Cambios.empty());
    }
  }
}

TEST(AplicarApertura, WithoutItsLooseProductDoesNothing) {
  Data d = almacen("5", "48", "600");
  Row ap = apertura(d, "1");
  // Renamed after the opening was validated, so the row now points to a name that no product has.
  // Nothing may be written and the message is empty.
  d.rowsMut("productos")[1].set("nombre", "Almendras peladas");
  const Data antes = d;
  EXPECT_EQ(aplicarApertura(d, ap, true), "");
  EXPECT_TRUE(d == antes);
  EXPECT_EQ(indiceSuelto(d, ap), -1);
  // The row's own suelto decides which product is found, again without regard to case.
  ap.set("suelto", "ALMENDRAS PELADAS");
  EXPECT_EQ(indiceSuelto(d, ap), 1);
}

TEST(FilaKg, KilosByTheRowsUnitOrItsProduct) {
  Data d = almacen("5", "48", "600");
  const auto kg = kgSet(d);
  // The set holds names in lower case and only products sold by the kilo. The bag is not in it,
  // although it contains kilos.
  EXPECT_EQ(kg, (std::unordered_set<std::string>{"almendras"}));
  // The row's own unit is enough by itself when it is exactly "kg"; otherwise the product, or the
  // suelto of an opening, is looked up in the set.
  struct Caso {
    const char* nombre;
    Row fila;
    bool kilos;
  };
  const Caso casos[] = {
      {"a sale of a product no longer sold by the kilo keeps its unit",
       Row({{"producto", "Lapicera"}, {"unidad", "kg"}}), true},
      {"the unit must be exactly kg", Row({{"producto", "Lapicera"}, {"unidad", "KG"}}), false},
      {"a sale of a kilo product in another case", Row({{"producto", "ALMENDRAS"}}), true},
      {"an opening through its suelto",
       Row({{"bolsa", "Bolsa almendras 10kg"}, {"suelto", "Almendras"}}), true},
      {"a unit product", Row({{"producto", "Lapicera"}}), false},
  };
  for (const Caso& c : casos) EXPECT_EQ(filaKg(c.fila, kg), c.kilos) << c.nombre;
  // With an empty set only the row's unit can answer.
  EXPECT_TRUE(filaKg(Row({{"unidad", "kg"}}), {}));
}

}  // namespace
}  // namespace tarvelo::prueba
