// The example business: the CUIT maker, what the seed loads, which example
// rows real movements use, and their removal.
#include "setup/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/users.h"

namespace tarvelo {
namespace {

TEST(MkCuit, GivesTheCheckDigitAndSkipsRemainderOne) {
  struct Caso {
    const char *prefijo, *base, *cuit;
  };
  // The ten digits are multiplied by 5, 4, 3, 2, 7, 6, 5, 4, 3, 2 and added up; the check digit is
  // 11 minus the remainder of that sum by 11. For 20-31415926 the sum is 134, the remainder 2 and
  // the digit 9. For 20-31415934 it is 133, remainder 1, so the base moves on to 31415935: 135,
  // remainder 3, digit 8.
  const Caso casos[] = {
      {"20", "31415926", "20314159269"},
      {"30", "71234560", "30712345604"},
      // 20-31415934: remainder 1, no check digit exists; the next base serves.
      {"20", "31415934", "20314159358"},
      // Short bases are padded to eight digits; 27-00000009 has remainder 1.
      {"27", "9", "27000000103"},
      {"20", "6", "20000000060"},  // remainder 0: check digit 0
  };
  for (const Caso& c : casos) {
    const std::string cuit = mkCuit(c.prefijo, c.base);
    EXPECT_EQ(cuit, c.cuit) << c.prefijo << " " << c.base;
    // Runs the checker on the maker's result too, so the two cannot drift apart unnoticed.
    EXPECT_TRUE(cuitOK(cuit)) << cuit;
  }
}

// A new shop with its administrator, seeded on a fixed day.
struct Semilla : ::testing::Test {
  // Declared before the store, so the fixed time is already in force when the store is built and
  // holds through SetUp and the test body.
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 10, 0, 0)};
  Store s;
  // SetUp keeps the result without asserting it; the tests that rely on the example check it
  // first.
  Status seed;

  void SetUp() override {
    User u = newUser("ana", "Ana", rol::admin, "clave123");
    u.ID = 1;
    s.D.Users.push_back(u);
    EscrituraGuard g(s.mu);
    seed = seedDemo(s);
  }

  // A missing name marks the test as failed but lets it run on, so the function still needs a row
  // to return. The static empty one outlives the call, which a local would not.
  const Row& porNombre(std::string_view tabla, std::string_view nombre) {
    for (const Row& r : s.D.rows(tabla))
      if (r.get("nombre") == nombre) return r;
    ADD_FAILURE() << "no " << nombre;
    static const Row nada;
    return nada;
  }

  // A row added by hand to a table, as a user's movement.
  void real(std::string_view tabla, Row r) {
    // Takes no lock and saves nothing, as the store belongs to this test alone. Without the _demo
    // mark the row counts as real.
    r.set("id", std::to_string(++s.D.Seq));
    s.D.rowsMut(tabla).push_back(std::move(r));
  }
};

TEST_F(Semilla, LoadsTheWholeExampleMarkedAndNumbered) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  // These counts add up to 41, the number borrarDatosDemo returns for an untouched example.
  const std::map<std::string, size_t> esperado = {
      {"productos", 11}, {"clientes", 3}, {"proveedores", 3}, {"compras", 3}, {"ventas", 14},
      {"cobros", 1},     {"pagos", 1},    {"gastos", 2},      {"ajustes", 2}, {"aperturas", 1}};
  std::map<std::string, size_t> hay;
  size_t total = 0;
  for (const auto& [k, rows] : s.D.Tables) {
    // Skipping empty tables lets hay equal esperado exactly, while a row in a table not listed
    // there still breaks the comparison.
    if (rows.empty()) continue;
    hay[k] = rows.size();
    total += rows.size();
    for (const Row& r : rows) {
      EXPECT_EQ(r.get("_demo"), "1") << k << " " << r.get("id");
      EXPECT_EQ(r.get("usuario"), "") << k;
      EXPECT_EQ(r.get("cargado_en"), "") << k;
    }
  }
  EXPECT_EQ(hay, esperado);
  EXPECT_EQ(total, 41u);
  std::vector<std::string> nros;
  for (const Row& v : s.D.rows("ventas")) nros.push_back(v.get("nro"));
  std::vector<std::string> en_orden;
  // Pads to six digits: 7 gets five zeros and becomes 000007, 12 gets four and becomes 000012.
  for (int i = 1; i <= 14; ++i)
    en_orden.push_back(std::string(5 - (i >= 10), '0') + std::to_string(i));
  EXPECT_EQ(nros, en_orden);
  EXPECT_EQ(s.D.rows("ventas").back().get("producto"), "Almendras sueltas");
  // Both counters hold the next free number: 14 sales leave 15, and three purchases leave 4.
  EXPECT_EQ(s.D.Config.comp_sig, 15);
  EXPECT_EQ(s.D.Config.compra_sig, 4);
  EXPECT_TRUE(s.D.Cambios.empty());
  EXPECT_EQ(s.D.Config.sub_cat, (std::map<std::string, std::vector<std::string>>{
                                    {"Frutos secos", {"Almendras", "Nueces", "Mixes"}}}));
  // Ids follow the order of loading: the service comes after the purchases.
  EXPECT_GT(std::stoll(porNombre("productos", "Armado de canasta de regalo").get("id")),
            std::stoll(s.D.rows("compras").back().get("id")));
}

