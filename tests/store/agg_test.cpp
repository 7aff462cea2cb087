/*
 * Checks the figures derived from a shop's tables: stock, customer and supplier accounts, prices,
 * payment lines and the rules on opening values. The usual path pushes rows of text into a Data,
 * lets agg() fold them into totals keyed by lower-cased name, and compares those totals or what
 * stock() makes of them. Prices, unit checks and sale keys need no Agg and are computed from a
 * Config or a single Row. Rows must be in place before agg() runs, because the tests read only the
 * totals it returned. Voided and malformed rows carry amounts of their own, so counting one by
 * mistake changes the sum.
 */
#include "store/agg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "store/formats.h"
#include "store/variantes.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

// The opening stock of 10 is the base of each sum in the table below: a want of 12 means the
// movements added 2, a want of 8 that they took 2 away.
const Row kYerba{{"nombre", "Yerba"}, {"stock_inicial", "10"}, {"id", "1"}};

// One scenario: movements applied to kYerba and the stock expected after them. The table name
// travels with each row, so one case can mix purchases, sales, returns and adjustments.
struct StockCase {
  const char* name;
  std::vector<std::pair<std::string, Row>> movs;  // table, row
  double want;
};

// Empty fixture: it only ties StockCase to TEST_P, and each run builds its own Data, so no case
// sees another's rows.
class StockTest : public ::testing::TestWithParam<StockCase> {};

TEST_P(StockTest, FromMovements) {
  const StockCase& c = GetParam();
  Data d;
  d.rowsMut("productos").push_back(kYerba);
  // rowsMut(t) picks the table by the name in the case, so a movement filed under the wrong table
  // name would test a different rule.
  for (const auto& [t, r] : c.movs) d.rowsMut(t).push_back(r);
  Agg a = agg(d);
  // stock() needs both arguments: the row supplies the opening figure and the Agg the movements.
  // For "anuladas_no_cuentan" that is 10 + 5 - 3 = 12, with the voided 100 and 50 left out.
  EXPECT_DOUBLE_EQ(stock(a, kYerba), c.want);
}

// Opening a bag moves two products: "Yerba" as the bag drops by cantidad, 10 - 1 = 9, and as the
// loose product rises by the kilos, 10 + 2.5 = 12.5. A variant's opening stock is added to its
// product's, 10 + 4 = 14, and there " yerba " is matched with its blanks trimmed, unlike the
// product name of a sale. The name of each case becomes the gtest suffix, so it must be unique in
// this table and hold only ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, StockTest,
    ::testing::Values(
        StockCase{"solo_inicial", {}, 10},
        StockCase{"anuladas_no_cuentan",
                  {{"compras", {{"producto", "Yerba"}, {"cantidad", "5"}}},
                   {"compras", {{"producto", "Yerba"}, {"cantidad", "100"}, {"anulada", "x"}}},
                   {"ventas", {{"producto", "Yerba"}, {"cantidad", "3"}}},
                   {"ventas", {{"producto", "Yerba"}, {"cantidad", "50"}, {"anulada", "error"}}}},
                  12},
        // A void text of only blanks is no void.
        StockCase{"anulada_en_blanco_es_viva",
                  {{"ventas", {{"producto", "Yerba"}, {"cantidad", "3"}, {"anulada", "  "}}}},
                  7},
        StockCase{
            "clave_sin_mayusculas", {{"ventas", {{"producto", "YERBA"}, {"cantidad", "2"}}}}, 8},
        // Keys are not trimmed: a trailing blank names another product.
        StockCase{
            "clave_sin_recortar", {{"ventas", {{"producto", "Yerba "}, {"cantidad", "2"}}}}, 10},
        StockCase{
            "ajuste_sobra_suma",
            {{"ajustes", {{"producto", "Yerba"}, {"cantidad", "2"}, {"tipo", "Ajuste: sobra"}}}},
            12},
        StockCase{"ajuste_devolucion_cliente_suma",
                  {{"ajustes",
                    {{"producto", "Yerba"}, {"cantidad", "2"}, {"tipo", "Devolución de cliente"}}}},
                  12},
        StockCase{
            "ajuste_falta_resta",
            {{"ajustes", {{"producto", "Yerba"}, {"cantidad", "2"}, {"tipo", "Ajuste: falta"}}}},
            8},
        // Adding types are matched exactly; any other spelling removes stock.
        StockCase{
            "ajuste_sobra_en_minusculas_resta",
            {{"ajustes", {{"producto", "Yerba"}, {"cantidad", "2"}, {"tipo", "ajuste: sobra"}}}},
            8},
        StockCase{
            "ajuste_sin_tipo_resta", {{"ajustes", {{"producto", "Yerba"}, {"cantidad", "2"}}}}, 8},
        // Adjustments are never voided: anulada is not looked at.
        StockCase{"ajuste_con_anulada_cuenta",
                  {{"ajustes", {{"producto", "Yerba"}, {"cantidad", "1"}, {"anulada", "x"}}}},
                  9},
        StockCase{"devolucion_viva_suma",
                  {{"devoluciones", {{"producto", "Yerba"}, {"cantidad", "4"}}},
                   {"devoluciones", {{"producto", "Yerba"}, {"cantidad", "9"}, {"anulada", "x"}}}},
                  14},
        StockCase{
            "apertura_baja_la_bolsa",
            {{"aperturas",
              {{"bolsa", "Yerba"}, {"cantidad", "1"}, {"suelto", "Yerba suelta"}, {"kg", "25"}}}},
            9},
        StockCase{
            "apertura_sube_el_suelto",
            {{"aperturas",
              {{"bolsa", "Bolsa yerba"}, {"cantidad", "1"}, {"suelto", "yerba"}, {"kg", "2.5"}}}},
            12.5},
        StockCase{
            "inicial_de_variantes",
            {{"variantes", {{"producto", " yerba "}, {"valor1", "M"}, {"stock_inicial", "4"}}}},
            14},
        // A variant sale moves the product's stock too.
        StockCase{"venta_de_variante",
                  {{"ventas", {{"producto", "Yerba"}, {"variante", "M"}, {"cantidad", "1"}}}},
                  9},
        StockCase{"numeros_ilegibles_cuentan_cero",
                  {{"compras", {{"producto", "Yerba"}, {"cantidad", "nan"}}},
                   {"compras", {{"producto", "Yerba"}, {"cantidad", "inf"}}},
                   {"compras", {{"producto", "Yerba"}, {"cantidad", "1e999"}}},
                   {"ventas", {{"producto", "Yerba"}, {"cantidad", "dos"}}}},
                  10}),
    [](const auto& info) { return std::string(info.param.name); });

