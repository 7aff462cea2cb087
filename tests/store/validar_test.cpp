/*
 * Runs the row checks of a shop on hand-made rows and compares exact messages, rewritten fields
 * and warnings. The ValidateAgg tests go through conFechas, which pins the clock, builds a fresh
 * shop, validates a single row and hands back the verdict with copies of the data from before and
 * after. The other tests call validarFila or its helpers directly: kilo fields, bags of loose
 * products, discount limits and the resolution of typed variants. Validation rewrites the row it
 * is given, so several tests look at the row as well as at the status.
 */
#include "store/validar.h"

#include <gtest/gtest.h>

#include "store/bolsas.h"
#include "store/descuentos.h"
#include "store/variantes_validar.h"
#include "tests/status_asserts.h"
#include "tests/store/validar_fixture.h"

namespace tarvelo::prueba {
namespace {

// Outcome of one validation: the verdict, the row as validation left it, and the shop data on both
// sides of the call. Comparing antes with despues shows whether validating changed the shop.
struct Pasada {
  Validacion v;
  Row fila;
  Data antes, despues;
};

// validateAgg over the shop, today pinned.
Pasada conFechas(std::string_view tabla, Row r, std::string_view id, bool keep,
                 std::string_view rol, std::function<void(Data&)> prep = nullptr) {
  // Stays pinned until the function returns, so the fixture's yesterday, today and tomorrow hold
  // whatever day the test runs.
  platform::ScopedClock reloj(mediodiaHoy());
  Store s;
  s.D = tienda();
  // Must come before the antes snapshot; otherwise the edits made by prep would look like changes
  // made by validation.
  if (prep) prep(s.D);
  Pasada p;
  p.antes = s.D;
  // One flag drives both keepPrecios and sinBloqueo. fechas is left at its default, under which
  // the date rules run.
  p.v = validarFila(s.D, *findTable(tabla), r,
                    {.id = id, .rol = rol, .keepPrecios = keep, .sinBloqueo = keep});
  // Moved after validarFila has rewritten it, so p.fila holds the corrected fields and not the
  // typed ones.
  p.fila = std::move(r);
  p.despues = s.D;
  return p;
}

TEST(ValidateAgg, DateRulesRunFirst) {
  // A seller may not backdate, and that answer comes before the missing product.
  Pasada p = conFechas("ventas", Row{{"fecha", kAyer}, {"medio", "Efectivo"}, {"cantidad", "1"}},
                       "", false, "vendedor");
  EXPECT_EQ(p.v.estado.message(),
            "Solo la administradora puede cargar esto con fecha de otro día.");
  EXPECT_EQ(p.v.estado.code(), Status::Code::kDenied);  // the date rule's kind passes through
  EXPECT_TRUE(p.v.avisos.empty());
  EXPECT_TRUE(p.antes == p.despues);

  // The administrator needs a reason for an earlier day.
  p = conFechas("compras",
                Row{{"fecha", kAyer},
                    {"proveedor", "Distri"},
                    {"producto", "Lapicera"},
                    {"cantidad", "1"},
                    {"costo_unit", "5"},
                    {"medio", "Efectivo"}},
                "", false, "admin");
  EXPECT_EQ(p.v.estado.message(),
            "La fecha es de un día anterior: escribí por qué va con otra fecha (por ejemplo, \"me "
            "olvidé de cargarlo ayer\").");

  // A sale dated tomorrow by the administrator passes; its reason is emptied.
  p = conFechas("ventas",
                Row{{"fecha", kManana},
                    {"motivo_fecha", "porque sí"},
                    {"producto", "Lapicera"},
                    {"cantidad", "1"},
                    {"medio", "Efectivo"}},
                "", false, "admin");
  EXPECT_EQ(p.v.estado.message(), "");
  EXPECT_EQ(p.fila.get("motivo_fecha"), "");

  // A payment in a closed year passes the date rules and meets the closed-year step.
  p = conFechas("pagos",
                Row{{"fecha", "2024-06-01"},
                    {"motivo_fecha", "viejo"},
                    {"proveedor", "Distri"},
                    {"medio", "Efectivo"},
                    {"monto", "5"}},
                "", false, "admin",
                [](Data& d) { d.Cierres.push_back(cierre(2024, "2024-12-31")); });
  // The reason "viejo" is what gets this row past the date rules; without one it would stop at the
  // request for a reason, like the purchase above.
  EXPECT_EQ(p.v.estado.message(),
            "El año 2024 ya está cerrado: no se pueden cargar movimientos con fecha de ese año ni "
            "de antes. Revisá la fecha.");
}

// The same sale runs twice, 3 units of a product with 2 left. Without the flag the block refuses
// it; with the flag it passes with a single warning and the typed price of 70 survives.
TEST(ValidateAgg, KeepFlagAlsoLiftsTheStockBlock) {
  auto bloquear = [](Data& d) { d.Config.bloquear_sin_stock = true; };
  // conFechas takes the row by value, so the second run starts from the typed fields and not from
  // what the first run rewrote.
  Row r{{"fecha", kHoy},
        {"producto", "Cuaderno"},
        {"cantidad", "3"},
        {"medio", "Efectivo"},
        {"precio_unit", "70"}};
  Pasada sin = conFechas("ventas", r, "", false, "admin", bloquear);
  EXPECT_EQ(sin.v.estado.message(),
            "No hay stock suficiente de \"Cuaderno\": quedan 2 y querés vender 3. Cargá la compra "
            "o hacé un ajuste de stock.");
  Pasada con = conFechas("ventas", r, "", true, "admin", bloquear);
  EXPECT_EQ(con.v.estado.message(), "");
  ASSERT_EQ(con.v.avisos.size(), 1u);
  EXPECT_EQ(con.fila.get("precio_unit"), "70");
}

TEST(ValidateAgg, WarningsOfTheAdjustmentAndOfTheRulesAddUp) {
  // A shrinkage turned surplus warns once; the sobra type itself adds no stock warning.
  Pasada p = conFechas("ajustes",
                       Row{{"fecha", kHoy},
                           {"producto", "Goma"},
                           {"tipo", "Merma (cargo lo que quedó)"},
                           {"real", "4"},
                           {"concepto", "Error de pesaje"}},
                       "", false, "admin");
  EXPECT_EQ(p.v.estado.message(), "");
  // The system held 2 and 4 were counted, so the surplus is 4 - 2 = 2. Comparing the whole vector
  // also fails the test if a second warning slips in.
  EXPECT_EQ(p.v.avisos,
            std::vector<std::string>{"Quedó más de lo que decía el sistema (decía 2 y hay 4): se "
                                     "cargó como sobrante de 2."});
}

// Fields are normalised in place, one after another, up to the first that fails. cliente and medio
// come before monto and are already rewritten; monto itself is stored normalised although it is
// refused. A caller gets back a partly normalised row after a refusal.
TEST(ValidarFila, RefusalKeepsTheRowsRewrittenFields) {
  platform::ScopedClock reloj(mediodiaHoy());
  Store s;
  s.D = tienda();
  Row r{{"fecha", kHoy},    {"cliente", " Juan "}, {"medio", " efectivo "},
        {"monto", "1.500"}, {"nota", "  ok  "},    {"_rev", "3"}};
  // The dot separates thousands: "-1.500" is read as -1500, not as minus one and a half.
  r.set("monto", "-1.500");
  // With fechas off the date rules are skipped, so the amount is what decides the result.
  Validacion v = validarFila(s.D, *findTable("cobros"), r, {.rol = "admin", .fechas = false});
  EXPECT_EQ(v.estado.message(), "Monto ($) no puede ser negativo.");
  EXPECT_EQ(r.get("cliente"), "Juan");
  EXPECT_EQ(r.get("medio"), "Efectivo");
  EXPECT_EQ(r.get("monto"), "-1500");
  EXPECT_EQ(r.get("_rev"), "3");       // bookkeeping keys are not touched
  EXPECT_EQ(r.get("nota"), "  ok  ");  // fields after the failing one are not reached
}

// contenido_kg is in kilos whatever the row says. The two stock fields follow the unit in the
// product's own row, ignoring case and outer blanks. Quantities of sales, purchases and
// adjustments follow the unit of the product they name, and an unknown product counts as not kilo.
// Returns and quotes give false even for a product that gives true in a sale.
TEST(CampoKg, ByTableFieldAndProduct) {
  Data d = tienda();
  struct Caso {
    const char* tabla;
    const char* campo;
    Row fila;
    bool kg;
  } casos[] = {
      {"productos", "contenido_kg", Row{}, true},
      {"productos", "stock_inicial", Row{{"unidad", " kilo "}}, true},
      {"productos", "stock_minimo", Row{{"unidad", "Kilo"}}, true},
      {"productos", "stock_inicial", Row{{"unidad", "Unidad"}}, false},
      {"productos", "costo", Row{{"unidad", "Kilo"}}, false},
      {"ventas", "cantidad", Row{{"producto", "maní"}}, true},
      {"compras", "cantidad", Row{{"producto", "Almendras"}}, true},
      {"ajustes", "real", Row{{"producto", "Maní"}}, true},
      {"ajustes", "cantidad", Row{{"producto", "Lapicera"}}, false},
      {"ventas", "cantidad", Row{{"producto", "Desconocido"}}, false},
      {"ventas", "descuento", Row{{"producto", "Maní"}}, false},
      {"devoluciones", "cantidad", Row{{"producto", "Maní"}}, false},
      {"presupuestos", "cantidad", Row{{"producto", "Maní"}}, false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(campoKg(d, c.tabla, c.campo, c.fila), c.kg) << c.tabla << "." << c.campo;
}

TEST(Bolsas, BolsasDeListsRealBagsInNameOrder) {
  Data d = tienda();
  auto& p = d.rowsMut("productos");
  p.push_back(Row{{"id", "90"},
                  {"nombre", "bolsa almendras 5kg"},
                  {"alimenta", " ALMENDRAS "},
                  {"contenido_kg", "5"}});
  // Names the right product but holds 0 kg, so it is not a bag and must be missing from the
  // result.
  p.push_back(Row{{"id", "91"},
                  {"nombre", "Caja almendras"},
                  {"alimenta", "Almendras"},
                  {"contenido_kg", "0"}});
  auto bolsas = bolsasDe(d, "almendras");
  ASSERT_EQ(bolsas.size(), 2u);
  // The order is that of the names as text, not of the weights: "10kg" sorts before "5kg" because
  // 1 comes before 5.
  EXPECT_EQ(bolsas[0]->get("nombre"), "Bolsa almendras 10kg");
  EXPECT_EQ(bolsas[1]->get("nombre"), "bolsa almendras 5kg");
  EXPECT_TRUE(bolsasDe(d, "Nueces").empty());
}

// The flag adds the unit; decimals use a comma and the sign is kept.
TEST(Bolsas, QtyU) {
  EXPECT_EQ(qtyU(1.25, true), "1,25 kg");
  EXPECT_EQ(qtyU(2, false), "2");
  EXPECT_EQ(qtyU(-0.5, true), "-0,5 kg");
}

TEST(Bolsas, ANewLooseProductIsNotAskedAboutBags) {
  Data d = tienda();
  Row almendras{{"nombre", "Almendras"}, {"unidad", "Unidad"}};
  // The empty third argument stands for a product not stored yet. The same row with "7" is
  // refused, so the answer depends on that argument and not on the row.
  EXPECT_OK(validarSuelto(d, almendras, ""));
  EXPECT_NE(validarSuelto(d, almendras, "7").message(), "");
}

TEST(Descuentos, ClienteYTopeDelRol) {
  Data d = tienda();
  d.rowsMut("clientes").push_back(Row{{"id", "32"}, {"nombre", "Mayor"}, {"descuento", "15"}});
  d.rowsMut("clientes").push_back(Row{{"id", "33"}, {"nombre", "Raro"}, {"descuento", "150"}});
  EXPECT_EQ(descuentoCliente(d, " juan "), 10);
  // 150 is outside the valid range and counts as no discount; it is not cut down to 100.
  EXPECT_EQ(descuentoCliente(d, "Raro"), 0);
  EXPECT_EQ(descuentoCliente(d, ""), 0);
  EXPECT_EQ(descuentoCliente(d, "Nadie"), 0);

  const std::string tope10 =
      "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un administrador "
      "o gerente.";
  // A seller may reach 10, or give exactly the discount stored for the client. So 15 passes for
  // "Mayor", while 14, though smaller, is refused: it is above 10 and is not the client's own
  // figure. Blank text means no discount, and the comma in "10,5" is a decimal one.
  struct Caso {
    const char* rol;
    const char* cliente;
    const char* texto;
    std::string msg;
  } casos[] = {
      {"vendedor", "", "10", ""},
      {"vendedor", "", "10,5", tope10},
      {"vendedor", "Mayor", "15", ""},
      {"vendedor", "Mayor", "14", tope10},
      {"cajero", "", "11", tope10},
      {"gerente", "", "99", ""},
      {"admin", "", "150", ""},
      {"vendedor", "", "  ", ""},
      {"vendedor", "", "mucho", "Descuento %: \"mucho\" no es un número."},
      {"vendedor", "", "-1", "El descuento no puede ser negativo."},
  };
  for (const auto& c : casos)
    EXPECT_EQ(controlDescuento(d, c.rol, c.cliente, c.texto).message(), c.msg)
        << c.rol << " " << c.texto;

  // A role missing from the map or given a negative limit ends up at 100, which means no effective
  // limit.
  d.Config.desc_max = {{"vendedor", 5}, {"deposito", 100}, {"contador", -1}};
  EXPECT_EQ(topeDescuento(d.Config, "vendedor"), 5);
  EXPECT_EQ(topeDescuento(d.Config, "cajero"), 100);  // a map naming only some roles
  EXPECT_EQ(topeDescuento(d.Config, "deposito"), 100);
  EXPECT_EQ(topeDescuento(d.Config, "contador"), 100);
  EXPECT_EQ(controlDescuento(d, "vendedor", "", "6").message(),
            "Tu usuario puede hacer hasta 5% de descuento. Para uno mayor, pedíselo a un "
            "administrador o gerente.");
}

// Matching ignores case and outer blanks, and a hit rewrites the row with the stored spelling. A
// variant typed in its own field wins over one found in the product text: "Remera · M" with L
// gives L. If the product is known but the variant is not, the product is still rewritten before
// the refusal. An unknown product passes unchanged, and an empty variant on a product without
// variants loses its key.
TEST(ResolverVariante, HowTypedTextsFindProductAndVariant) {
  Data d = tienda();
  // A name that starts with the separator has nothing before it to split off, so it must be found
  // whole.
  d.rowsMut("productos").push_back(Row{{"id", "16"}, {"nombre", "·Raro"}, {"costo", "1"}});
  struct Caso {
    Row fila;
    std::string msg, producto, variante;  // variante "∅": no key
  } casos[] = {
      {Row{{"producto", " REMERA "}, {"variante", " l "}}, "", "Remera", "L"},
      {Row{{"producto", "Remera·M"}}, "", "Remera", "M"},
      {Row{{"producto", "Remera · M"}, {"variante", "L"}}, "", "Remera", "L"},
      {Row{{"producto", "Remera · XL"}},
       "\"Remera\" no tiene la variante \"XL\". Cargala primero en Productos → Variantes y fotos.",
       "Remera", kAusente},
      {Row{{"producto", "REM-M"}, {"variante", "L"}}, "", "Remera", "L"},
      {Row{{"producto", "·Raro"}}, "", "·Raro", kAusente},
      {Row{{"producto", "Nada · M"}, {"variante", "M"}}, "", "Nada · M", "M"},
      {Row{{"producto", "Lapicera"}, {"variante", ""}}, "", "Lapicera", kAusente},
  };
  for (auto& c : casos) {
    // Works on a copy because c.fila still supplies the typed product for the failure messages.
    Row r = c.fila;
    Status no = resolverVariante(d, r);
    EXPECT_EQ(no.message(), c.msg) << c.fila.get("producto");
    EXPECT_EQ(no.ok(), c.msg.empty()) << c.fila.get("producto");
    EXPECT_EQ(r.get("producto"), c.producto);
    // A missing key and an empty value are different results here, so absence is checked with has
    // and not with get.
    if (c.variante == kAusente)
      EXPECT_FALSE(r.has("variante")) << c.fila.get("producto");
    else
      EXPECT_EQ(r.get("variante"), c.variante) << c.fila.get("producto");
  }
}

}  // namespace
}  // namespace tarvelo::prueba
