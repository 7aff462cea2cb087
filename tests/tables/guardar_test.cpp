// The record save over a real data folder: every refusal and confirmation
// with its text and address, role rules, renames, the change log, and a
// failed file write that must leave the document as it was.
#include "tables/guardar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "store/json_reader.h"
#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

using KV = std::vector<std::pair<std::string, std::string>>;

// Runs guardarRegistro as a user of a chosen role over the fixture's store and checks the
// SalidaGuardar it returns. A save ends in one of three ways: ok text, a plain err with the
// address to go to, or a draft that holds the typed values with an error or a question. The tests
// then compare the document, its change log or the file on disk with that answer.
class Guardar : public TiendaEnDisco {
 protected:
  SalidaGuardar guardar(const std::string& rol, const std::string& tabla, KV kv,
                        const FotoForm& foto = {}) {
    return guardarRegistro(s, usuarioDe(rol), tabla, campos(std::move(kv)), foto);
  }
};

// What a refused or unconfirmed save answers.
struct Caso {
  const char* nombre;
  const char* rol;
  const char* tabla;
  KV form;
  std::string url;   // plain redirect target, or the draft's record id prefix
  std::string err;   // plain err, or the draft's err
  std::string conf;  // the one confirmation line (draft)
  std::string tit;   // the confirmation title
  // Chooses which checks apply: true compares the draft's id, err, conf and tit, false compares
  // the plain url and err and leaves conf and tit unread.
  bool borrador = false;
  // Adjusts the fresh document before the save, for cases that need other settings than the
  // fixture's.
  std::function<void(Data&)> prep = nullptr;
};

// Shared by the revision cases below and by the later tests that post an outdated _rev.
const std::string kOtra =
    "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.";