// Lower-casing must reach beyond ASCII: "ÑANDÚ ÁCIDO" lands on the product's key and gives 1 + 2 =
// 3. If accents were dropped as well, the purchase of 100 would join it and give 103.
TEST(Agg, UnicodeKeysLowerCase) {
  Data d;
  Row p{{"nombre", "Ñandú Ácido"}, {"stock_inicial", "1"}};
  d.rowsMut("productos").push_back(p);
  d.rowsMut("compras").push_back({{"producto", "ÑANDÚ ÁCIDO"}, {"cantidad", "2"}});
  d.rowsMut("compras").push_back(
      {{"producto", "nandu acido"}, {"cantidad", "100"}});  // accents count
  Agg a = agg(d);
  EXPECT_DOUBLE_EQ(stock(a, p), 3);
  // The index operator is given the key already in lower case, while de() takes the name in any
  // case and folds it itself. A name with no movements reads as 0.
  EXPECT_DOUBLE_EQ(a.Compras["ñandú ácido"], 2);
  EXPECT_DOUBLE_EQ(a.Compras.de("Ñandú ÁCIDO"), 2);
  EXPECT_DOUBLE_EQ(a.Compras["nadie"], 0);
}

// A variant's movements meet under the key vkey() builds, whatever the case or the blanks in the
// product and in the parts of the variant: "remera " with "m/rojo" is the same entry as "Remera"
// with "M / Rojo".
TEST(Agg, VariantMovementsByIdentityKey) {
  Data d;
  d.rowsMut("compras").push_back(
      {{"producto", "Remera"}, {"variante", "M / Rojo"}, {"cantidad", "5"}});
  d.rowsMut("ventas").push_back(
      {{"producto", "remera "}, {"variante", "m/rojo"}, {"cantidad", "2"}});
  d.rowsMut("devoluciones")
      .push_back({{"producto", "REMERA"}, {"variante", "M/ROJO"}, {"cantidad", "1"}});
  d.rowsMut("ajustes").push_back({{"producto", "Remera"},
                                  {"variante", "M / Rojo"},
                                  {"cantidad", "1"},
                                  {"tipo", "Ajuste: falta"}});
  d.rowsMut("ajustes").push_back({{"producto", "Remera"},
                                  {"variante", "M / Rojo"},
                                  {"cantidad", "3"},
                                  {"tipo", "Ajuste: sobra"}});
  d.rowsMut("ventas").push_back({{"producto", "Remera"}, {"variante", "  "}, {"cantidad", "7"}});
  Agg a = agg(d);
  // Purchase 5, sale 2, return 1, shortage 1 and surplus 3 net to 6 in a single entry. The opening
  // stock of a variant is no part of this figure.
  EXPECT_DOUBLE_EQ(a.VarMov[vkey("Remera", "M / Rojo")], 5 - 2 + 1 - 1 + 3);
  EXPECT_EQ(a.VarMov.size(), 1u);  // a blank variant touches no entry
  // The product totals follow a different rule from the variant key: blanks are kept, so the sale
  // typed as "remera " stays under its own key. The sale with the blank variant still counts here,
  // as 7.
  EXPECT_DOUBLE_EQ(a.Ventas["remera"], 7);
  EXPECT_DOUBLE_EQ(a.Ventas["remera "], 2);
}

