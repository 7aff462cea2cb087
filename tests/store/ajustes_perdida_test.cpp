/*
 * Checks how much money lost stock is worth, first for a single adjustment and then summed over a
 * range of dates. valorPerdido() multiplies the quantity by the cost stamped on the adjustment, or
 * by the product's present cost when that is blank. mermaEntre() adds up the adjustments whose
 * type is one of the three losses that esPerdida() recognises.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/ajustes.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

// Two products differ only in case, so a lookup that ignores case finds both and the order of
// insertion decides: the cost is 800, not 1.
Data tienda() {
  Data d;
  d.rowsMut("productos").push_back({{"nombre", "Maní"}, {"costo", "800"}});
  d.rowsMut("productos").push_back({{"nombre", "maní"}, {"costo", "1"}});  // second: never used
  d.rowsMut("productos").push_back({{"nombre", "Goma"}, {"costo", "50"}});
  return d;
}

// 0.75 * 1000 = 750 uses the stamped cost and 0.75 * 800 = 600 the product's. An unknown product
// or an unreadable quantity is worth 0 and raises no error.
TEST(ValorPerdido, StampedCostElseTheProductsPresentCost) {
  Data d = tienda();
  struct {
    Row ajuste;
    double valor;
  } casos[] = {
      {{{"producto", "Maní"}, {"cantidad", "0.75"}, {"costo_unit", "1000"}}, 750},
      // Blank stamped cost: the first product of that name, ignoring case.
      {{{"producto", "MANÍ"}, {"cantidad", "0.75"}, {"costo_unit", "  "}}, 600},
      {{{"producto", "Goma"}, {"cantidad", "3"}}, 150},
      // A stamped 0 is a cost of 0, not a missing one.
      {{{"producto", "Goma"}, {"cantidad", "3"}, {"costo_unit", "0"}}, 0},
      {{{"producto", "Nadie"}, {"cantidad", "3"}}, 0},
      {{{"producto", "Goma"}, {"cantidad", "tres"}}, 0},
  };
  for (const auto& c : casos)
    EXPECT_DOUBLE_EQ(valorPerdido(d, c.ajuste), c.valor) << c.ajuste.get("producto");
}

TEST(MermaEntre, OnlyTheThreeLossTypesInsideBothDates) {
  Data d = tienda();
  auto& a = d.rowsMut("ajustes");
  // The stamped cost of 10 overrides Goma's 50, so each result is ten times the quantities that
  // were counted.
  auto add = [&](std::string_view tipo, const char* fecha, const char* cant) {
    a.push_back({{"tipo", std::string(tipo)},
                 {"fecha", fecha},
                 {"producto", "Goma"},
                 {"cantidad", cant},
                 {"costo_unit", "10"}});
  };
  add(tipoAjuste::merma, "2025-03-01", "1");
  add(tipoAjuste::rotura, "2025-03-15", "2");
  add(tipoAjuste::falta, "2025-03-31", "4");
  add(tipoAjuste::devolucionProveedor, "2025-03-10", "100");
  add(tipoAjuste::sobra, "2025-03-10", "100");
  add(tipoAjuste::devolucionCliente, "2025-03-10", "100");
  add("merma (cargo lo que quedó)", "2025-03-10", "100");  // not exactly the type
  add(tipoAjuste::merma, "2025-02-28", "1000");
  add(tipoAjuste::merma, "2025-04-01", "1000");
  // Both ends are included: (1 + 2 + 4) * 10 = 70. One day less at each end leaves only the
  // breakage, 2 * 10 = 20. The rows that must stay out carry 100 or 1000, so letting one in would
  // be plain in the sum.
  EXPECT_DOUBLE_EQ(mermaEntre(d, "2025-03-01", "2025-03-31"), 70);
  EXPECT_DOUBLE_EQ(mermaEntre(d, "2025-03-02", "2025-03-30"), 20);
  EXPECT_DOUBLE_EQ(mermaEntre(d, "2025-03-15", "2025-03-15"), 20);
  EXPECT_DOUBLE_EQ(mermaEntre(d, "2025-05-01", "2025-05-31"), 0);
  for (std::string_view t : {tipoAjuste::merma, tipoAjuste::rotura, tipoAjuste::falta})
    EXPECT_TRUE(esPerdida(t)) << t;
  for (std::string_view t : {tipoAjuste::devolucionProveedor, tipoAjuste::sobra,
                             tipoAjuste::devolucionCliente, std::string_view("")})
    EXPECT_FALSE(esPerdida(t)) << t;
}

}  // namespace
}  // namespace tarvelo