// The figures follow from the fixture's document. Lapicera has 8 in stock, so taking out 6 passes
// half of it (4) and asks, and taking out 12 would leave 8 - 12 = -4. Ana Díaz owes 600, so
// collecting 1.000 asks too. Tripling the cost from 100 to 300 takes the price from 140 to 420,
// the same 40% on top. Revisions are compared as text: "01" does not match "1".
std::vector<Caso> casos() {
  const KV cli20 = {{"id", "20"}, {"_rev", "1"}, {"nombre", "Ana Díaz"}};
  return {
      {"tabla desconocida", "admin", "nada", {}, "/", "Sección inexistente."},
      {"presupuestos",
       "admin",
       "presupuestos",
       {{"cliente", "Dora"}},
       "/t/presupuestos",
       "Los presupuestos se arman con \"+ Nuevo presupuesto\"."},
      {"sin derecho a agregar",
       "vendedor",
       "gastos",
       {{"monto", "10"}},
       "/t/gastos",
       "No tenés permiso para hacer eso."},
      {"ventas no se editan",
       "admin",
       "ventas",
       {{"id", "40"}, {"_rev", "1"}},
       "/t/ventas",
       "No tenés permiso para hacer eso."},
      {"consulta no agrega",
       "consulta",
       "clientes",
       {{"nombre", "X"}},
       "/t/clientes",
       "No tenés permiso para hacer eso."},
      {"registro borrado",
       "admin",
       "clientes",
       {{"id", "999"}, {"_rev", "1"}, {"nombre", "X"}},
       "/t/clientes",
       "Eso ya no existe: puede que otra persona lo haya borrado."},
      {"revisión vieja",
       "admin",
       "clientes",
       {{"id", "20"}, {"_rev", "0"}, {"nombre", "Ana"}},
       "/t/clientes?edit=20",
       kOtra},
      {"revisión igual en número pero no en texto",
       "admin",
       "clientes",
       {{"id", "20"}, {"_rev", "01"}, {"nombre", "Ana"}},
       "/t/clientes?edit=20",
       kOtra},
      {"revisión sin enviar",
       "admin",
       "clientes",
       {{"id", "20"}, {"nombre", "Ana"}},
       "/t/clientes?edit=20",
       kOtra},
      {"cajero con gasto ajeno",
       "cajero",
       "gastos",
       {{"id", "52"}, {"_rev", "1"}, {"monto", "1"}},
       "/t/gastos",
       "Solo podés corregir tus propios gastos de hoy. Lo demás, pedíselo a un administrador o "
       "gerente."},
      {"cajero con gasto propio de ayer",
       "cajero",
       "gastos",
       {{"id", "51"}, {"_rev", "1"}, {"monto", "1"}},
       "/t/gastos",
       "Solo podés corregir tus propios gastos de hoy. Lo demás, pedíselo a un administrador o "
       "gerente."},
      {"descuento de más en una venta: sin borrador",
       "vendedor",
       "ventas",
       {{"producto", "Lapicera"}, {"cantidad", "1"}, {"medio", "Efectivo"}, {"descuento", "50"}},
       "/t/ventas",
       "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
       "administrador o gerente."},
      {"compra inválida: sin borrador",
       "admin",
       "compras",
       {{"fecha", kHoy},
        {"proveedor", "Prov SA"},
        {"producto", "Nada"},
        {"cantidad", "1"},
        {"costo_unit", "5"},
        {"medio", "Efectivo"}},
       "/t/compras",
       "El producto \"Nada\" no existe. Cargalo primero en Productos."},
      {"validación: borrador con el error",
       "admin",
       "clientes",
       {{"nombre", ""}},
       "",
       "Cliente es obligatorio.",
       "",
       "",
       true},
      {"costo sin IVA ilegible",
       "admin",
       "productos",
       {{"nombre", "Nuevo"}, {"costo", "1"}, {"costo_sin_iva", "doce"}},
       "",
       "Costo sin IVA: \"doce\" no es un número. Escribilo con coma para los decimales (por "
       "ejemplo 1.500 o 12,50). No se guardó nada.",
       "",
       "",
       true,
       [](Data& d) { d.Config.empresa.IVA = "Responsable inscripto"; }},
      {"costo sin IVA negativo",
       "admin",
       "productos",
       {{"nombre", "Nuevo"}, {"costo", "1"}, {"costo_sin_iva", "-5"}},
       "",
       "Costo sin IVA: \"-5\" no es un número. Escribilo con coma para los decimales (por "
       "ejemplo 1.500 o 12,50). No se guardó nada.",
       "",
       "",
       true,
       [](Data& d) { d.Config.empresa.IVA = "Responsable inscripto"; }},
      {"cambio de unidad de un producto en uso",
       "admin",
       "productos",
       {{"id", "1"},
        {"_rev", "1"},
        {"nombre", "Lapicera"},
        {"unidad", "Kilo"},
        {"costo", "100"},
        {"stock_inicial", "10"}},
       "1",
       "No se puede cambiar cómo se vende \"Lapicera\": ya tiene stock, movimientos o variantes "
       "cargados, y esas cantidades pasarían de unidades a kilos (por ejemplo, 39 unidades serían "
       "39 kg). Si lo necesitás, creá un producto nuevo.",
       "",
       "",
       true},
      {"pago sin deuda",
       "admin",
       "pagos",
       {{"fecha", kHoy}, {"proveedor", "Prov SA"}, {"medio", "Efectivo"}, {"monto", "1000"}},
       "",
       "",
       "Le vas a pagar $ 1.000 a Prov SA, pero no le debés nada: le quedaría saldo a tu favor.",
       "Ojo: es más de lo que le debés. ¿Está bien?",
       true},
      {"cobro de más",
       "admin",
       "cobros",
       {{"fecha", kHoy}, {"cliente", "ana díaz"}, {"medio", "Efectivo"}, {"monto", "1000"}},
       "",
       "",
       "Le vas a cobrar $ 1.000 a Ana Díaz, pero te debe $ 600.",
       "Ojo: es más de lo que te debe. ¿Está bien?",
       true},
      {"cobro sin deuda",
       "admin",
       "cobros",
       {{"fecha", kHoy}, {"cliente", "Dora"}, {"medio", "Efectivo"}, {"monto", "10"}},
       "",
       "",
       "Le vas a cobrar $ 10 a Dora, pero no te debe nada: le quedaría saldo a favor.",
       "Ojo: es más de lo que te debe. ¿Está bien?",
       true},
      {"ajuste de más de la mitad",
       "admin",
       "ajustes",
       {{"fecha", kHoy},
        {"producto", "Lapicera"},
        {"tipo", "Rotura o vencimiento"},
        {"cantidad", "6"},
        {"concepto", "Rotura de envase"}},
       "",
       "",
       "Vas a descontar 6 de \"Lapicera\": es más de la mitad de lo que hay (8).",
       "Ojo: es mucho para descontar. ¿Está bien?",
       true},
      {"ajuste de más de lo que hay",
       "admin",
       "ajustes",
       {{"fecha", kHoy},
        {"producto", "Lapicera"},
        {"tipo", "Rotura o vencimiento"},
        {"cantidad", "12"},
        {"concepto", "Rotura de envase"}},
       "",
       "",
       "Vas a descontar 12 de \"Lapicera\", pero el sistema dice que hay 8: el stock quedaría en "
       "-4.",
       "Ojo: es mucho para descontar. ¿Está bien?",
       true},
      {"producto con costo triplicado",
       "admin",
       "productos",
       {{"id", "1"}, {"_rev", "1"}, {"nombre", "Lapicera"}, {"unidad", "Unidad"}, {"costo", "300"}},
       "1",
       "",
       "Lapicera: costo $ 100 → $ 300, precio de venta $ 140 → $ 420.",
       "",
       true},
  };
}