// Names the payment method that means credit. agg() compares each medio with this setting to
// decide what becomes debt, so the tests on debts start from here.
Data cuentas() {
  Data d;
  d.Config.cuenta_corriente = "Cuenta corriente";
  return d;
}

// The three rows of group 000007 are one sale of 300 + 300 + 400 = 1000, and each repeats the
// whole split of 600 on account and 400 in cash. Adding the credit leg once per row would give a
// debt of 1800 instead of 600.
TEST(Agg, SplitSaleCountsCurrentAccountLegOnce) {
  Data d = cuentas();
  const std::string split =
      R"([{"medio":"Cuenta corriente","monto":600},{"medio":"Efectivo","monto":400}])";
  for (const char* total : {"300", "300", "400"})
    d.rowsMut("ventas").push_back({{"producto", "X"},
                                   {"cantidad", "1"},
                                   {"cliente", "Ana"},
                                   {"medio", "Dividido"},
                                   {"grupo", "000007"},
                                   {"total", total},
                                   {"_split", split},
                                   {"fecha", "2024-03-05"}});
  // Without grupo a split row gives no payment line.
  d.rowsMut("ventas").push_back({{"producto", "X"},
                                 {"cantidad", "1"},
                                 {"cliente", "Ana"},
                                 {"medio", "Dividido"},
                                 {"total", "999"},
                                 {"_split", split}});
  Agg a = agg(d);
  EXPECT_DOUBLE_EQ(a.CliDeuda["ana"], 600);
  // Count and total go by row, not by group: three grouped rows plus the one without grupo make 4,
  // and 1000 + 999 = 1999. That last row adds no debt, yet it still counts as a sale.
  EXPECT_EQ(a.VentaCant["ana"], 4);
  EXPECT_DOUBLE_EQ(a.VentaTot["ana"], 1999);
}

// Follows one customer through sales, returns, collections and an opening balance. The names "Ana"
// and "ANA" are one account, and the medio is also matched ignoring case.
TEST(Agg, CustomerDebtsCollectionsAndReturns) {
  Data d = cuentas();
  auto& v = d.rowsMut("ventas");
  v.push_back({{"cliente", "Ana"},
               {"medio", "cuenta CORRIENTE"},
               {"total", "1000"},
               {"fecha", "2024-03-01"}});
  // A cash sale owes nothing, but it counts in VentaCant and sets the last sale date to
  // 2024-03-09. The voided sale after it is dated later to show that it does not move that date.
  v.push_back(
      {{"cliente", "Ana"}, {"medio", "Efectivo"}, {"total", "50"}, {"fecha", "2024-03-09"}});
  v.push_back({{"cliente", "Ana"},
               {"medio", "Cuenta corriente"},
               {"total", "70"},
               {"anulada", "x"},
               {"fecha", "2024-04-01"}});
  v.push_back({{"medio", "Cuenta corriente"}, {"total", "5"}});  // no customer: no debt
  auto& dv = d.rowsMut("devoluciones");
  dv.push_back({{"cliente", "Ana"}, {"medio", "Cuenta corriente"}, {"monto", "100"}});
  // This split refund has no grupo and its credit leg of 60 still lowers the debt. A split sale
  // without grupo is treated differently: it gives no payment line at all.
  dv.push_back(
      {{"cliente", "Ana"},
       {"medio", "Dividido"},
       {"monto", "90"},
       {"_split", R"([{"medio":"Cuenta corriente","monto":60},{"medio":"Efectivo","monto":30}])"}});
  dv.push_back(
      {{"cliente", "Ana"}, {"medio", "Cuenta corriente"}, {"monto", "500"}, {"anulada", "x"}});
  d.rowsMut("cobros").push_back({{"cliente", "ANA"}, {"monto", "200"}});
  d.rowsMut("cobros").push_back({{"cliente", "Ana"}, {"monto", "999"}, {"anulada", "x"}});
  d.rowsMut("clientes").push_back({{"nombre", "Ana"}, {"saldo_inicial", "-500"}});
  d.rowsMut("clientes").push_back({{"nombre", "Beto"}, {"saldo_inicial", "0"}});
  Agg a = agg(d);
  // The debt is 1000 - 100 - 60 - 500 = 340; a negative opening balance works as credit in the
  // customer's favour. Collections are not subtracted here but kept apart in CliCob, so what is
  // still owed needs both figures.
  EXPECT_DOUBLE_EQ(a.CliDeuda["ana"], 1000 - 100 - 60 - 500);
  EXPECT_DOUBLE_EQ(a.CliCob["ana"], 200);
  EXPECT_EQ(a.VentaCant["ana"], 2);
  EXPECT_EQ(a.UltVenta["ana"], "2024-03-09");
  EXPECT_FALSE(a.CliDeuda.contains("beto"));  // a zero opening balance writes nothing
  EXPECT_FALSE(a.VentaCant.contains(""));
}

