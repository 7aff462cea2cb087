// The checkout, from the posted form to the answer: every refusal in the order
// the checks run, with its exact text and the document left as it was; what a
// recorded sale writes (rows, number, legs, token, VAT, dates, change log);
// the repeat of a token; a failed save undone; two posts of one cart at once.
#include "sales/checkout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>

#include "store/json_reader.h"
#include "store/pagos.h"
#include "tests/carpeta_temporal.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

// Adds nothing to the base and exists to give these tests their own name. gtest builds a new
// fixture for each test, so the sale counter starts at 41 and the new ids at 101 wherever a test
// begins.
class Cobro : public TiendaVentas {};

// One unit at today's price, a line that passes the checks by itself. A case built on it fails or
// succeeds because of what the case changes, and its total is 1500 before any discount.
const Linea kYerba{.n = "Yerba", .p = 1500};

// The Location's path and its query without ok, err and warn.
std::string direccion(const Respuesta& w) {
  // For example, "/venta?c=101&hecho=t&ok=x" becomes "/venta?c=101&hecho=t". The tests compare the
  // messages separately, decoded, so here they would be in the way.
  std::string loc = w.get("Location");
  auto q = loc.find('?');
  if (q == std::string::npos) return loc;
  // The separator is written in front of a pair that is kept, not after the path. When every pair
  // is dropped, as in "/venta?err=x", the result is a bare "/venta" without a question mark.
  std::string out = loc.substr(0, q), sep = "?";
  size_t i = q + 1;
  // The bound includes the size itself, where substr still gives an empty string instead of
  // throwing. After the last pair fin is the size, so i becomes one more than that and the loop
  // ends.
  while (i <= loc.size()) {
    size_t fin = loc.find('&', i);
    if (fin == std::string::npos) fin = loc.size();
    std::string par = loc.substr(i, fin - i);
    // The equals sign is part of the comparison, so another key that merely begins with the same
    // letters is kept.
    if (!par.starts_with("ok=") && !par.starts_with("err=") && !par.starts_with("warn=")) {
      out += sep + par;
      sep = "&";
    }
    i = fin + 1;
  }
  return out;
}