TEST_F(Guardar, RefusalsAndConfirmationsChangeNothing) {
  for (const Caso& c : casos()) {
    SCOPED_TRACE(c.nombre);
    // A fresh store per case, so a setting changed by one prep does not reach the next case.
    reabrir();
    if (c.prep) c.prep(s.D);
    // Copied after prep, so the case's own setup does not count as a change made by the save.
    const Data antes = s.D;
    SalidaGuardar r = guardar(c.rol, c.tabla, c.form);
    EXPECT_TRUE(s.D == antes) << "the document changed";
    // The store starts without a data file, so finding one here would mean that the refused or
    // unconfirmed save had written it.
    EXPECT_FALSE(std::filesystem::exists(dir / "datos.json")) << "a refusal wrote the file";
    EXPECT_TRUE(r.ok.empty());
    if (!c.borrador) {
      // A plain refusal keeps no typed values. The draft checks further down would read an empty
      // optional, hence the continue.
      EXPECT_FALSE(r.borrador.has_value());
      EXPECT_EQ(r.url, c.url);
      EXPECT_EQ(r.err, c.err);
      continue;
    }
    ASSERT_TRUE(r.borrador.has_value());
    // For a draft, url holds the record's id: "1" when product 1 was being edited, empty when the
    // record was new.
    EXPECT_EQ(r.borrador->id, c.url);
    EXPECT_EQ(r.borrador->err, c.err);
    EXPECT_EQ(r.borrador->tit, c.tit);
    if (c.conf.empty())
      EXPECT_TRUE(r.borrador->conf.empty());
    else
      EXPECT_EQ(r.borrador->conf, std::vector<std::string>{c.conf});
    // The draft keeps what was typed, as typed.
    for (const auto& [k, v] : c.form)
      if (k != "id" && k != "_rev" && k != "costo_sin_iva") EXPECT_EQ(r.borrador->vals[k], v) << k;
  }
}

// Fills a SalidaGuardar by hand, without saving, to pin the order of the parameters: edit, conf,
// err, volver. Those without a value are left out.
TEST_F(Guardar, DraftAddresses) {
  SalidaGuardar r;
  r.tabla = "productos";
  r.borrador = BorradorGuardar{};
  r.borrador->id = "12";
  EXPECT_EQ(direccionBorrador(r, "T"), "/t/productos?edit=12&conf=T");
  // The "&" in the message has to become %26, otherwise it would end the err parameter and start
  // another one.
  r.borrador->err = "No va: a&b";
  r.volver = "/variantes/producto?id=3";
  EXPECT_EQ(
      direccionBorrador(r, "T"),
      "/t/productos?edit=12&conf=T&err=No+va%3A+a%26b&volver=%2Fvariantes%2Fproducto%3Fid%3D3");
  r.tabla = "pagos";
  // A new draft without an id is one for a record not yet saved, so the address has no edit
  // parameter.
  r.borrador = BorradorGuardar{};
  r.volver.clear();
  EXPECT_EQ(direccionBorrador(r, "T"), "/t/pagos?conf=T");
}

TEST_F(Guardar, ConfirmedCollectionSavesAndTellsTheBalance) {
  KV f = {{"fecha", kHoy}, {"cliente", "Ana Díaz"}, {"medio", "Efectivo"}, {"monto", "1000"}};
  // Without confirmo the save answers with a draft and stores nothing, which is why a single
  // collection is found at the end.
  ASSERT_TRUE(guardar("admin", "cobros", f).borrador);
  f.push_back({"confirmo", "1"});
  SalidaGuardar r = guardar("admin", "cobros", f);
  EXPECT_FALSE(r.borrador);
  EXPECT_EQ(r.url, "/t/cobros");
  // Ana owed 600 and pays 1.000, so 400 are left in her favour.
  EXPECT_EQ(r.ok, "Guardado. Ana Díaz quedó con $ 400 a favor.");
  ASSERT_EQ(s.D.rows("cobros").size(), 1u);
  const Row& c = s.D.rows("cobros")[0];
  // These four fields were not in the form; the save fills in id, revision, user and loading time
  // itself.
  EXPECT_EQ(c.get("id"), "101");
  EXPECT_EQ(c.get("_rev"), "1");
  EXPECT_EQ(c.get("usuario"), "ana");
  EXPECT_EQ(c.get("cargado_en"), "2025-06-15 12:00:00");
  EXPECT_TRUE(std::filesystem::exists(dir / "datos.json"));
}