// The supplier's side of the same accounts: a purchase is worth cantidad times costo_unit, and
// only those on the credit medio become debt.
TEST(Agg, SuppliersPurchasesAndPayments) {
  Data d = cuentas();
  auto& c = d.rowsMut("compras");
  c.push_back({{"proveedor", "Sur SA"},
               {"cantidad", "2"},
               {"costo_unit", "100"},
               {"medio", "Cuenta corriente"},
               {"fecha", "2024-01-10"}});
  c.push_back({{"proveedor", "SUR SA"},
               {"cantidad", "3"},
               {"costo_unit", "10"},
               {"medio", "Efectivo"},
               {"fecha", "2024-02-01"}});
  c.push_back({{"proveedor", "Sur SA"},
               {"cantidad", "1"},
               {"costo_unit", "5000"},
               {"medio", "Cuenta corriente"},
               {"anulada", "x"},
               {"fecha", "2024-12-01"}});
  // Unlike a sale without a customer, which leaves no "" entry in VentaCant, a purchase without a
  // supplier is counted under the empty name.
  c.push_back({{"cantidad", "1"}, {"costo_unit", "7"}});  // no supplier: the empty name
  d.rowsMut("pagos").push_back({{"proveedor", "sur sa"}, {"monto", "150"}});
  d.rowsMut("pagos").push_back({{"proveedor", "sur sa"}, {"monto", "1"}, {"anulada", "x"}});
  d.rowsMut("proveedores").push_back({{"nombre", "Sur SA"}, {"saldo_inicial", "25"}});
  Agg a = agg(d);
  EXPECT_EQ(a.CompraCant["sur sa"], 2);
  // 2 * 100 + 3 * 10 = 230 covers both live purchases. The debt takes only the credit one plus the
  // opening balance, 200 + 25 = 225, and the payment of 150 stays apart in ProvPag.
  EXPECT_DOUBLE_EQ(a.CompraTot["sur sa"], 230);
  EXPECT_EQ(a.UltCompra["sur sa"], "2024-02-01");
  EXPECT_DOUBLE_EQ(a.ProvDeuda["sur sa"], 225);
  EXPECT_DOUBLE_EQ(a.ProvPag["sur sa"], 150);
  EXPECT_EQ(a.CompraCant[""], 1);
}

// The Agg the copy was made from is destroyed before the copy is read. The keys must therefore
// live as long as any copy that uses them, or the lookup and the loop would touch freed memory.
TEST(Agg, CopiesShareKeysAndStayReadable) {
  Data d;
  d.rowsMut("ventas").push_back({{"producto", "Té verde con nombre largo"}, {"cantidad", "2"}});
  Agg copia;
  {
    Agg a = agg(d);
    copia = a;
  }
  EXPECT_DOUBLE_EQ(copia.Ventas["té verde con nombre largo"], 2);
  int n = 0;
  // Iteration hands out the key behind a pointer-like handle, hence *k, while the value comes
  // directly.
  for (const auto& [k, v] : copia.Ventas) {
    EXPECT_EQ(*k, "té verde con nombre largo");
    EXPECT_DOUBLE_EQ(v, 2);
    ++n;
  }
  EXPECT_EQ(n, 1);
  // An Agg that never went through agg() must answer too: 0 for numbers and an empty text for
  // dates. The Estado tests rely on this.
  Agg vacio;
  EXPECT_DOUBLE_EQ(vacio.Ventas["x"], 0);
  EXPECT_EQ(vacio.UltVenta["x"], "");
}