// The cases run one after another on the same document. That works because a refusal must change
// nothing, and because the loop puts back the settings that a case's preparation touched.
TEST_F(Cobro, RefusalsInOrderLeaveTheDocumentAsItWas) {
  // The defaults describe a cashier's good sale of one Yerba, and a case names just the fields in
  // which it differs from that. A new case should break one rule, or two when it is meant to show
  // which of them is checked first.
  struct Caso {
    const char* nombre;
    std::string rol = "cajero";
    std::vector<Linea> lineas = {kYerba};
    CamposV form = {};
    // Changes the shop before the post, for rules that depend on its settings. It runs before the
    // document is copied, so its own change does not count against the refusal.
    std::function<void(Data&)> preparar = nullptr;
    // The page the answer leads back to. It is the sale page except for the role that may not
    // sell, which is sent to "/".
    std::string ruta = "/venta";
    // Compared in full, with its amounts and quantities, so a change of wording or number format
    // shows up here.
    std::string err;
    bool creaCliente = false;  // a customer was created and removed again: Seq moved
  };
  const std::string yaNoExiste =
      "El presupuesto 0007 ya no existe. Tocá Vaciar y armá la venta de nuevo.";
  // Shared by three cases. The method's name is compared with its blanks, so " Efectivo" is
  // refused, while upper and lower case do not matter, as the test of the legs shows.
  const std::string sinMedio = "Elegí un medio de pago válido para cada parte del cobro.";
  const std::string negativos = "Los montos del cobro no pueden ser negativos.";
  // One text serves both a day still to come, 2025-06-16, and a day that no calendar has,
  // 2025-02-30.
  const std::string fechaMala = "La fecha de la venta no es válida: no puede ser posterior a hoy.";
  const std::string cantidad = "La cantidad tiene que ser mayor a 0.";
  // Some cases break two rules to fix the order: an unknown quote wins over a bad method, and the
  // missing customer of a current account over an outdated price. In the stock cases the lines of
  // one product add up, even with others between them: of 10 Yerba the first line takes 6, so the
  // second finds 4. Remera M and m share one stock of 3, of which 2 are taken and 1 is left.
  const Caso casos[] = {
      {.nombre = "a role that may not sell",
       .rol = "deposito",
       .ruta = "/",
       .err = "No tenés permiso para cargar ventas."},
      {.nombre = "no items", .form = {{"items", ""}}, .err = "La venta está vacía."},
      {.nombre = "an empty cart", .form = {{"items", "[]"}}, .err = "La venta está vacía."},
      {.nombre = "items not a list", .form = {{"items", "{}"}}, .err = "La venta está vacía."},
      {.nombre = "a quantity as text",
       .form = {{"items", R"([{"n":"Yerba","q":"1","p":1500}])"}},
       .err = "La venta está vacía."},
      {.nombre = "a quantity beyond any number",
       .form = {{"items", R"([{"n":"Yerba","q":1e999,"p":1500}])"}},
       .err = "La venta está vacía."},
      {.nombre = "legs unreadable",
       .form = {{"pagos", "[{"}},
       .err = "Los medios de pago no son válidos."},
      {.nombre = "no legs", .form = {{"pagos", "[]"}}, .err = "Los medios de pago no son válidos."},
      {.nombre = "an amount beyond any number",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":-1e999}])"}},
       .err = "Los medios de pago no son válidos."},
      {.nombre = "a quote that is not stored", .form = {{"presu", " 0007 "}}, .err = yaNoExiste},
      {.nombre = "a quote before a bad leg",
       .form = {{"presu", "0007"}, {"pagos", R"([{"medio":"Bitcoin","monto":0}])"}},
       .err = yaNoExiste},
      {.nombre = "a method not offered",
       .form = {{"pagos", R"([{"medio":"Bitcoin","monto":0}])"}},
       .err = sinMedio},
      {.nombre = "a method with blanks around it",
       .form = {{"pagos", R"([{"medio":" Efectivo","monto":0}])"}},
       .err = sinMedio},
      {.nombre = "without pagos, a form method not offered",
       .form = {{"pagos", ""}, {"medio", "Bitcoin"}},
       .err = sinMedio},
      {.nombre = "a negative amount",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":-5}])"}},
       .err = negativos},
      {.nombre = "negative cash handed over",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":0,"paga_con":-1}])"}},
       .err = negativos},
      {.nombre = "a split leg of 0",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":1500},{"medio":"Tarjeta","monto":0}])"}},
       .err = "Cada parte del pago dividido tiene que tener un monto mayor a 0 (si sobra una, "
              "quitala)."},
      {.nombre = "the current account without a customer, before the prices",
       .lineas = {{.n = "Yerba", .p = 1400}},
       .form = {{"pagos", R"([{"medio":"cuenta corriente","monto":0}])"}},
       .err = "Para vender en cuenta corriente tenés que elegir el cliente."},
      {.nombre = "a vendedor above the cap",
       .rol = "vendedor",
       .form = {{"descuento", "15"}},
       .err = "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
              "administrador o gerente."},
      {.nombre = "a vendedor's cap against another customer's discount",
       .rol = "vendedor",
       .form = {{"descuento", "15"}, {"cliente", "Bar Central"}},
       .err = "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
              "administrador o gerente."},
      {.nombre = "a discount that is not a number",
       .form = {{"descuento", "diez"}},
       .err = "Descuento %: \"diez\" no es un número."},
      {.nombre = "a price that rose while the cart was built",
       .lineas = {{.n = "yerba", .p = 1400}, {.n = "Remera", .p = 2900, .vl = "M"}},
       .err = "Mientras armabas la venta cambió el precio de \"Yerba\" (antes $ 1.400, ahora $ "
              "1.500), \"Remera\" (antes $ 2.900, ahora $ 3.000). Elegí con qué precio cobrar y "
              "volvé a tocar Cobrar."},
      {.nombre = "a gerente's typed price is no price change, a cashier's is",
       .lineas = {{.n = "Yerba", .p = 1200, .p0 = 1400}},
       .err = "Mientras armabas la venta cambió el precio de \"Yerba\" (antes $ 1.400, ahora $ "
              "1.500). Elegí con qué precio cobrar y volvé a tocar Cobrar."},
      {.nombre = "a new customer without the right to create one",
       .form = {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}},
       .err = "No tenés un cliente «Don Pepe» y tu usuario no puede crear clientes. Elegí uno de "
              "la lista o pedile a un administrador que lo cargue: lo que cargaste sigue ahí."},
      {.nombre = "a new customer not agreed to",
       .rol = "vendedor",
       .form = {{"cliente", "Don Pepe"}},
       .err = "El cliente \"Don Pepe\" no existe. Cargalo primero en Clientes."},
      {.nombre = "an administrator's date of tomorrow",
       .rol = "admin",
       .form = {{"fecha", "2025-06-16"}},
       .err = fechaMala},
      {.nombre = "an administrator's date that does not exist",
       .rol = "admin",
       .form = {{"fecha", "2025-02-30"}},
       .err = fechaMala},
      {.nombre = "an administrator's earlier day without a reason",
       .rol = "admin",
       .form = {{"fecha", "2025-06-14"}},
       .err = "La fecha es de un día anterior: escribí por qué va con otra fecha (por ejemplo, "
              "\"me olvidé de cargarlo ayer\")."},
      {.nombre = "a created customer taken back by a later refusal",
       .rol = "admin",
       .form = {{"fecha", "2025-06-16"}, {"cliente", "Don Pepe"}, {"crear_cliente", "1"}},
       .err = fechaMala,
       .creaCliente = true},
      {.nombre = "a quantity of 0", .lineas = {{.n = "Yerba", .q = 0, .p = 1500}}, .err = cantidad},
      {.nombre = "a negative quantity after a good line",
       .lineas = {kYerba, {.n = "Café", .q = -1, .p = 99.99}},
       .err = cantidad},
      {.nombre = "half a unit",
       .lineas = {{.n = "Yerba", .q = 2.5, .p = 1500}},
       .err = "\"Yerba\" se vende por unidad: la cantidad tiene que ser un número entero "
              "(escribiste 2,5)."},
      {.nombre = "a product that is not stored",
       .lineas = {{.n = "Mate", .p = 10}},
       .err = "El producto \"Mate\" no existe. Cargalo primero en Productos."},
      {.nombre = "two lines of one product beyond its stock",
       .lineas = {{.n = "Yerba", .q = 6, .p = 1500}, {.n = "yerba", .q = 6, .p = 1500}},
       .preparar = [](Data& d) { d.Config.bloquear_sin_stock = true; },
       .err = "No hay stock suficiente de \"Yerba\": quedan 4 y querés vender 6. Cargá la compra o "
              "hacé un ajuste de stock."},
      {.nombre = "two lines of one product apart beyond its stock",
       .lineas = {{.n = "Yerba", .q = 6, .p = 1500},
                  {.n = "Café", .q = 1, .p = 99.99},
                  {.n = "Remera", .q = 1, .p = 3000, .vl = "M"},
                  {.n = "Yerba", .q = 6, .p = 1500}},
       .preparar = [](Data& d) { d.Config.bloquear_sin_stock = true; },
       .err = "No hay stock suficiente de \"Yerba\": quedan 4 y querés vender 6. Cargá la compra o "
              "hacé un ajuste de stock."},
      {.nombre = "a variant's lines beyond its own stock",
       .lineas = {{.n = "Remera", .q = 2, .p = 3000, .vl = "M"},
                  {.n = "Remera", .q = 2, .p = 3000, .vl = "m"}},
       .preparar = [](Data& d) { d.Config.bloquear_sin_stock = true; },
       .err = "No hay stock suficiente de \"Remera · M\": quedan 1 y querés vender 2. Cargá la "
              "compra o hacé un ajuste de stock."},
      {.nombre = "kilos short with a bag to open",
       .lineas = {{.n = "Maní", .q = 6, .p = 6000}},
       .preparar = [](Data& d) { d.Config.bloquear_sin_stock = true; },
       .err = "No hay stock suficiente de \"Maní\": quedan 5 kg y querés vender 6 kg. Para "
              "completar esta venta tenés que abrir una bolsa."},
      {.nombre = "one leg a cent and more off the total",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":1500.02}])"}},
       .err = "La suma de los pagos ($ 1.500,02) no coincide con el total de la venta ($ 1.500)."},
      {.nombre = "split legs short of the total",
       .form = {{"pagos",
                 R"([{"medio":"Efectivo","monto":1000},{"medio":"Tarjeta","monto":400}])"}},
       .err = "La suma de los pagos ($ 1.400) no coincide con el total de la venta ($ 1.500)."},
      {.nombre = "cash handed over short of its leg",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":1500,"paga_con":1489}])"}},
       .err = "Pagó con $ 1.489, pero esa parte del cobro es de $ 1.500: no puede pagar con "
              "menos."},
      // No payment hands over more than the leg and 100 of the largest banknote.
      {.nombre = "a barcode scanned into the cash handed over",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":1500,"paga_con":7790001234567}])"}},
       .err = "Pagó con $ 7.790.001.234.567 para cobrar $ 1.500: son más de $ 2.000.000 de "
              "vuelto, y nadie paga así. Revisá «Paga con» (puede que se haya escaneado un "
              "código ahí)."},
      {.nombre = "a lone leg without its amount, a cent past the bound",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":0,"paga_con":2001500.01}])"}},
       .err = "Pagó con $ 2.001.500,01 para cobrar $ 1.500: son más de $ 2.000.000 de vuelto, y "
              "nadie paga así. Revisá «Paga con» (puede que se haya escaneado un código ahí)."},
      {.nombre = "the split cash leg against its own amount, with the shop's banknotes",
       .form = {{"pagos", R"([{"medio":"Efectivo","monto":1000,"paga_con":101000.5},)"
                          R"({"medio":"Tarjeta","monto":500}])"}},
       .preparar =
           [](Data& d) {
             // The bound follows the largest note of the shop's own list: 100 x 1000 is 100.000 of
             // change, so a leg of 1000 allows 101.000 and the 101.000,50 handed over is past it.
             // With the list empty the bound is 2.000.000, as in the two cases before.
             d.Config.billetes = {500, 1000};
           },
       .err = "Pagó con $ 101.000,50 para cobrar $ 1.000: son más de $ 100.000 de vuelto, y "
              "nadie paga así. Revisá «Paga con» (puede que se haya escaneado un código ahí)."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.preparar) c.preparar(m.s.D);
    // A full copy, so that the comparison after the post covers the whole document and not just
    // the sales.
    const Data antes = m.s.D;
    auto w = vender(c.rol, c.lineas, c.form);
    // A refusal is a redirect like a success, and its text travels in the query of the Location
    // header.
    EXPECT_EQ(w->status(), 303);
    // Without a question mark find gives npos, and substr then returns the whole address, so the
    // line works for both forms.
    EXPECT_EQ(w->get("Location").substr(0, w->get("Location").find('?')), c.ruta);
    EXPECT_EQ(err(*w), c.err);
    EXPECT_EQ(ok(*w), "");
    // The token comes back in hecho when a sale stands behind it. A refused cart must not be
    // reported that way.
    EXPECT_EQ(param(*w, "hecho"), "");
    // A second copy, so that the id counter can be levelled for the comparison without touching
    // the document the next case uses.
    Data despues = m.s.D;
    // Taking the customer out again does not give its id back. The counter must have moved, and
    // apart from it the document has to be equal.
    if (c.creaCliente) {
      EXPECT_GT(despues.Seq, antes.Seq) << "the created customer's id stays used";
      despues.Seq = antes.Seq;
    }
    EXPECT_TRUE(despues == antes) << "the refusal changed the document";
    // Both settings are reset whether or not the case changed them. Left on, the stock block or a
    // short list of notes could refuse a later case for the wrong reason.
    m.s.D.Config.bloquear_sin_stock = false;
    m.s.D.Config.billetes.clear();
  }
  // The document is in memory, so an unwanted save would not show in the comparisons above. After
  // all the cases the data file must not even have been created.
  EXPECT_FALSE(std::filesystem::exists(m.dir / "datos.json")) << "a refusal saved";
}