TEST_F(Guardar, BalanceSentencesAfterPayments) {
  // Ana owes 600.
  auto cobro = [&](const std::string& monto) {
    // Sends confirmo with each amount, so the answer is the final sentence and never the question
    // about paying too much.
    return guardar("admin", "cobros",
                   {{"fecha", kHoy},
                    {"cliente", "Ana Díaz"},
                    {"medio", "Efectivo"},
                    {"monto", monto},
                    {"confirmo", "1"}})
        .ok;
  };
  // The debt runs down from call to call: 600 - 100 = 500 still owed, and the next 500 bring it to
  // zero, which has a sentence of its own.
  EXPECT_EQ(cobro("100"), "Guardado. Ana Díaz te queda debiendo $ 500.");
  EXPECT_EQ(cobro("500"), "Guardado. Ana Díaz quedó al día.");
  // Creates the debt with the supplier directly: 3 units at 100 on current account make 300 owed.
  s.D.rowsMut("compras").push_back(Row({{"id", "90"},
                                        {"fecha", kHoy},
                                        {"proveedor", "Prov SA"},
                                        {"producto", "Lapicera"},
                                        {"cantidad", "3"},
                                        {"costo_unit", "100"},
                                        {"total", "300"},
                                        {"medio", "Cuenta corriente"}}));
  auto pago = [&](const std::string& monto) {
    return guardar("admin", "pagos",
                   {{"fecha", kHoy},
                    {"proveedor", "Prov SA"},
                    {"medio", "Efectivo"},
                    {"monto", monto},
                    {"confirmo", "1"}})
        .ok;
  };
  // 300 - 100 leaves 200 owed. The payment of 250 that follows exceeds that by 50, and the
  // sentence turns from owing to a balance in favour.
  EXPECT_EQ(pago("100"), "Guardado. Le quedás debiendo $ 200 a Prov SA.");
  EXPECT_EQ(pago("250"), "Guardado. Te quedó $ 50 a favor con Prov SA.");
}

// Selling 20 is more than the stock covers, but a sale is not refused for it: the record is stored
// and the answer carries a warning next to the ok text.
TEST_F(Guardar, NewSaleTakesTheSharedNumberAndWarnsAsOneText) {
  SalidaGuardar r = guardar(
      "admin", "ventas",
      {{"fecha", kHoy}, {"producto", "lapicera"}, {"cantidad", "20"}, {"medio", "Efectivo"}});
  ASSERT_TRUE(r.err.empty()) << r.err;
  EXPECT_EQ(r.ok, "Guardado.");
  EXPECT_FALSE(r.warn.empty());
  EXPECT_TRUE(r.warn.starts_with("Ojo:")) << r.warn;
  // The warnings are joined into one text, and a double space would betray an empty piece or a
  // badly joined one.
  EXPECT_EQ(r.warn.find("  "), std::string::npos);
  const Row& v = s.D.rows("ventas").back();
  // The sale takes the counter's current value, 42, padded with zeros to six digits, and leaves
  // the counter at 43 for the next document.
  EXPECT_EQ(v.get("nro"), "000042");
  EXPECT_EQ(v.get("producto"), "Lapicera");  // canonical spelling
  EXPECT_EQ(s.D.Config.comp_sig, 43);
}

TEST_F(Guardar, EmptyDateIsTodayExceptForTheAdministrator) {
  // The same form without a date is sent under two roles, so the role is what makes the difference
  // in the result.
  KV g = {{"categoria", "Limpieza"}, {"medio", "Efectivo"}, {"monto", "10"}};
  SalidaGuardar r = guardar("cajero", "gastos", g);
  ASSERT_EQ(r.ok, "Guardado.") << r.err;
  EXPECT_EQ(s.D.rows("gastos").back().get("fecha"), kHoy);
  r = guardar("admin", "gastos", g);
  ASSERT_TRUE(r.borrador);
  // The administrator gets no default date: the expense comes back as a draft to be completed.
  EXPECT_EQ(r.borrador->err, "Fecha es obligatorio.");
}