// With an empty Agg the stock is simply stock_inicial. The limit is inclusive, so 5 against the
// general minimum of 5 is REPONER and 5.5 is OK. The row's own minimum wins over the general one
// when it is not blank, and "0" is a real minimum: a stock of 1 is then OK. Services are OK at any
// stock.
TEST(Estado, Table) {
  Config cfg;
  cfg.stock_min = 5;
  struct C {
    const char *inicial, *minimo, *tipo, *want;
  } cases[] = {
      {"0", "", "", "SIN STOCK"},  {"-2", "", "", "SIN STOCK"},   {"5", "", "", "REPONER"},
      {"5.5", "", "", "OK"},       {"1", "0", "", "OK"},          {"3", " 3 ", "", "REPONER"},
      {"0", "", "Servicio", "OK"}, {"0", "", " servicio ", "OK"}, {"2", "1", "", "OK"},
  };
  Agg a;
  for (const C& c : cases) {
    Row p{{"nombre", "P"},
          {"stock_inicial", c.inicial},
          {"stock_minimo", c.minimo},
          {"tipo", c.tipo}};
    EXPECT_EQ(estado(cfg, a, p), c.want) << c.inicial << " min=" << c.minimo << " tipo=" << c.tipo;
  }
}

// Cost plus margin is rounded up to a multiple of redondeo: 1001 * 1.4 = 1401.4 becomes 1500, and
// 33.33 * 1.4 = 46.662 becomes 47 in steps of 0.5. The 110 cases guard against floating point,
// since 100 * 1.1 is a hair above 110 in doubles and a bare ceil would give 111. A positive manual
// price wins and is not rounded; 0 or less is ignored. A blank margin takes the general 40, but
// "0" is a margin of zero.
TEST(Price, Table) {
  struct C {
    const char *costo, *margen, *manual;
    double redondeo, want;
  } cases[] = {
      {"1000", "", "", 100, 1400},
      {"1001", "", "", 100, 1500},
      {"100", "10", "", 1, 110},
      {"100", "10", "", 0, 110},
      {"100", "10", "", -5, 110},
      {"", "", "999.99", 100, 999.99},
      {"", "", "", 100, 0},
      {"100", "0", "", 1, 100},
      {"100", " ", "", 1, 140},
      {"100", "", "0", 1, 140},
      {"100", "", "-5", 1, 140},
      {"33.33", "", "", 0.5, 47},
      // A negative cost or margin never makes a negative price.
      {"-100", "", "", 1, 0},
      {"100", "-300", "", 1, 0},
  };
  for (const C& c : cases) {
    Config cfg;
    cfg.margen = 40;
    cfg.redondeo = c.redondeo;
    Row p{{"costo", c.costo}, {"margen", c.margen}, {"precio_manual", c.manual}};
    EXPECT_DOUBLE_EQ(price(cfg, p), c.want)
        << c.costo << " m=" << c.margen << " manual=" << c.manual << " r=" << c.redondeo;
  }
}

// NaN spreads through arithmetic and compares false with everything, so one bad setting could
// reach each price shown. Price must stay finite, and a NaN minimum must not mark a stock of 3 as
// low.
TEST(Price, BadSettingsGiveNoNaN) {
  Config cfg;
  cfg.margen = NAN;
  cfg.redondeo = INFINITY;
  Row p{{"costo", "100"}};
  double v = price(cfg, p);
  EXPECT_TRUE(std::isfinite(v));
  cfg.redondeo = NAN;
  EXPECT_TRUE(std::isfinite(price(cfg, p)));
  cfg.stock_min = NAN;
  Agg a;
  EXPECT_EQ(estado(cfg, a, Row{{"stock_inicial", "3"}}), "OK");
}

// Selling at cost already counts as a loss, so a price of 100 over a cost of 100 is true and
// 100.01 is false. The price is the one price() gives: with a margin of 0 it equals the cost, with
// the general 40 it is 140.
TEST(APerdida, Cases) {
  Config cfg;
  cfg.margen = 40;
  cfg.redondeo = 1;
  EXPECT_FALSE(aPerdida(cfg, Row{}));  // no cost
  EXPECT_TRUE(aPerdida(cfg, Row{{"costo", "100"}, {"precio_manual", "100"}}));
  EXPECT_TRUE(aPerdida(cfg, Row{{"costo", "100"}, {"precio_manual", "90"}}));
  EXPECT_FALSE(aPerdida(cfg, Row{{"costo", "100"}, {"precio_manual", "100.01"}}));
  EXPECT_TRUE(aPerdida(cfg, Row{{"costo", "100"}, {"margen", "0"}}));
  EXPECT_FALSE(aPerdida(cfg, Row{{"costo", "100"}}));
}