// Every leg rule can fail on a sale of many discounted lines, whose screen
// total (not rounded line by line) drifts from the rows' rounded total.
TEST_F(Cobro, UnroundedScreenTotalOfManyDiscountedLinesIsRefused) {
  // Fifteen separate lines rather than one line of 15 units, because the rounding happens once per
  // line and the drift grows with their number.
  std::vector<Linea> lineas(15, Linea{.n = "Café", .p = 99.99});
  // A row is 99.99 x 0.93 = 92.9907, stored as 92.99, and fifteen of them make 1394.85.
  // Discounting the sum instead gives 1394.8605.
  const double pantalla = 15 * 99.99 * 0.93;  // 1394.8605: 0,0105 above the rows
  // The 7% lies under the cashier's cap, so the post gets as far as the comparison of the payments
  // with the total.
  auto w = vender("cajero", lineas,
                  {{"descuento", "7"},
                   {"pagos", "[{\"medio\":\"Efectivo\",\"monto\":" + fqty(pantalla) + "}]"}});
  EXPECT_EQ(err(*w),
            "La suma de los pagos ($ 1.394,86) no coincide con el total de la venta ($ 1.394,85).");
  // The same cart with each line rounded to the cent before adding up passes.
  w = vender("cajero", lineas,
             {{"descuento", "7"}, {"pagos", R"([{"medio":"Efectivo","monto":1394.85}])"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.394,85.");
  // Equal lines are not merged: the fifteen stay fifteen rows.
  ASSERT_EQ(ventas().size(), 15u);
  EXPECT_EQ(ventas()[0].get("total"), "92.99");
}

TEST_F(Cobro, RecordsOneRowPerLineUnderOneNumber) {
  auto w =
      vender("cajero", {{.n = "yerba", .q = 2, .p = 1500}, {.n = "Remera", .p = 3000, .vl = "M"}},
             {{"tok", "  abcd1234xyz "}});
  ASSERT_EQ(w->status(), 303);
  // The parameter c is the id of the sale's first row, and hecho is the token without the blanks
  // it was sent with.
  EXPECT_EQ(direccion(*w), "/venta?c=101&hecho=abcd1234xyz");
  EXPECT_EQ(ok(*w), "Venta registrada por $ 6.000.");
  ASSERT_EQ(ventas().size(), 2u);
  const Row& a = ventas()[0];
  EXPECT_EQ(a.get("id"), "101");
  EXPECT_EQ(a.get("_rev"), "1");
  // The number is the counter, 41, padded to six digits; grupo holds the same value.
  EXPECT_EQ(a.get("nro"), "000041");
  EXPECT_EQ(a.get("grupo"), "000041");
  EXPECT_EQ(a.get("fecha"), kHoy);
  // The cart said "yerba". The row takes the product's stored spelling, so the same product is not
  // recorded under two names.
  EXPECT_EQ(a.get("producto"), "Yerba");
  EXPECT_EQ(a.get("cantidad"), "2");
  EXPECT_EQ(a.get("precio_unit"), "1500");
  // The cart sends no cost; it is taken from the product and written into the row.
  EXPECT_EQ(a.get("costo_unit"), "1000");
  EXPECT_EQ(a.get("total"), "3000");
  EXPECT_EQ(a.get("medio"), "Efectivo");
  EXPECT_EQ(a.get("nota"), "Venta rápida");
  EXPECT_EQ(a.get("_tok"), "abcd1234xyz");
  EXPECT_EQ(a.get("usuario"), "cajero");
  EXPECT_EQ(a.get("cargado_en"), "2025-06-15 12:00:00");
  // These stay empty for a plain sale: one cash leg with no cash handed over needs no split, the
  // shop is not set up to record VAT, and no customer, other date or quote was given.
  for (const char* k : {"_split", "_iva", "_keep", "cliente", "motivo_fecha", "presupuesto"})
    EXPECT_EQ(a.get(k), "") << k;
  const Row& b = ventas()[1];
  EXPECT_EQ(b.get("id"), "102");
  // Rows have their own ids but share the sale's number.
  EXPECT_EQ(b.get("nro"), "000041");
  EXPECT_EQ(b.get("variante"), "M");
  // Two rows were written, yet the counter moved by one: a number belongs to a sale, not to a row.
  EXPECT_EQ(m.s.D.Config.comp_sig, 42);
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // The file is read back through the decoder and compared whole, which shows both that the save
  // took place and that nothing is lost between memory and disk.
  auto leido = decodeData(contenido(m.dir / "datos.json"));
  ASSERT_TRUE(leido.ok());
  EXPECT_TRUE(*leido == m.s.D) << "the sale is on disk";

  // Six digits are a minimum width. A counter of seven digits must come out uncut, or two sales
  // could end up with the same number.
  m.s.D.Config.comp_sig = 1234567;
  vender("cajero", {kYerba});
  EXPECT_EQ(ventas().back().get("nro"), "1234567");
  EXPECT_EQ(m.s.D.Config.comp_sig, 1234568);
}

// Among the tokens tried, the refused ones have 7 characters, 41 characters, a capital letter and
// nothing at all; the accepted ones have exactly 8 and exactly 40.
TEST_F(Cobro, TokenCountsOnlyInItsForm) {
  for (const char* t : {"abc1234", "a234567890123456789012345678901234567890x", "Abcd12345", ""}) {
    SCOPED_TRACE(t);
    auto w = vender("cajero", {kYerba}, {{"tok", t}});
    // A malformed token does not stop the sale. It is recorded without one, so these four posts of
    // the same cart become four sales and a repeat of them could not be recognised.
    EXPECT_EQ(param(*w, "hecho"), "");
    EXPECT_TRUE(ok(*w).starts_with("Venta registrada")) << ok(*w);
    EXPECT_EQ(ventas().back().get("_tok"), "");
  }
  auto w = vender("cajero", {kYerba}, {{"tok", "12345678"}});
  EXPECT_EQ(param(*w, "hecho"), "12345678");
  w = vender("cajero", {kYerba}, {{"tok", "a23456789012345678901234567890123456789x"}});
  EXPECT_EQ(param(*w, "hecho"), "a23456789012345678901234567890123456789x");
}

TEST_F(Cobro, RepeatedTokenAnswersFromTheRowsWritten) {
  auto w = vender("cajero", {kYerba, {.n = "Café", .p = 99.99}}, {{"tok", "doble1234"}});
  ASSERT_EQ(direccion(*w), "/venta?c=101&hecho=doble1234");
  // Taken after the first sale, so that equality below means that a repeat adds no row and uses no
  // id or number.
  const Data antes = m.s.D;
  // The same cart, or any other post with that token, writes nothing.
  for (auto lineas : {std::vector<Linea>{kYerba, {.n = "Café", .p = 99.99}},
                      std::vector<Linea>{{.n = "Yerba", .q = 0, .p = 1}}}) {
    // The second cart has a quantity of 0, which would normally be refused. That it gets the same
    // answer shows that the token is looked up before the lines are checked.
    w = vender("cajero", lineas, {{"tok", "doble1234"}});
    EXPECT_EQ(direccion(*w), "/venta?c=101&hecho=doble1234");
    // A repeat is reported as a warning, not as a success or an error, though the address still
    // points to the recorded sale.
    EXPECT_EQ(param(*w, "warn"), "Esa venta ya estaba registrada (número 000041).");
    EXPECT_EQ(ok(*w), "");
    EXPECT_EQ(err(*w), "");
    EXPECT_TRUE(m.s.D == antes);
  }
  // Voided or not, the row with the smallest id answers.
  auto& v = m.s.D.rowsMut("ventas");
  // The rows are put in by hand with the larger id first, so neither the stored order nor a
  // comparison as text gives the right answer: as text "205" comes before "31".
  v.push_back(Row({{"id", "205"}, {"nro", "000007"}, {"_tok", "viejo1234"}}));
  v.push_back(
      Row({{"id", "31"}, {"nro", "000003"}, {"_tok", "viejo1234"}, {"anulada", "2025-06-01"}}));
  w = vender("cajero", {kYerba}, {{"tok", "viejo1234"}});
  // Row 31 answers although it is voided, and the number in the warning is that row's as well.
  EXPECT_EQ(direccion(*w), "/venta?c=31&hecho=viejo1234");
  EXPECT_EQ(param(*w, "warn"), "Esa venta ya estaba registrada (número 000003).");
}

TEST_F(Cobro, LegsAndTheChange) {
  struct Caso {
    const char* nombre;
    std::string pagos;
    // The expected results: the method written in the row ("Dividido" for several legs), the
    // stored legs, and the change in the address. The last two are empty when there is nothing to
    // say, as with one leg that simply pays the total.
    std::string medio, split, vu;
  };
  // The sale is always 1500. A lone leg of 0 stands for all of it, so 2000 in cash leaves 500.
  // With 1000 of the sale in cash, change is counted against that leg alone: 2000 - 1000 = 1000.
  // The 1499.995 is half a cent short and is stored as 1500, without change. The bound itself,
  // 1500 + 2.000.000, is still accepted.
  const Caso casos[] = {
      {"one leg of 0 takes the total", R"([{"medio":"Tarjeta","monto":0}])", "Tarjeta", "", ""},
      {"the offered spelling", R"([{"medio":"TARJETA","monto":1500}])", "Tarjeta", "", ""},
      {"cash handed over", R"([{"medio":"efectivo","monto":0,"paga_con":2000}])", "Efectivo",
       R"([{"medio":"Efectivo","monto":1500,"paga_con":2000}])", "500"},
      {"half a cent short is the exact amount",
       R"([{"medio":"Efectivo","monto":1500,"paga_con":1499.995}])", "Efectivo",
       R"([{"medio":"Efectivo","monto":1500,"paga_con":1500}])", ""},
      {"a card leg loses the cash handed over",
       R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"Tarjeta","monto":500,"paga_con":300}])",
       "Dividido",
       R"([{"medio":"Efectivo","monto":1000,"paga_con":2000},{"medio":"Tarjeta","monto":500}])",
       "1000"},
      {"cash handed over up to the bound: the amount and 100 of the largest banknote",
       R"([{"medio":"Efectivo","monto":0,"paga_con":2001500}])", "Efectivo",
       R"([{"medio":"Efectivo","monto":1500,"paga_con":2001500}])", "2000000"},
      {"a card leg's negative cash handed over is dropped first",
       R"([{"medio":"Tarjeta","monto":0,"paga_con":-3}])", "Tarjeta", "", ""},
      {"legs stored as sent",
       R"([{"medio":"Efectivo","monto":999.999},{"medio":"Tarjeta","monto":500.001}])", "Dividido",
       R"([{"medio":"Efectivo","monto":999.999},{"medio":"Tarjeta","monto":500.001}])", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto w = vender("cajero", {kYerba}, {{"pagos", c.pagos}});
    // This must stop the test on failure: the lines below read the last row, which would then
    // belong to the case before or not exist at all.
    ASSERT_EQ(ok(*w), "Venta registrada por $ 1.500.") << err(*w);
    EXPECT_EQ(ventas().back().get("medio"), c.medio);
    EXPECT_EQ(ventas().back().get("_split"), c.split);
    EXPECT_EQ(param(*w, "vu"), c.vu);
  }
  // A form without the page's script names one method.
  auto w = vender("cajero", {kYerba}, {{"pagos", ""}, {"medio", "tarjeta"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500.");
  // The fallback field is matched like a leg, and the row gets the offered spelling.
  EXPECT_EQ(ventas().back().get("medio"), "Tarjeta");
  // Every row of a split sale carries the whole sale's legs.
  w = vender("cajero", {kYerba, {.n = "Envío", .p = 500}},
             {{"pagos",
               R"([{"medio":"Efectivo","monto":1000},{"medio":"Cuenta corriente","monto":1000}])"},
              {"cliente", "bar central"}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 2.000.") << err(*w);
  const auto& v = ventas();
  // The last two rows are the two lines of this sale; their legs add up to the 2000 of both, not
  // to either row's own total.
  EXPECT_EQ(v[v.size() - 2].get("_split"), v.back().get("_split"));
  // Read back with the program's own reader, so the stored text is known to be legible as two
  // legs.
  EXPECT_EQ(parsePagos(v.back()).size(), 2u);
  EXPECT_EQ(v.back().get("cliente"), "Bar Central");
}

TEST_F(Cobro, VatOnlyForAResponsableInscripto) {
  // The VAT rate is written into the rows for this exact text alone; the lower-case spelling at
  // the end of the test gives none.
  m.s.D.Config.empresa.IVA = "Responsable inscripto";
  vender("cajero", {kYerba, {.n = "Remera", .p = 3000, .vl = "L"}});
  // Yerba has a rate of its own, 10.5. Remera has none and takes the shop's default, which is why
  // its rate moves from 21 to 27 when the default is changed.
  EXPECT_EQ(ventas()[0].get("_iva"), "10.5");
  EXPECT_EQ(ventas()[1].get("_iva"), "21");
  m.s.D.Config.iva_def = "27";
  vender("cajero", {{.n = "Remera", .p = 3000, .vl = "M"}});
  EXPECT_EQ(ventas().back().get("_iva"), "27");
  m.s.D.Config.empresa.IVA = "responsable inscripto";
  vender("cajero", {kYerba});
  EXPECT_EQ(ventas().back().get("_iva"), "");
}

TEST_F(Cobro, OnlyAnAdministratorDatesASaleAnotherDay) {
  // The tests' day is 15 June, so this is one day back. The reason is stored without the blanks
  // around it.
  auto w = vender("admin", {kYerba}, {{"fecha", "2025-06-14"}, {"motivo_fecha", " me olvidé "}});
  ASSERT_EQ(ok(*w), "Venta registrada por $ 1.500.") << err(*w);
  EXPECT_EQ(ventas().back().get("fecha"), "2025-06-14");
  EXPECT_EQ(ventas().back().get("motivo_fecha"), "me olvidé");
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  // The entry keeps both days, the one of recording and the one given to the sale, since the row's
  // fecha holds the latter.
  EXPECT_EQ(
      campos(m.s.D.Cambios[0]),
      (std::vector<std::string>{"ana", "Ventas", "Venta 000041 · $ 1.500", "Fecha de otro día",
                                "cargado el 15/06/2025", "14/06/2025: me olvidé"}));
  // Today named explicitly: no reason kept, no entry.
  vender("admin", {kYerba}, {{"fecha", kHoy}, {"motivo_fecha", "porque sí"}});
  EXPECT_EQ(ventas().back().get("fecha"), kHoy);
  // A reason belongs to another day's date. With today's date it is dropped, even though it was
  // sent.
  EXPECT_EQ(ventas().back().get("motivo_fecha"), "");
  EXPECT_EQ(m.s.D.Cambios.size(), 1u);
  // Anyone else's date is ignored.
  w = vender("gerente", {kYerba}, {{"fecha", "2025-06-01"}, {"motivo_fecha", "x"}});
  // The manager's date is ignored, not refused: the sale goes through and is dated today, without
  // a reason or an entry in the log.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500.");
  EXPECT_EQ(ventas().back().get("fecha"), kHoy);
  EXPECT_EQ(ventas().back().get("motivo_fecha"), "");
  EXPECT_EQ(m.s.D.Cambios.size(), 1u);
}

TEST_F(Cobro, CustomerDiscountsAndCaps) {
  // The stored spelling; an empty field gives the standing discount.
  auto w = vender("vendedor", {kYerba}, {{"cliente", " ana lópez "}});
  // The customer's standing discount is 15%, so 1500 becomes 1275. It applies although it is above
  // the seller's own cap of 10%.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.275.");
  EXPECT_EQ(ventas().back().get("cliente"), "Ana López");
  EXPECT_EQ(ventas().back().get("descuento"), "15");
  // A vendedor may give a customer exactly that discount, not more.
  w = vender("vendedor", {kYerba}, {{"cliente", "Ana López"}, {"descuento", "15"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.275.");
  // The cap itself is allowed: 1500 less 10% is 1350. The 10,5 that follows is the nearest step
  // above it and also shows that a decimal comma is read.
  w = vender("vendedor", {kYerba}, {{"descuento", "10"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.350.");
  w = vender("vendedor", {kYerba}, {{"descuento", "10,5"}});
  EXPECT_EQ(err(*w),
            "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
            "administrador o gerente.");
  // The cap does not bind a gerente; 1500 less 40% is 900.
  w = vender("gerente", {kYerba}, {{"descuento", "40"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 900.");
}

TEST_F(Cobro, EarlierPricesKeptOnlyWithTodaysSignature) {
  // Kept with this process's signature of today: no standing discount on it.
  auto w = vender("cajero", {{.n = "Yerba", .p = 1400, .e = "a"}}, {{"cliente", "Ana López"}});
  // With the customer's 15% on top it would have been 1190. A price kept from before is charged as
  // it stands.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.400.");
  EXPECT_EQ(ventas().back().get("precio_unit"), "1400");
  EXPECT_EQ(ventas().back().get("descuento"), "");
  // Any other signature is today's price with a warning: a changed one, this
  // process's of yesterday, none.
  platform::setClock([] { return platform::fromLocal(2025, 6, 14, 18, 0, 0); });
  // Signed while the clock stands on 14 June, which makes it a genuine signature of the day
  // before. The clock goes back right after, because the posts below have to run on the 15th.
  const std::string ayer = firmaPrecio("Yerba", 1400);
  platform::setClock([] { return platform::fromLocal(2025, 6, 15, 12, 0, 0); });
  std::string otra = firmaPrecio("Yerba", 1400);
  // The first character is replaced by one that surely differs, so the signature keeps its length
  // and is wrong in a single place.
  otra[0] = otra[0] == '0' ? '1' : '0';
  for (const std::string& f0 : {otra, ayer, std::string()}) {
    w = vender("cajero", {{.n = "Yerba", .p = 1400, .e = "a", .f0 = f0}});
    // The sale is not refused. It is charged at today's price and the answer names the product, so
    // the cashier can see that the earlier price was not kept.
    EXPECT_EQ(ok(*w),
              "Venta registrada por $ 1.500. No se pudo mantener el precio de antes de \"Yerba\": "
              "se cobró el de ahora ($ 1.500).");
    EXPECT_EQ(ventas().back().get("precio_unit"), "1500");
  }
  // A gerente's typed price is kept as typed; the validator's warnings follow.
  w = vender("gerente", {{.n = "Yerba", .p = 900, .p0 = 1500}}, {{"cliente", "Ana López"}});
  // The starting price sent, 1500, is today's, so there is no price change to report and 900
  // counts as typed. It lies under the cost of 1000, which adds a warning but does not stop the
  // sale.
  EXPECT_EQ(ok(*w),
            "Venta registrada por $ 900. Ojo: vendiste \"Yerba\" a $ 900, por debajo de su costo "
            "($ 1.000).");
  // The customer has a standing 15%, yet it is not taken off a typed price; the total would
  // otherwise be 765.
  EXPECT_EQ(ventas().back().get("descuento"), "");
}

TEST_F(Cobro, NewCustomerCreatedWithTheSale) {
  auto w =
      vender("vendedor", {kYerba},
             {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}, {"cliente_wa", " 1155551234 "}});
  // The vendedor may create customers, unlike the cashier, and crear_cliente carries the
  // agreement. Without either one the same name is refused.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500. Se creó el cliente \"Don Pepe\".");
  const Row& c = m.s.D.rows("clientes").back();
  EXPECT_EQ(c.get("nombre"), "Don Pepe");
  EXPECT_EQ(c.get("whatsapp"), "1155551234");
  EXPECT_EQ(ventas().back().get("cliente"), "Don Pepe");
  // Customers and sales draw on one id counter. The customer has the lower id, 101, because it is
  // created before the sale's row is written.
  EXPECT_EQ(c.get("id"), "101");
  EXPECT_EQ(ventas().back().get("id"), "102");
  // Known by then: no second customer, no sentence.
  w = vender("vendedor", {kYerba}, {{"cliente", "don pepe"}, {"crear_cliente", "1"}});
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500.");
  // Two customers were there at the start. The different case in "don pepe" must find the third
  // one rather than add a fourth.
  EXPECT_EQ(m.s.D.rows("clientes").size(), 3u);
}

TEST_F(Cobro, FailedSaveIsUndoneAndTheRetryRecordsOnce) {
  romperGuardado();
  const Data antes = m.s.D;
  // Kept in one constant because the three posts that use it must be identical, token included. It
  // touches everything a sale can leave behind here: a new customer, a row, a number and cash with
  // change.
  const CamposV form = {{"tok", "guardar123"},
                        {"cliente", "Don Pepe"},
                        {"crear_cliente", "1"},
                        {"pagos", R"([{"medio":"Efectivo","monto":0,"paga_con":2000}])"}};
  auto w = vender("admin", {kYerba}, form);
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  // No row id in the address, as no sale stands behind it.
  EXPECT_EQ(direccion(*w), "/venta");
  EXPECT_EQ(param(*w, "hecho"), "");
  Data despues = m.s.D;
  // Ids handed out during the failed attempt stay used, so the counter is levelled before the
  // comparison; the rest must be equal.
  despues.Seq = antes.Seq;
  EXPECT_TRUE(despues == antes) << "rows, counter, customer or log left in memory";
  // A back-dated sale's entry goes too.
  w = vender("admin", {kYerba}, {{"fecha", "2025-06-14"}, {"motivo_fecha", "ayer"}});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // The sale number does go back, so failed saves leave no gap in the numbering.
  EXPECT_EQ(m.s.D.Config.comp_sig, 41);

  arreglarGuardado();
  w = vender("admin", {kYerba}, form);
  // The id is read from the row because the failed attempts have already moved the id counter. The
  // change is 2000 - 1500 = 500.
  EXPECT_EQ(direccion(*w), "/venta?c=" + ventas().front().get("id") + "&hecho=guardar123&vu=500");
  // The customer is reported as created again, which it is: the failed attempt had taken it back
  // out.
  EXPECT_EQ(ok(*w), "Venta registrada por $ 1.500. Se creó el cliente \"Don Pepe\".");
  w = vender("admin", {kYerba}, form);
  // The first post failed and left no trace of the token, the second recorded the sale, and this
  // third one is the first to be a repeat. The number is still the first of the counter.
  EXPECT_EQ(param(*w, "warn"), "Esa venta ya estaba registrada (número 000041).");
  EXPECT_EQ(ventas().size(), 1u);
  EXPECT_EQ(m.s.D.rows("clientes").size(), 3u);
}

TEST_F(Cobro, TwoPostsOfOneCartAtOnceRecordOneSale) {
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    // A new token for each round, such as junto0abc, long enough to be accepted. With the same
    // one, later rounds would find the sale of the first.
    std::string t = "junto" + std::to_string(vuelta) + "abc";
    auto uno = std::async(std::launch::async, [&] {
      return vender("cajero", {kYerba}, {{"tok", t}});
    });
    // Started on its own thread while the first post may still be running; the second must not
    // look for the token between the other's check and its write.
    auto dos = std::async(std::launch::async, [&] {
      return vender("cajero", {kYerba}, {{"tok", t}});
    });
    // Both posts are finished before the answers are counted and the next round begins.
    auto a = uno.get(), b = dos.get();
    int registradas = 0, avisos = 0;
    for (const auto* w : {a.get(), b.get()}) {
      registradas += ok(*w).starts_with("Venta registrada");
      avisos += param(*w, "warn").starts_with("Esa venta ya estaba registrada");
      // The token comes back in both answers, whichever post made the sale.
      EXPECT_EQ(param(*w, "hecho"), t);
    }
    EXPECT_EQ(registradas, 1);
    EXPECT_EQ(avisos, 1);
  }
  // Ten posts, five sales of one row. The answers alone could claim this, so the rows are counted
  // too.
  EXPECT_EQ(ventas().size(), 5u);
}

}  // namespace
}  // namespace tarvelo::prueba