// What a role may not set is dropped without an error: the save succeeds and the stored value
// stays, or the field stays empty on a new record.
TEST_F(Guardar, RoleRulesKeepStoredPricesAndBalances) {
  // A warehouse user edits a product: cost, margin and manual price stay.
  SalidaGuardar r = guardar("deposito", "productos",
                            {{"id", "3"},
                             {"_rev", "1"},
                             {"nombre", "Remera"},
                             {"atr1", "Talle"},
                             {"costo", "1"},
                             {"margen", "99"},
                             {"precio_manual", "5"}});
  ASSERT_EQ(r.ok, "Guardado.") << r.err << (r.borrador ? r.borrador->err : "");
  const Row* p = fila("productos", "3");
  // The form said 1, the stored cost of 1000 stays. The same goes for the manual price, where 5
  // was sent and 2000 remains.
  EXPECT_EQ(p->get("costo"), "1000");
  EXPECT_EQ(p->get("precio_manual"), "2000");
  // The product had no margin stored, so the 99 sent is dropped and the field is still empty.
  EXPECT_EQ(p->get("margen"), "");
  // The edit still counts as a change of the record, so its revision goes from 1 to 2.
  EXPECT_EQ(p->get("_rev"), "2");
  // On a new product its cost is taken; margin and manual price are not.
  r = guardar("deposito", "productos",
              {{"nombre", "Goma"}, {"costo", "20"}, {"margen", "99"}, {"precio_manual", "5"}});
  ASSERT_EQ(r.ok, "Guardado.") << r.err << (r.borrador ? r.borrador->err : "");
  const Row& g = s.D.rows("productos").back();
  EXPECT_EQ(g.get("costo"), "20");
  EXPECT_EQ(g.get("margen"), "");
  EXPECT_EQ(g.get("precio_manual"), "");
  // A seller adding a customer sets neither balance nor discount.
  r = guardar("vendedor", "clientes",
              {{"nombre", "Eva"}, {"saldo_inicial", "1500"}, {"descuento", "20"}});
  ASSERT_EQ(r.ok, "Guardado.") << r.err;
  const Row& e = s.D.rows("clientes").back();
  EXPECT_EQ(e.get("saldo_inicial"), "");
  EXPECT_EQ(e.get("descuento"), "");
  // The opening balance of 1500 was dropped, so the movement derived from it must not appear
  // either.
  EXPECT_FALSE(e.has("_saldo_movs"));
}

TEST_F(Guardar, FieldsNotPostedAndUnknownFieldsChangeNothing) {
  // These fields are set directly in the row, which leaves its revision at 1, so the form below
  // still matches.
  s.D.rowsMut("clientes")[0].set("telefono", "4444");
  s.D.rowsMut("clientes")[0].set("_cierre", "2024");
  s.D.rowsMut("clientes")[0].set("extra", "se queda");
  SalidaGuardar r = guardar("admin", "clientes",
                            {{"id", "20"},
                             {"_rev", "1"},
                             {"nombre", "Ana Díaz"},
                             {"_cierre", ""},
                             {"_rev2", "9"},
                             {"extra", "no"},
                             {"nro", "5"},
                             {"usuario", "otro"}});
  ASSERT_EQ(r.ok, "Guardado.") << r.err;
  const Row* c = fila("clientes", "20");
  // A field missing from the form keeps its stored value; that is different from a field posted
  // empty.
  EXPECT_EQ(c->get("telefono"), "4444");
  // Posted empty, yet kept: names that are not fields of the table's form are ignored, whether the
  // row has them, like _cierre and extra, or not, like nro and _rev2.
  EXPECT_EQ(c->get("_cierre"), "2024");
  EXPECT_EQ(c->get("extra"), "se queda");
  EXPECT_FALSE(c->has("nro"));
  EXPECT_FALSE(c->has("usuario"));
  EXPECT_FALSE(c->has("_rev2"));
  EXPECT_EQ(c->get("_rev"), "2");
}

TEST_F(Guardar, SecondSaveOfTheSameRevisionIsRefused) {
  KV f = {{"id", "23"}, {"_rev", "1"}, {"nombre", "Dora"}, {"telefono", "1"}};
  // This first save moves the record to revision 2, while the form in f still says 1.
  EXPECT_EQ(guardar("admin", "clientes", f).ok, "Guardado.");
  // Index 3 is the telephone, so the second form differs from the first in that value and in who
  // sends it.
  f[3].second = "2";
  SalidaGuardar r = guardar("gerente", "clientes", f);
  EXPECT_EQ(r.err, kOtra);
  EXPECT_EQ(r.url, "/t/clientes?edit=23");
  // The refused save has not touched the record: the telephone of the first one stands.
  EXPECT_EQ(fila("clientes", "23")->get("telefono"), "1");
}