TEST_F(Semilla, DatesCountBackFromTheClock) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  // Dates in the form YYYY-MM-DD sort correctly as text, and this start value sorts after any real
  // one, so the first date found replaces it.
  std::string primera = "9999-99-99";
  std::vector<std::string> hoy;
  for (const auto& [k, rows] : s.D.Tables)
    for (const Row& r : rows) {
      const std::string& f = r.get("fecha");
      if (f.empty()) continue;
      primera = std::min(primera, f);
      if (f == "2025-06-15") hoy.push_back(k);
    }
  // Nine days before the fixed 15 June, and the first purchase is the row that holds it.
  EXPECT_EQ(primera, "2025-06-06");
  EXPECT_EQ(s.D.rows("compras").front().get("fecha"), "2025-06-06");
  std::sort(hoy.begin(), hoy.end());
  EXPECT_EQ(hoy, (std::vector<std::string>{"ajustes", "cobros", "gastos", "pagos", "ventas",
                                           "ventas", "ventas", "ventas"}));
}

TEST_F(Semilla, CuitsAreValidAndStoredWithDashes) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  for (std::string_view t : {"clientes", "proveedores"})
    for (const Row& r : s.D.rows(t)) {
      const std::string& c = r.get("cuit");
      EXPECT_TRUE(cuitOK(c)) << c;
      // Two digits, eight digits, the check digit and two dashes make 13 characters, with the
      // dashes at positions 2 and 11, as in 30-71234560-4.
      EXPECT_EQ(c.size(), 13u) << c;
      EXPECT_EQ(c[2], '-') << c;
      EXPECT_EQ(c[11], '-') << c;
    }
  EXPECT_EQ(porNombre("clientes", "Dietética La Espiga").get("cuit").substr(0, 2), "30");
}

TEST_F(Semilla, TheLooseAlmondsGoThroughBagOpeningSaleAndShrinkage) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  const Row& suelto = porNombre("productos", "Almendras sueltas");
  EXPECT_EQ(suelto.get("costo"), "23130.43");
  // Revision 2 means the row changed after it was loaded. Its cost is not simply the 23000 per kg
  // of the opened bag.
  EXPECT_EQ(suelto.get("_rev"), "2");
  const Row& ap = s.D.rows("aperturas").front();
  EXPECT_EQ(ap.get("suelto"), "Almendras sueltas");
  EXPECT_EQ(num(ap.get("kg")), 10);
  EXPECT_EQ(num(ap.get("costo_kg")), 23000);
  const Row& merma = s.D.rows("ajustes").back();
  EXPECT_EQ(merma.get("producto"), "Almendras sueltas");
  EXPECT_DOUBLE_EQ(num(merma.get("cantidad")), 0.25);
  EXPECT_DOUBLE_EQ(num(merma.get("stock_sistema")), 10.25);
}