// Only products sold by the unit must have whole amounts; a row with no unidad counts as one. The
// check allows a tiny rounding error, as 3.0000000001 shows, and accepts negatives. A null product
// or a NaN amount gives no error here. The message writes the number with a decimal comma.
TEST(EnteroMsg, Table) {
  Row unidad{{"nombre", "Yerba"}};
  Row kilo{{"nombre", "Queso"}, {"unidad", " kilo "}};
  Row serv{{"nombre", "Envío"}, {"tipo", "servicio"}};
  EXPECT_EQ(enteroMsg(&unidad, "la cantidad", 2.5).message(),
            "\"Yerba\" se vende por unidad: la cantidad tiene que ser un número entero "
            "(escribiste 2,5).");
  EXPECT_EQ(enteroMsg(&unidad, "el stock inicial", -0.5).message(),
            "\"Yerba\" se vende por unidad: el stock inicial tiene que ser un número entero "
            "(escribiste -0,5).");
  EXPECT_OK(enteroMsg(&unidad, "la cantidad", 3));
  EXPECT_OK(enteroMsg(&unidad, "la cantidad", 3.0000000001));
  EXPECT_OK(enteroMsg(&unidad, "la cantidad", -4));
  EXPECT_OK(enteroMsg(&kilo, "la cantidad", 2.5));
  EXPECT_OK(enteroMsg(&serv, "la cantidad", 2.5));
  EXPECT_OK(enteroMsg(nullptr, "la cantidad", 2.5));
  EXPECT_OK(enteroMsg(&unidad, "la cantidad", NAN));
}

// Case and outer blanks are ignored, but the word must match whole: "Kilos" is not "Kilo".
// Whatever is not kilo falls back to units.
TEST(Kinds, UnidadTxtEsKgEsServicio) {
  EXPECT_EQ(unidadTxt(" KILO "), "kilos");
  EXPECT_EQ(unidadTxt("Unidad"), "unidades");
  EXPECT_EQ(unidadTxt(""), "unidades");
  EXPECT_FALSE(esKg(nullptr));
  EXPECT_TRUE(esKg(Row{{"unidad", "Kilo"}}));
  EXPECT_FALSE(esKg(Row{{"unidad", "Kilos"}}));
  EXPECT_TRUE(esServicio(Row{{"tipo", "SERVICIO"}}));
  EXPECT_FALSE(esServicio(Row{{"tipo", "Producto"}}));
}

// The key comes from grupo, then nro, then id, taking the first that is not blank. Leading zeros
// are kept, and the "id:" prefix stops id 57 from colliding with a sale number.
TEST(VentaClave, Table) {
  EXPECT_EQ(ventaClave(Row{{"grupo", " 000123 "}, {"nro", "9"}, {"id", "5"}}), "n:000123");
  EXPECT_EQ(ventaClave(Row{{"grupo", "  "}, {"nro", "000045"}, {"id", "5"}}), "n:000045");
  EXPECT_EQ(ventaClave(Row{{"id", "57"}}), "id:57");
}

TEST(VentasNetas, BothEndsIncluded) {
  Data d;
  auto& v = d.rowsMut("ventas");
  v.push_back({{"fecha", "2024-03-01"}, {"total", "100"}});
  v.push_back({{"fecha", "2024-03-31"}, {"total", "50"}});
  v.push_back({{"fecha", "2024-04-01"}, {"total", "7"}});
  v.push_back({{"fecha", "2024-02-29"}, {"total", "7"}});
  v.push_back({{"fecha", "2024-03-15"}, {"total", "1000"}, {"anulada", "x"}});
  d.rowsMut("devoluciones").push_back({{"fecha", "2024-03-31"}, {"monto", "30"}});
  d.rowsMut("devoluciones").push_back({{"fecha", "2024-03-10"}, {"monto", "30"}, {"anulada", "x"}});
  // 100 + 50 - 30 = 120: the refund is dated on the last day and still counts. vivas() and
  // devVivas() ignore dates, so the 4 includes the sales of February and April.
  EXPECT_DOUBLE_EQ(ventasNetas(d, "2024-03-01", "2024-03-31"), 120);
  EXPECT_EQ(vivas(d).size(), 4u);
  EXPECT_EQ(devVivas(d).size(), 1u);
}