TEST_F(Guardar, RenameRewritesMovementsAndLogsTheFields) {
  // A sale written with other letter case and outer spaces still belongs to Lapicera, so the
  // rename has to find it and count it among the 2 movements.
  s.D.rowsMut("ventas")[0].set("producto", " lapicera ");
  SalidaGuardar r = guardar("admin", "productos",
                            {{"id", "1"},
                             {"_rev", "1"},
                             {"nombre", "Birome"},
                             {"unidad", "Unidad"},
                             {"costo", "100"},
                             {"stock_inicial", "10"}});
  ASSERT_EQ(r.ok, "Guardado. Se actualizó el nombre en 2 movimientos ya cargados.") << r.err;
  for (const Row& v : s.D.rows("ventas")) EXPECT_EQ(v.get("producto"), "Birome");
  ASSERT_FALSE(s.D.Cambios.empty());
  const Cambio& c = s.D.Cambios.back();
  EXPECT_EQ(c.Tabla, "Productos");
  // The log entry carries the product's new name as its record, with the old and new values of the
  // field beside it.
  EXPECT_EQ(c.Registro, "Birome");
  EXPECT_EQ(c.Antes, "Lapicera");
  EXPECT_EQ(c.Despues, "Birome");
  // Only the letter case: nothing renamed.
  r = guardar("admin", "productos",
              {{"id", "1"},
               {"_rev", "2"},
               {"nombre", "BIROME"},
               {"unidad", "Unidad"},
               {"costo", "100"},
               {"stock_inicial", "10"}});
  EXPECT_EQ(r.ok, "Guardado.");
  // The movements keep the spelling from the first rename. A change of letter case still names the
  // same product, so they need no rewriting and the answer mentions none.
  EXPECT_EQ(s.D.rows("ventas")[0].get("producto"), "Birome");
}

// A variant is named in other records by its values, so changing valor1 has to reach the quote
// that mentions it.
TEST_F(Guardar, VariantLabelFollowsIntoQuotes) {
  SalidaGuardar r =
      guardar("admin", "variantes",
              {{"id", "61"}, {"_rev", "1"}, {"producto", "Remera"}, {"valor1", "XL"}});
  ASSERT_EQ(r.ok, "Guardado. Se actualizó el nombre en 1 movimientos ya cargados.")
      << r.err << (r.borrador ? r.borrador->err : "");
  EXPECT_EQ(s.D.rows("presupuestos")[0].get("variante"), "XL");
  // The log names a variant by its product and its value, here already the new one, because the
  // value alone would not say which product it belongs to.
  EXPECT_EQ(s.D.Cambios.back().Registro, "Remera · XL");
  EXPECT_EQ(s.D.Cambios.back().Campo, "Valor del 1er atributo");
}

TEST_F(Guardar, CarriedBalanceOfANewCustomer) {
  // For each opening balance, whether it gets a date and which movements it leaves. "1.500" is
  // read with the dot as thousands separator, so it becomes a movement of 1500 dated today. A
  // negative balance gets the date but no movement, and zero gets neither.
  struct {
    const char* saldo;
    bool fecha;
    std::string movs;
  } casos[] = {
      {"1.500", true, "[{\"f\":\"2025-06-15\",\"m\":1500}]"}, {"-200", true, ""}, {"0", false, ""}};
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.saldo);
    // The customers pile up in the same store, so each case needs a name of its own.
    std::string nombre = "Cliente " + std::to_string(n++);
    SalidaGuardar r =
        guardar("admin", "clientes", {{"nombre", nombre}, {"saldo_inicial", c.saldo}});
    ASSERT_EQ(r.ok, "Guardado.") << r.err << (r.borrador ? r.borrador->err : "");
    const Row& x = s.D.rows("clientes").back();
    EXPECT_EQ(x.get("_saldo_fecha"), c.fecha ? kHoy : "");
    EXPECT_EQ(x.get("_saldo_movs"), c.movs);
  }
}