TEST_F(Semilla, AShopThatIsNotEmptyStopsTheSeedAtTheRefusedRow) {
  Store otra;
  otra.D.rowsMut("productos")
      .push_back(
          Row{{"id", "1"}, {"_rev", "1"}, {"nombre", "Miel pura x 350 g"}, {"tipo", "Producto"}});
  // Keeps the sequence level with the id given by hand, so the seed does not hand out 1 again.
  otra.D.Seq = 1;
  EscrituraGuard g(otra.mu);
  Status e = seedDemo(otra);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.message().rfind("seed productos: ", 0), 0u) << e.message();
  // The five products before it stay in memory; nothing after it was added.
  EXPECT_EQ(otra.D.rows("productos").size(), 6u);
  EXPECT_TRUE(otra.D.rows("ventas").empty());
}

TEST_F(Semilla, RealLiveMovementsKeepExampleNamesInUse) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  // The seeded sales name seeded products, yet rows of the example itself do not count as use.
  EXPECT_TRUE(demoEnUso(s.D).empty());

  // Names match whatever their case and outer blanks, and the result keeps the spelling of the
  // movement. The purchase below names the same product and adds no second entry.
  real("ventas", Row{{"nro", "000015"}, {"producto", "almendras X 100 g "}, {"cantidad", "1"}});
  real("compras", Row{{"nro", "000004"}, {"producto", "Almendras x 100 g"}});
  EXPECT_EQ(demoEnUso(s.D), std::vector<std::string>{"almendras X 100 g "});

  // back() is the row just added to each table, so exactly these two movements are voided.
  for (auto t : {"ventas", "compras"}) s.D.rowsMut(t).back().set("anulada", "2025-06-15 11:00");
  EXPECT_TRUE(demoEnUso(s.D).empty());

  // A quote is a real use of a customer; a return, a variant or an expense is not.
  real("presupuestos", Row{{"cliente", "Dietética La Espiga"}, {"producto", "Yerba propia"}});
  real("devoluciones", Row{{"producto", "Granola x 500 g"}});
  real("variantes", Row{{"producto", "Granola x 500 g"}});
  real("gastos", Row{{"proveedor", "Frutos del Sur"}});
  real("pagos", Row{{"proveedor", "frutos del sur"}});
  // Yerba propia is not an example product, so the quote counts through its customer alone.
  EXPECT_EQ(demoEnUso(s.D), (std::vector<std::string>{"Dietética La Espiga", "frutos del sur"}));
}

TEST_F(Semilla, RemovalTakesTheExampleAndTheVoidedRowsThatNameIt) {
  ASSERT_TRUE(seed.ok()) << seed.message();
  // Works on a copy, so the second half of the test still starts from the full example.
  Data solo = s.D;
  EXPECT_EQ(borrarDatosDemo(solo), 41);
  for (const auto& [k, rows] : solo.Tables) EXPECT_TRUE(rows.empty()) << k;
  // Deleting rows leaves the categories to ordenarCatsDemo and does not lower Seq, so the id of a
  // deleted row is not given out again.
  EXPECT_EQ(solo.Config, s.D.Config);
  EXPECT_EQ(solo.Seq, s.D.Seq);

  real("productos", Row{{"nombre", "Té verde"}});
  real("ventas", Row{{"producto", "Té verde"}});                             // live, real
  real("ventas", Row{{"producto", "Té verde"}, {"anulada", "2025-06-15"}});  // voided, real
  // The only added row that goes: it is voided and names an example product, so the count is 41 +
  // 1 = 42.
  real("ventas", Row{{"producto", "Granola x 500 g"}, {"anulada", "2025-06-15"}});
  real("gastos", Row{{"descripcion", "Luz"}, {"anulada", "2025-06-15"}});
  EXPECT_EQ(borrarDatosDemo(s.D), 42);
  EXPECT_EQ(s.D.rows("productos").size(), 1u);
  EXPECT_EQ(s.D.rows("ventas").size(), 2u);
  for (const Row& v : s.D.rows("ventas")) EXPECT_EQ(v.get("producto"), "Té verde");
  EXPECT_EQ(s.D.rows("gastos").size(), 1u) << "a voided expense names no example data";
  EXPECT_FALSE(hayDemo(s.D));
}

}  // namespace
}  // namespace tarvelo