// Turns sales into payment lines: the plain row gives one, group 7 gives its two legs once
// although two rows carry them, the two rows without usable legs give none, and "dividido" stays
// plain. That makes 1 + 2 + 1 = 4.
TEST(PagoLineas, SplitOncePerGroupAndPlainRowsAsThey) {
  Data d;
  const std::string split =
      R"([{"medio":"Efectivo","monto":100.005},{"medio":"Débito","monto":50}])";
  auto& v = d.rowsMut("ventas");
  v.push_back({{"medio", "Efectivo"}, {"total", "10"}, {"id", "1"}});
  v.push_back({{"medio", "Dividido"},
               {"grupo", "7"},
               {"total", "75"},
               {"_split", split},
               {"cliente", "Ana"},
               {"fecha", "2024-03-05"},
               {"usuario", "caja1"},
               {"producto", "X"}});
  v.push_back({{"medio", "Dividido"}, {"grupo", "7"}, {"total", "75"}, {"_split", split}});
  v.push_back({{"medio", "Dividido"}, {"total", "9"}, {"_split", split}});  // no grupo
  v.push_back(
      {{"medio", "Dividido"}, {"grupo", "8"}, {"total", "9"}, {"_split", "roto"}});  // no legs
  v.push_back({{"medio", "dividido"}, {"total", "3"}});  // not the exact text: a plain row
  PagoLineas pl = pagoLineas(vivas(d));
  ASSERT_EQ(pl.filas.size(), 4u);
  // A plain line points at the original row in d, not at a copy, so d must outlive the lines and
  // its sales must stay put.
  EXPECT_EQ(pl.filas[0], &v[0]);
  // A leg is a new row made for the whole group: it takes customer, date and user from the group's
  // first row, but no product, since it pays for all of them.
  const Row& l1 = *pl.filas[1];
  EXPECT_EQ(l1.get("medio"), "Efectivo");
  EXPECT_EQ(l1.get("total"), fstr(100.005));
  EXPECT_EQ(l1.get("cliente"), "Ana");
  EXPECT_EQ(l1.get("fecha"), "2024-03-05");
  EXPECT_EQ(l1.get("usuario"), "caja1");
  EXPECT_FALSE(l1.has("producto"));
  EXPECT_EQ(pl.filas[2]->get("medio"), "Débito");
  EXPECT_EQ(pl.filas[3], &v[5]);

  PagoLineas movido = std::move(pl);  // produced rows keep their addresses
  EXPECT_EQ(movido.filas[2]->get("total"), "50");

  // sumByMedio() keys by exact text, while sumMedioFold() ignores case, accented letters included.
  // The expected value passes through fstr() and num() because the leg's amount was stored as
  // text.
  auto por = sumByMedio(movido.filas);
  EXPECT_DOUBLE_EQ(por["Efectivo"], 10 + num(fstr(100.005)));
  EXPECT_DOUBLE_EQ(por["dividido"], 3);
  EXPECT_DOUBLE_EQ(sumMedioFold(movido.filas, "EFECTIVO"), 10 + num(fstr(100.005)));
  EXPECT_DOUBLE_EQ(sumMedioFold(movido.filas, "Débito"), 50);
  EXPECT_DOUBLE_EQ(sumMedioFold(movido.filas, "débito"), 50);
}

// Refunds are split by leg without needing a grupo: "Efectivo" gets 20 + 30 = 50 and nothing is
// left under "Dividido". Keys keep their case, so "efectivo" is a separate entry.
TEST(DevPorMedio, SplitRefundsByLeg) {
  Row a{{"medio", "Efectivo"}, {"monto", "20"}};
  Row b{{"medio", "Dividido"},
        {"monto", "90"},
        {"_split", R"([{"medio":"Cuenta corriente","monto":60},{"medio":"Efectivo","monto":30}])"}};
  Row c{{"medio", "efectivo"}, {"monto", "1"}};
  auto m = devPorMedio({&a, &b, &c});
  EXPECT_DOUBLE_EQ(m["Efectivo"], 50);
  EXPECT_DOUBLE_EQ(m["Cuenta corriente"], 60);
  EXPECT_DOUBLE_EQ(m["efectivo"], 1);
  EXPECT_FALSE(m.count("Dividido"));
}