TEST_F(Guardar, NewSubcategoryIsTakenBackWhenTheSaveFails) {
  // The whole configuration is copied, its revision included, so a leftover subcategory or a moved
  // revision would both show.
  const Config antes = s.D.Config;
  SalidaGuardar r =
      guardar("admin", "productos",
              {{"nombre", "Cola"}, {"categoria", "bebidas"}, {"subcategoria", "Jugos"}});
  ASSERT_TRUE(r.borrador);  // no cost: refused after the subcategory went in
  EXPECT_TRUE(s.D.Config == antes);
  r = guardar(
      "admin", "productos",
      {{"nombre", "Cola"}, {"costo", "5"}, {"categoria", "bebidas"}, {"subcategoria", "Jugos"}});
  ASSERT_EQ(r.ok, "Guardado.") << r.err << (r.borrador ? r.borrador->err : "");
  // "bebidas" is matched to the existing "Bebidas" whatever the letter case, and Jugos is added
  // after Gaseosas instead of opening a second category.
  EXPECT_EQ(s.D.Config.sub_cat["Bebidas"], (std::vector<std::string>{"Gaseosas", "Jugos"}));
  // Up by exactly one: the refused attempt must not have left its own increase behind.
  EXPECT_EQ(s.D.Config.rev, antes.rev + 1);
}

TEST_F(Guardar, PhotoChangeIsLoggedOnEdits) {
  // Two edits of one product: the first brings a new photo, the second asks for the photo to be
  // removed and sends no id for one.
  SalidaGuardar r = guardar("admin", "productos",
                            {{"id", "4"}, {"_rev", "1"}, {"nombre", "Libre"}, {"costo", "50"}},
                            FotoForm{"bbbbbbbbbbbbbbbbbbbb", true, false});
  ASSERT_EQ(r.ok, "Guardado.") << r.err;
  // Tells the caller that the record now refers to the photo it sent.
  EXPECT_TRUE(r.fotoTomada);
  EXPECT_EQ(fila("productos", "4")->get("_foto"), "bbbbbbbbbbbbbbbbbbbb");
  const Cambio& c = s.D.Cambios.back();
  EXPECT_EQ(c.Campo, "Foto");
  // The log shows the first six characters of a photo's id, not the whole of it.
  EXPECT_EQ(c.Antes, "foto aaaaaa");
  EXPECT_EQ(c.Despues, "foto bbbbbb");
  r = guardar("admin", "productos",
              {{"id", "4"}, {"_rev", "2"}, {"nombre", "Libre"}, {"costo", "50"}},
              FotoForm{"", false, true});
  ASSERT_EQ(r.ok, "Guardado.");
  // Removing the photo takes the field out of the row instead of leaving it there empty, and the
  // log's new value is then empty.
  EXPECT_FALSE(fila("productos", "4")->has("_foto"));
  EXPECT_EQ(s.D.Cambios.back().Despues, "");
}

TEST_F(Guardar, VolverOnlyToTheVariantsPage) {
  // volverOK gives the address back unchanged when it accepts it and an empty text when it does
  // not. It wants the local variants page with a value for id, so a bare "?id" or a full address
  // with a host is turned down.
  EXPECT_EQ(volverOK("/variantes/producto?id=3"), "/variantes/producto?id=3");
  EXPECT_EQ(volverOK("/variantes/producto?id"), "");
  EXPECT_EQ(volverOK("https://otro.sitio/variantes/producto?id=3"), "");
  // Line breaks are turned down because the address ends up in a response header, where they would
  // end the line.
  EXPECT_EQ(volverOK("/variantes/producto?id=3\r\nSet-Cookie: x"), "");
  SalidaGuardar r = guardar("admin", "variantes",
                            {{"id", "60"},
                             {"_rev", "1"},
                             {"producto", "Remera"},
                             {"valor1", "M"},
                             {"stock_inicial", "2"},
                             {"volver", "//malo.com"}});
  // An address that is not accepted does not stop the save; the answer goes to the table's own
  // page.
  EXPECT_EQ(r.url, "/t/variantes");
  // This form sends revision 2, which matches because the save before it was stored.
  r = guardar("admin", "variantes",
              {{"id", "60"},
               {"_rev", "2"},
               {"producto", "Remera"},
               {"valor1", "M"},
               {"stock_inicial", "2"},
               {"volver", "/variantes/producto?id=3"}});
  EXPECT_EQ(r.url, "/variantes/producto?id=3");
}

// A save whose file write fails leaves the document exactly as before, so
// a retry records the change once.
TEST_F(Guardar, FailedWriteUndoesEverything) {
  // Hides the file's other Caso inside this test: the answer is the same for these cases, so they
  // need no expected texts.
  struct Caso {
    const char* nombre;
    const char* tabla;
    KV form;
  };
  // Chosen for what they change besides their own row: the sale takes a number, the purchase sets
  // the product's cost, the renames rewrite other records, and the new product adds a category and
  // a subcategory. All of that has to be undone too.
  const Caso casos[] = {
      {"venta nueva",
       "ventas",
       {{"fecha", kHoy}, {"producto", "Lapicera"}, {"cantidad", "1"}, {"medio", "Efectivo"}}},
      {"compra que fija el costo",
       "compras",
       {{"fecha", kHoy},
        {"proveedor", "Prov SA"},
        {"producto", "Lapicera"},
        {"cantidad", "1"},
        {"costo_unit", "150"},
        {"medio", "Efectivo"}}},
      {"renombre de un producto",
       "productos",
       {{"id", "1"},
        {"_rev", "1"},
        {"nombre", "Birome"},
        {"unidad", "Unidad"},
        {"costo", "100"},
        {"stock_inicial", "10"}}},
      {"producto con subcategoría y categoría nuevas",
       "productos",
       {{"nombre", "Té"}, {"costo", "5"}, {"categoria", "Infusiones"}, {"subcategoria", "Hebras"}}},
      {"gasto editado",
       "gastos",
       {{"id", "50"},
        {"_rev", "1"},
        {"fecha", kHoy},
        {"categoria", "Limpieza"},
        {"medio", "Efectivo"},
        {"monto", "99"}}},
      {"apertura de bolsa",
       "aperturas",
       {{"fecha", kHoy}, {"bolsa", "Bolsa maní 10kg"}, {"cantidad", "1"}}},
      {"variante renombrada",
       "variantes",
       {{"id", "61"}, {"_rev", "1"}, {"producto", "Remera"}, {"valor1", "XL"}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    reabrir();
    // Broken after reabrir, so it is this case's store whose file write fails.
    romperGuardado();
    // The full document, with settings and change log, is what the failed save has to give back.
    const Data antes = s.D;
    SalidaGuardar r = guardar("admin", c.tabla, c.form);
    EXPECT_EQ(r.url, std::string("/t/") + c.tabla);
    EXPECT_TRUE(r.err.starts_with("No se pudo guardar el archivo de datos: ")) << r.err;
    EXPECT_TRUE(r.ok.empty());
    EXPECT_FALSE(r.fotoTomada);
    EXPECT_TRUE(s.D == antes) << "the failed save left changes in memory";
    // The retry, once the disk is fine again, records it once.
    std::filesystem::remove(dir / "datos.json.tmp");
    // The form is sent again as it was. For the edits this also shows that the revision was
    // restored, since the same _rev is accepted.
    r = guardar("admin", c.tabla, c.form);
    EXPECT_TRUE(r.ok.starts_with("Guardado.")) << r.err << (r.borrador ? r.borrador->err : "");
    // Edits list id as their first field, so this picks the new records. Their table must have
    // grown by one row, not by two, after the failed try and the retry.
    if (c.form[0].first != "id")
      EXPECT_EQ(s.D.rows(c.tabla).size(), antes.rows(c.tabla).size() + 1);
    // Reads the file back and compares it with memory, so the retry has to have written the
    // complete document and not just the last change.
    auto leido = decodeData(contenido(dir / "datos.json"));
    ASSERT_TRUE(leido.ok());
    EXPECT_TRUE(*leido == s.D) << "file and memory differ";
  }
}

TEST_F(Guardar, OneRowPerIdRule) {
  // Two rows with one id (a hand-edited file): the edit checks and replaces the first.
  auto& c = s.D.rowsMut("clientes");
  c.push_back(Row({{"id", "20"}, {"_rev", "7"}, {"nombre", "Gemela"}}));
  // Revision 7 belongs to the second row with id 20. The check looks at the first, which has 1, so
  // the save is refused as outdated.
  SalidaGuardar r = guardar("admin", "clientes", {{"id", "20"}, {"_rev", "7"}, {"nombre", "X"}});
  EXPECT_EQ(r.err, kOtra);
  r = guardar("admin", "clientes", {{"id", "20"}, {"_rev", "1"}, {"nombre", "Ana María"}});
  // Ana Díaz becomes Ana María, and the one movement in her name is rewritten along with her.
  ASSERT_EQ(r.ok, "Guardado. Se actualizó el nombre en 1 movimientos ya cargados.") << r.err;
  EXPECT_EQ(s.D.rows("clientes")[0].get("nombre"), "Ana María");
  // The twin with the same id keeps its name: the edit replaced one row, not both.
  EXPECT_EQ(s.D.rows("clientes").back().get("nombre"), "Gemela");
}

}  // namespace
}  // namespace tarvelo::prueba