// A negative opening stock is accepted only when the stored row with that id already holds the
// same value: -3 may be saved again, but not changed to -4, nor typed into a new row. Opening
// balances of customers and suppliers may be negative freely.
TEST(NegativoPermitido, Table) {
  Data d;
  d.rowsMut("productos").push_back({{"id", "10"}, {"stock_inicial", "-3"}});
  d.rowsMut("productos").push_back({{"id", "11"}, {"stock_inicial", "0"}});
  d.rowsMut("variantes").push_back({{"id", "20"}, {"stock_inicial", "-1"}});
  Row tipeado{{"stock_inicial", "-3"}};
  EXPECT_TRUE(negativoPermitido(d, "productos", "stock_inicial", tipeado, "10"));
  EXPECT_FALSE(negativoPermitido(d, "productos", "stock_inicial", tipeado, "11"));
  EXPECT_FALSE(negativoPermitido(d, "productos", "stock_inicial", tipeado, ""));
  EXPECT_FALSE(negativoPermitido(d, "productos", "stock_inicial", tipeado, "99"));
  EXPECT_FALSE(
      negativoPermitido(d, "productos", "stock_inicial", Row{{"stock_inicial", "-4"}}, "10"));
  EXPECT_TRUE(
      negativoPermitido(d, "variantes", "stock_inicial", Row{{"stock_inicial", "-1"}}, "20"));
  EXPECT_FALSE(negativoPermitido(d, "clientes", "stock_inicial", tipeado, "10"));
  EXPECT_TRUE(
      negativoPermitido(d, "clientes", "saldo_inicial", Row{{"saldo_inicial", "-900"}}, ""));
  EXPECT_TRUE(negativoPermitido(d, "proveedores", "saldo_inicial", Row{}, "1"));
  EXPECT_FALSE(negativoPermitido(d, "productos", "costo", Row{{"costo", "-1"}}, "10"));
}

// An opening value is locked once its row belongs to a closed year or another table refers to it,
// a quote included. References ignore case, and a variant needs its own: the quote for "m" locks M
// and leaves L free.
TEST(InicialBloqueado, ClosedYearOrInUse) {
  Data d;
  d.rowsMut("productos").push_back({{"id", "1"}, {"nombre", "Yerba"}});
  d.rowsMut("productos").push_back({{"id", "2"}, {"nombre", "Azúcar"}});
  d.rowsMut("variantes").push_back({{"id", "3"}, {"producto", "Remera"}, {"valor1", "M"}});
  d.rowsMut("variantes").push_back({{"id", "4"}, {"producto", "Remera"}, {"valor1", "L"}});
  d.rowsMut("ventas").push_back({{"producto", "yerba"}, {"anulada", "x"}});
  d.rowsMut("presupuestos").push_back({{"producto", "Remera"}, {"variante", "m"}});
  const auto& p = d.rows("productos");
  const auto& v = d.rows("variantes");
  EXPECT_FALSE(inicialBloqueado(d, "productos", nullptr));
  Row nueva{{"nombre", "Yerba"}};
  EXPECT_FALSE(inicialBloqueado(d, "productos", &nueva));  // a new row has no id
  EXPECT_TRUE(inicialBloqueado(d, "productos", &p[0]));    // a voided sale still uses it
  EXPECT_FALSE(inicialBloqueado(d, "productos", &p[1]));
  Row cerrado{{"id", "2"}, {"nombre", "Azúcar"}, {"_cierre", "2023"}};
  EXPECT_TRUE(inicialBloqueado(d, "productos", &cerrado));
  EXPECT_TRUE(inicialBloqueado(d, "variantes", &v[0]));
  EXPECT_FALSE(inicialBloqueado(d, "variantes", &v[1]));
}

// Products and variants share one set of codes, compared without case or outer blanks. The last
// argument is the id of the row being saved, which is skipped so that it does not clash with
// itself; an empty id skips none.
TEST(CodigoUsado, SharedSpaceIgnoringCase) {
  Data d;
  d.rowsMut("productos").push_back({{"id", "1"}, {"codigo", " P-1 "}});
  d.rowsMut("variantes").push_back({{"id", "2"}, {"codigo", "ab-1"}});
  EXPECT_TRUE(codigoUsado(d, "AB-1", "1"));
  EXPECT_FALSE(codigoUsado(d, "AB-1", "2"));  // the row that asks
  EXPECT_TRUE(codigoUsado(d, " p-1", ""));
  EXPECT_FALSE(codigoUsado(d, "P-1", "1"));
  EXPECT_FALSE(codigoUsado(d, "zz", ""));
}

}  // namespace
}  // namespace tarvelo
