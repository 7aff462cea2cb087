// The quote save, from the posted form to the answer: the numbering, every
// refusal in the order the checks run with its exact text and the document
// left as it was, the stored form key by key, the token, edits, discounts
// above the cap, validity dates, prices that moved, customers created on the
// fly, a failed save undone, and posts fired together.
#include "sales/presu_guardar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <future>

#include "store/json_reader.h"
#include "tests/carpeta_temporal.h"
#include "tests/sales/tienda_presu_guardar.h"

namespace tarvelo::prueba {
namespace {

// Deriving a class of its own gives the tests below the suite name GuardarPresu, while the shop
// and the helpers that post to it come from the base.
class GuardarPresu : public TiendaPresuGuardar {};

// A line at the price the shop charges today, so it passes the moved-price check; with the
// quantity left at its default it comes to $ 1.500. Cases about other checks use it so that their
// own fault is the one reported.
const Linea kYerba{.n = "Yerba", .p = 1500};

// nextPresu both returns a number and moves the counter, so the two are checked together. From
// 9999 it gives "9999" and leaves 10000; from there the number has five digits, since the zeros
// pad up to four and nothing is cut.
TEST(NextPresu, CounterAndTakenNumbers) {
  struct Caso {
    const char* nombre;
    int64_t sig;
    std::vector<std::string> guardados;
    std::string nro;
    int64_t sigDespues;
  } casos[] = {
      {"counter 0", 0, {}, "0001", 2},
      {"counter below 0", -4, {}, "0001", 2},
      {"four digits", 9999, {}, "9999", 10000},
      {"five digits", 10000, {}, "10000", 10001},
      {"taken numbers are skipped and still move the counter", 5, {"0005", "0004"}, "0006", 7},
      {"a number must match exactly", 5, {"5", " 0005"}, "0005", 6},
  };
  // In the skipping case the counter stands at 5, "0005" is taken, "0006" is free and the counter
  // ends at 7; "0004" lies below the counter and plays no part. With "5" and " 0005" stored,
  // "0005" still counts as free: the texts are compared as they are, neither trimmed nor read as
  // numbers.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Data d;
    d.Config.presu_sig = c.sig;
    // Rows holding nothing but nro are enough, because the search for a free number looks at no
    // other key.
    for (const auto& n : c.guardados) d.rowsMut("presupuestos").push_back(Row{{"nro", n}});
    EXPECT_EQ(nextPresu(d), c.nro);
    EXPECT_EQ(d.Config.presu_sig, c.sigDespues);
  }
}

TEST_F(GuardarPresu, StoredFormKeyByKey) {
  // The customer as typed differs from the stored one in case and accents.
  auto w = presupuestar("vendedor",
                        {{.n = "Yerba", .q = 2, .p = 1500},
                         {.n = "maní", .q = 0.5, .p = 6000},
                         {.n = "Remera", .q = 1, .p = 3000, .vl = "M"}},
                        {{"tok", "presutok2"}, {"cliente", "ana lopez"}});
  // The seller's own cap is 10%, yet this post is accepted and stored with 15: the form gives no
  // discount, so Ana López's standing one fills it, and that one may pass the cap.
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(ruta(*w), "/presupuestos/0001");
  EXPECT_EQ(param(*w, "hecho"), "presutok2");
  // 2 × 1500, 0.5 × 6000 and 1 × 3000 come to 3000 apiece; less 15% that is 2550 a line, and 3 ×
  // 2550 = 7650. No date was posted, so the quote runs 15 days from 15 June.
  EXPECT_EQ(ok(*w), "Presupuesto 0001 guardado por $ 7.650, válido hasta el 30/06/2025.");
  ASSERT_EQ(presus().size(), 3u);
  // Holds the keys the three rows share, and mas adds those of a single line. Comparing whole rows
  // also catches a key too many: Yerba must have neither unidad nor variante, and none of the
  // three may carry _iva while the shop is not a registered VAT payer.
  auto linea = [](std::string id, std::string producto, std::string cantidad, std::string precio,
                  std::initializer_list<std::pair<std::string_view, std::string>> mas) {
    Row r{{"id", std::move(id)},
          {"_rev", "1"},
          {"nro", "0001"},
          {"fecha", "2025-06-15"},
          {"valido_hasta", "2025-06-30"},
          {"cliente", "Ana López"},
          {"producto", std::move(producto)},
          {"cantidad", std::move(cantidad)},
          {"precio_unit", std::move(precio)},
          {"descuento", "15"},
          {"total", "2550"},
          {"estado", "Pendiente"},
          {"_tok", "presutok2"},
          {"usuario", "vendedor"},
          {"cargado_en", "2025-06-15 12:00:00"}};
    for (const auto& [k, v] : mas) r.set(k, v);
    return r;
  };
  // The first id depends on what the shop created before, so it is read rather than fixed. The
  // other two must follow it by one and by two, in the order the lines were posted.
  const std::string id = presus()[0].get("id");
  EXPECT_EQ(presus()[0], linea(id, "Yerba", "2", "1500", {}));
  EXPECT_EQ(presus()[1],
            linea(std::to_string(std::stoi(id) + 1), "Maní", "0.5", "6000", {{"unidad", "kg"}}));
  EXPECT_EQ(presus()[2],
            linea(std::to_string(std::stoi(id) + 2), "Remera", "1", "3000", {{"variante", "M"}}));
  // The counter began at 0, which counts as 1, so giving out 0001 leaves it at 2.
  EXPECT_EQ(m.s.D.Config.presu_sig, 2);
  EXPECT_TRUE(contenido(m.dir / "datos.json").find("presutok2") != std::string::npos);
  EXPECT_TRUE(m.s.D.Cambios.empty()) << "a new quote writes no change-log entry";

  // A registered VAT payer's lines carry the product's rate, else the default.
  m.s.D.Config.empresa.IVA = "Responsable inscripto";
  w = presupuestar("admin", {kYerba, {.n = "Envío", .p = 500}});
  ASSERT_EQ(err(*w), "");
  // The second quote's rows come after the three of the first, at 3 and 4. Yerba has a rate of its
  // own, 10.5, and Envío falls back to 21. With no customer posted there is no standing discount
  // to fill in either.
  EXPECT_EQ(presus()[3].get("_iva"), "10.5");
  EXPECT_EQ(presus()[4].get("_iva"), "21");
  EXPECT_EQ(presus()[3].get("cliente"), "");
  EXPECT_EQ(presus()[3].get("descuento"), "");
}

// The cases are posted one after another to the same shop with no reset between them, so the two
// closed quotes stored first must outlast the whole table.
TEST_F(GuardarPresu, RefusalsInOrderLeaveTheDocumentAsItWas) {
  guardada("0007", "Yerba", "2", "1500", "3000", {{"estado", "Aceptado"}, {"venta", "000050"}});
  guardada("0008", "Yerba", "2", "1500", "3000", {{"estado", "Rechazado"}});
  struct Caso {
    const char* nombre;
    // The defaults describe a post that would be accepted: a seller, one Yerba at today's price
    // and no extra fields. A case names just what it breaks, plus a second fault where the order
    // of two checks matters.
    std::string rol = "vendedor";
    std::vector<Linea> lineas = {kYerba};
    CamposV form = {};
    // A refusal goes back to the quote form, except for the role that may not make quotes at all,
    // which is sent to the list.
    std::string ruta = "/presupuesto";
    std::string err;
    bool creaCliente = false;
  };
  const std::string cap =
      "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un administrador "
      "o gerente.";
  const std::string fechaMala = "\"Válido hasta\" no es una fecha válida.";
  const std::string anterior = "\"Válido hasta\" no puede ser anterior a hoy.";
  // "antes" is the price the line was built at: p in the case that posts 1400, but p0 in the one
  // where a seller typed 1200 over 1400. The name is the stored one, even when the line says
  // "yerba".
  const std::string cambio =
      "Mientras armabas el presupuesto cambió el precio de \"Yerba\" (antes $ 1.400, ahora $ "
      "1.500). Elegí qué precio usar y volvé a tocar Guardar presupuesto.";
  const std::string vacio = "El presupuesto está vacío: agregá al menos un producto.";
  // Cases with two faults fix the order of the checks. Broken items from a role without the right
  // get the permission text; 50% on a missing quote gets the missing quote; 15% with 30 February
  // gets the cap; 30 February with an old price gets the date; an old price with a new customer
  // gets the price, and the customer must not have been created. Swapping two checks in the save
  // changes the text of one of these cases.
  const Caso casos[] = {
      {.nombre = "a role that may not make quotes",
       .rol = "deposito",
       .form = {{"items", "{"}},
       .ruta = "/t/presupuestos",
       .err = "No tenés permiso para armar presupuestos."},
      {.nombre = "no items", .form = {{"items", ""}}, .err = vacio},
      {.nombre = "an empty cart", .form = {{"items", "[]"}}, .err = vacio},
      {.nombre = "items that do not decode", .form = {{"items", "[{\"n\":"}}, .err = vacio},
      {.nombre = "an edited quote that is gone, before the discount",
       .form = {{"editar", " 0099 "}, {"descuento", "50"}},
       .err = "El presupuesto 0099 ya no existe. Tocá Vaciar y armalo de nuevo."},
      {.nombre = "an edited quote that was sold",
       .form = {{"editar", "0007"}},
       .err = "El presupuesto 0007 ya pasó a venta: ya no se puede cambiar. Tocá Vaciar, o Copiar "
              "en el presupuesto para armar uno nuevo a partir de él."},
      {.nombre = "an edited quote that was rejected",
       .form = {{"editar", "0008"}},
       .err = "El presupuesto 0008 está rechazado: ya no se puede cambiar. Tocá Vaciar, o Copiar "
              "en el presupuesto para armar uno nuevo a partir de él."},
      {.nombre = "a discount above the cap, before the date",
       .form = {{"descuento", "15"}, {"valido_hasta", "2025-02-30"}},
       .err = cap},
      {.nombre = "another customer's standing discount is no leave",
       .form = {{"descuento", "15"}, {"cliente", "Bar Central"}},
       .err = cap},
      {.nombre = "a discount that is not a number",
       .form = {{"descuento", "diez"}},
       .err = "Descuento %: \"diez\" no es un número."},
      {.nombre = "an impossible day, before the prices",
       .lineas = {{.n = "Yerba", .p = 1400}},
       .form = {{"valido_hasta", "2025-02-30"}},
       .err = fechaMala},
      {.nombre = "a date typed the screen's way",
       .form = {{"valido_hasta", "30/06/2025"}},
       .err = fechaMala},
      {.nombre = "yesterday", .form = {{"valido_hasta", "2025-06-14"}}, .err = anterior},
      {.nombre = "a price that rose while the quote was built, before the customer",
       .lineas = {{.n = "yerba", .p = 1400}},
       .form = {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}},
       .err = cambio},
      {.nombre = "a seller's typed price is no choice",
       .lineas = {{.n = "Yerba", .p = 1200, .p0 = 1400}},
       .err = cambio},
      {.nombre = "a new customer without the right to create one",
       .rol = "cajero",
       .form = {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}},
       .err = "No tenés un cliente «Don Pepe» y tu usuario no puede crear clientes. Elegí uno de "
              "la lista o pedile a un administrador que lo cargue: lo que cargaste sigue ahí."},
      {.nombre = "a new customer not agreed to",
       .form = {{"cliente", "Don Pepe"}},
       .err = "El cliente \"Don Pepe\" no existe. Cargalo primero en Clientes."},
      {.nombre = "a created customer taken back by a later line",
       .rol = "admin",
       .lineas = {kYerba, {.n = "Mate", .p = 10}},
       .form = {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}},
       .err = "El producto \"Mate\" no existe. Cargalo primero en Productos.",
       .creaCliente = true},
      {.nombre = "a quantity of 0",
       .lineas = {{.n = "Yerba", .q = 0, .p = 1500}},
       .err = "La cantidad tiene que ser mayor a 0."},
      {.nombre = "half a unit",
       .lineas = {{.n = "Yerba", .q = 2.5, .p = 1500}},
       .err = "\"Yerba\" se vende por unidad: la cantidad tiene que ser un número entero "
              "(escribiste 2,5)."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A full copy taken before the post, so the comparison afterwards covers quotes, customers,
    // the number counter and the change log at once.
    const Data antes = m.s.D;
    auto w = presupuestar(c.rol, c.lineas, c.form);
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(ruta(*w), c.ruta);
    EXPECT_EQ(err(*w), c.err);
    EXPECT_EQ(ok(*w), "");
    Data despues = m.s.D;
    // Don Pepe is added before the lines are checked and taken out again when "Mate" is not found.
    // The id he was given is not handed back, so Seq must have grown; it is then levelled so that
    // everything else can be compared.
    if (c.creaCliente) {
      EXPECT_GT(despues.Seq, antes.Seq) << "the created customer's id stays used";
      despues.Seq = antes.Seq;
    }
    EXPECT_TRUE(despues == antes) << "the refusal changed the document";
  }
  // This looks at the whole table at once. It also relies on guardada putting its rows in memory
  // without writing the file.
  EXPECT_FALSE(std::filesystem::exists(m.dir / "datos.json")) << "a refusal saved";
}

TEST_F(GuardarPresu, OneQuotePerValidToken) {
  auto w = presupuestar("vendedor", {kYerba}, {{"tok", "unotoken1"}});
  ASSERT_EQ(ok(*w), "Presupuesto 0001 guardado por $ 1.500, válido hasta el 30/06/2025.");
  const Data antes = m.s.D;
  // The repeat carries two lines where the first post had one, so a second quote or a rewritten
  // 0001 would show up in the document. The spaces around the token are trimmed before it is
  // looked up.
  w = presupuestar("vendedor", {kYerba, kYerba}, {{"tok", " unotoken1 "}});
  // Cutting at the first "&" requires hecho to be the first parameter. Without any "&", find
  // returns npos and the whole address is compared.
  EXPECT_EQ(w->get("Location").substr(0, w->get("Location").find("&")),
            "/presupuestos/0001?hecho=unotoken1");
  EXPECT_EQ(param(*w, "warn"), "Ese presupuesto ya estaba guardado (número 0001).");
  EXPECT_EQ(ok(*w), "");
  EXPECT_TRUE(m.s.D == antes) << "the repeat wrote";

  // None of these counts as a token: each post is a quote of its own.
  for (std::string t : {std::string("abcdefg"), std::string(41, 'a'), std::string("Abcdefgh"),
                        std::string("abcd-efgh")}) {
    SCOPED_TRACE(t);
    size_t n = presus().size();
    // Posting twice is what shows the token was ignored: an accepted one would turn the second
    // post into a repeat that adds no row. The four texts fail in different ways: seven
    // characters, 41 characters, a capital letter and a hyphen.
    for (int i = 0; i < 2; ++i) {
      w = presupuestar("vendedor", {kYerba}, {{"tok", t}});
      EXPECT_EQ(param(*w, "hecho"), "");
    }
    // One line per post means one row per post. It has to be an ASSERT, since the checks below
    // index n and n + 1.
    ASSERT_EQ(presus().size(), n + 2);
    EXPECT_NE(presus()[n].get("nro"), presus()[n + 1].get("nro"));
    EXPECT_FALSE(presus()[n].has("_tok"));
  }
}

TEST_F(GuardarPresu, ValidityDate) {
  struct Caso {
    int64_t dias;
    std::string dado, guardado;
  } casos[] = {
      {0, "", "2025-06-30"},           {-3, "", "2025-06-30"},
      {7, "", "2025-06-22"},           {7, " 2025-06-15 ", "2025-06-15"},
      {0, "2026-02-28", "2026-02-28"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dado + " / " + std::to_string(c.dias));
    // presu_dias matters when no date is typed: 0 and -3 both fall back to 15 days, 15 June to 30
    // June, and 7 gives 22 June. A typed date wins over the setting, may be today itself, and is
    // trimmed.
    m.s.D.Config.presu_dias = c.dias;
    auto w = presupuestar("vendedor", {kYerba}, {{"valido_hasta", c.dado}});
    ASSERT_EQ(err(*w), "");
    EXPECT_EQ(presus().back().get("valido_hasta"), c.guardado);
  }
}

TEST_F(GuardarPresu, EditReplacesEveryRowAndLogsTheChange) {
  guardada("0003", "Yerba", "2", "1500", "3000",
           {{"_rev", "3"}, {"_tok", "viejotok1"}, {"valido_hasta", "2025-06-10"}});
  guardada("0004", "Yerba", "1", "1500", "1500");
  // The second row of 0003 is stored after 0004, so an edit that removed one unbroken run of rows,
  // or just the first match, would leave Café behind.
  guardada("0003", "Café", "1", "99.99", "99.99", {{"_rev", "2"}});
  const std::vector<std::string> viejos = {presus()[0].get("id"), presus()[2].get("id")};

  // A "Vencido" quote may be edited, but not kept with its passed date.
  auto w = presupuestar("vendedor", {{.n = "Yerba", .q = 3, .p = 1500}},
                        {{"editar", "0003"}, {"valido_hasta", "2025-06-10"}});
  // This refusal must leave both rows of 0003 in place, because the edit that follows reports
  // their total as the old value.
  EXPECT_EQ(err(*w), "\"Válido hasta\" no puede ser anterior a hoy.");

  w = presupuestar("vendedor", {{.n = "Yerba", .q = 3, .p = 1500}},
                   {{"editar", " 0003 "}, {"cliente", "bar central"}, {"tok", "editatok1"}});
  ASSERT_EQ(ok(*w), "Presupuesto 0003 guardado por $ 4.500, válido hasta el 30/06/2025.");
  EXPECT_EQ(ruta(*w), "/presupuestos/0003");
  // Three rows, less the two of the old 0003, plus one new. The replacement is added at the end,
  // which is why 0004 moves to the front.
  ASSERT_EQ(presus().size(), 2u);
  EXPECT_EQ(presus()[0].get("nro"), "0004");
  const Row& r = presus()[1];
  EXPECT_EQ(r.get("nro"), "0003");
  EXPECT_EQ(r.get("fecha"), "2025-06-01") << "an edit keeps the day the quote was made";
  // The row is written anew rather than updated: _rev starts again at 1 instead of going on from 3
  // or 2, and its id matches neither of the old ones.
  EXPECT_EQ(r.get("_rev"), "1");
  EXPECT_EQ(r.get("usuario"), "vendedor");
  EXPECT_EQ(r.get("estado"), "Pendiente");
  EXPECT_EQ(r.get("_tok"), "editatok1");
  EXPECT_EQ(r.get("cliente"), "Bar Central");
  for (const auto& id : viejos) EXPECT_NE(r.get("id"), id);
  EXPECT_EQ(m.s.D.Config.presu_sig, 0) << "an edit takes no number";
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  // The old amount adds up both removed rows, 3000 + 99.99 = 3099.99, and the new one is 3 × 1500.
  // One entry stands for the whole quote, not one per row.
  EXPECT_EQ(campos(m.s.D.Cambios[0]),
            (std::vector<std::string>{"vendedor", "Presupuestos", "Presupuesto 0003", "Editado",
                                      "$ 3.099,99 · válido hasta 10/06/2025",
                                      "$ 4.500 · válido hasta 30/06/2025"}));

  // The same total and date leave no entry.
  w = presupuestar("gerente", {{.n = "Yerba", .q = 3, .p = 1500}},
                   {{"editar", "0003"}, {"cliente", "Bar Central"}});
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(m.s.D.Cambios.size(), 1u);
  // The changed user proves that the second edit was stored, even though the log did not grow.
  EXPECT_EQ(presus()[1].get("usuario"), "gerente");
}

TEST_F(GuardarPresu, ASellerKeepsAManagersDiscountOnlyForWhatTheQuoteHad) {
  auto w = presupuestar("gerente",
                        {{.n = "Yerba", .q = 2, .p = 1500}, {.n = "Remera", .p = 3000, .vl = "M"}},
                        {{"descuento", "20"}, {"cliente", "Bar Central"}});
  // (2 × 1500 + 3000) less 20% is 4800. This quote sets what the seller may keep at 20%: two Yerba
  // and one Remera in variant M.
  ASSERT_EQ(ok(*w), "Presupuesto 0001 guardado por $ 4.800, válido hasta el 30/06/2025.");
  const std::string vale =
      "El descuento de 20% de este presupuesto vale solo para lo que ya tenía. Agregaste o "
      "subiste productos: con tu usuario el descuento puede ser hasta 10%. Bajalo, o pedile a un "
      "administrador o gerente que lo guarde.";
  struct Caso {
    const char* nombre;
    // Quantities are added up by product and variant before they are compared: one "Yerba" and two
    // "yerba" make 3, above the quote's 2. Case and outer spaces do not count, so "remera" with "
    // m " is still the Remera M of the quote.
    std::vector<Linea> lineas;
    // An empty err means the edit is stored. The 15% case has fewer units than the quote, but 15
    // is not the discount the quote already had, so the ordinary cap of 10% applies.
    std::string descuento, err;
  } casos[] = {
      {"one unit more", {{.n = "Yerba", .q = 3, .p = 1500}}, "20", vale},
      {"a new product", {{.n = "Yerba", .p = 1500}, {.n = "Café", .p = 99.99}}, "20", vale},
      {"another variant is another key", {{.n = "Remera", .p = 3000, .vl = "L"}}, "20", vale},
      {"two lines adding up above the quote",
       {{.n = "Yerba", .p = 1500}, {.n = "yerba", .q = 2, .p = 1500}},
       "20",
       vale},
      {"another discount above the cap",
       {{.n = "Yerba", .p = 1500}},
       "15",
       "Tu usuario puede hacer hasta 10% de descuento. Para uno mayor, pedíselo a un "
       "administrador o gerente."},
      {"the same units in another spelling",
       {{.n = "Yerba", .q = 2, .p = 1500}, {.n = "remera", .p = 3000, .vl = " m "}},
       "20",
       ""},
      {"fewer units keep the discount", {{.n = "YERBA ", .p = 1500}}, "20,0", ""},
  };
  // Order matters here. The refused edits leave 0001 untouched, so they are all measured against
  // the manager's quote. The accepted ones replace it, so they come last; the first of the two
  // keeps the same units, and the last one cuts them to a single Yerba.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    w = presupuestar("vendedor", c.lineas,
                     {{"editar", "0001"}, {"descuento", c.descuento}, {"cliente", "Bar Central"}});
    EXPECT_EQ(err(*w), c.err);
  }
  // The last case posted "20,0"; the discount is stored in its plain form. The user checked below
  // shows that these are the seller's rows and not the manager's left in place.
  EXPECT_EQ(presus().front().get("descuento"), "20");
  EXPECT_EQ(presus().front().get("usuario"), "vendedor");
}

TEST_F(GuardarPresu, PricesThatMovedWhileTheQuoteWasBuilt) {
  // e "a" with today's signature: the earlier price.
  auto w = presupuestar("vendedor", {{.n = "Yerba", .p = 1400, .e = "a"}});
  ASSERT_EQ(err(*w), "");
  // Without the choice in e, the same 1400 is refused with the moved-price message, as the table
  // of refusals shows.
  EXPECT_EQ(presus().back().get("precio_unit"), "1400");
  // e "a" with a signature of another day: today's price, no message.
  w = presupuestar("vendedor",
                   {{.n = "Yerba", .p = 1400, .e = "a", .f0 = "0123456789abcdef01234567"}});
  // The posted 1400 would have given $ 1.400; the total in the answer shows that today's 1500
  // replaced it.
  ASSERT_EQ(ok(*w), "Presupuesto 0002 guardado por $ 1.500, válido hasta el 30/06/2025.");
  // ... unless the quote being edited already had the line at that price.
  guardada("0050", "Yerba", "1", "1400", "1400", {{"valido_hasta", "2025-06-30"}});
  w = presupuestar("vendedor",
                   {{.n = "Yerba", .p = 1400, .e = "a", .f0 = "0123456789abcdef01234567"}},
                   {{"editar", "0050"}, {"cliente", "Bar Central"}});
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(presus().back().get("precio_unit"), "1400");
  // A gerente's typed price is their own; a service's price anyone's.
  w = presupuestar("gerente",
                   {{.n = "Yerba", .p = 1200, .p0 = 1400}, {.n = "Envío", .p = 650, .p0 = 500}});
  ASSERT_EQ(err(*w), "");
  // The quote's two rows are the last two stored, in the order they were posted.
  EXPECT_EQ(presus()[presus().size() - 2].get("precio_unit"), "1200");
  EXPECT_EQ(presus().back().get("precio_unit"), "650");
  // The table of refusals turns down a seller's typed price for Yerba; for Envío, a service, the
  // same kind of change is accepted.
  w = presupuestar("vendedor", {{.n = "Envío", .p = 650, .p0 = 500}});
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(presus().back().get("precio_unit"), "650");
}

TEST_F(GuardarPresu, CustomersDiscountsAndStock) {
  // A standing discount fills an empty one on every line.
  auto w =
      presupuestar("vendedor", {kYerba, {.n = "Café", .p = 99.99}}, {{"cliente", "Ana López"}});
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(presus()[0].get("descuento"), "15");
  EXPECT_EQ(presus()[1].get("descuento"), "15");
  // 1500 less 15%. The percentage is applied line by line, and the row stores the amount after it.
  EXPECT_EQ(presus()[0].get("total"), "1275");
  // Nothing blocks a quote beyond stock.
  m.s.D.Config.bloquear_sin_stock = true;
  w = presupuestar("vendedor", {{.n = "Yerba", .q = 40, .p = 1500}});
  ASSERT_EQ(ok(*w), "Presupuesto 0002 guardado por $ 60.000, válido hasta el 30/06/2025.");
  // A customer created on the fly.
  w = presupuestar("vendedor", {kYerba},
                   {{"cliente", "Don Pepe"}, {"crear_cliente", "1"}, {"cliente_wa", " 11 5555 "}});
  ASSERT_EQ(ok(*w),
            "Presupuesto 0003 guardado por $ 1.500, válido hasta el 30/06/2025. Se creó el cliente "
            "\"Don Pepe\".");
  EXPECT_EQ(m.s.D.rows("clientes").back().get("nombre"), "Don Pepe");
  // The number was posted with spaces around it; the outer ones are dropped and the inner one
  // stays.
  EXPECT_EQ(m.s.D.rows("clientes").back().get("whatsapp"), "11 5555");
  EXPECT_EQ(presus().back().get("cliente"), "Don Pepe");
}

TEST_F(GuardarPresu, FailedSaveIsUndoneAndTheRetrySavesOnce) {
  guardada("0003", "Yerba", "2", "1500", "3000", {{"valido_hasta", "2025-06-30"}});
  romperGuardado();
  // Copied once 0003 is stored and saving is already broken, so both failed posts below are
  // measured against the same state.
  const Data antes = m.s.D;
  const CamposV nuevo = {{"tok", "guardar123"}, {"cliente", "Don Pepe"}, {"crear_cliente", "1"}};
  auto w = presupuestar("admin", {kYerba}, nuevo);
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  EXPECT_EQ(ruta(*w), "/presupuesto");
  // hecho names the token of a quote that is stored, so a failed save must leave it out.
  EXPECT_EQ(param(*w, "hecho"), "");
  Data despues = m.s.D;
  // Ids used by the failed save are not given back, so Seq is levelled first. The number counter
  // gets no such allowance and must be back where it was.
  despues.Seq = antes.Seq;
  EXPECT_TRUE(despues == antes) << "rows, counter or customer left in memory";
  // An edit's old rows come back and its entry goes.
  w = presupuestar("admin", {{.n = "Yerba", .q = 5, .p = 1500}},
                   {{"editar", "0003"}, {"tok", "editar123"}});
  // This edit takes the quote from 3000 to 7500, a change that is logged when it succeeds, so the
  // comparison below covers the log entry as well as the rows.
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  despues = m.s.D;
  despues.Seq = antes.Seq;
  EXPECT_TRUE(despues == antes) << "the edit stayed in memory";

  arreglarGuardado();
  // The very same form again. It gets 0001 because the counter was put back, it must not be taken
  // for a repeat although its token was posted before, and it creates Don Pepe afresh.
  w = presupuestar("admin", {kYerba}, nuevo);
  EXPECT_EQ(ok(*w),
            "Presupuesto 0001 guardado por $ 1.500, válido hasta el 30/06/2025. Se creó el cliente "
            "\"Don Pepe\".");
  w = presupuestar("admin", {kYerba}, nuevo);
  EXPECT_EQ(param(*w, "warn"), "Ese presupuesto ya estaba guardado (número 0001).");
  // 0003 and 0001, one row each. Among the customers, Don Pepe counts once after three posts that
  // asked to create him.
  EXPECT_EQ(presus().size(), 2u);
  EXPECT_EQ(m.s.D.rows("clientes").size(), 3u);
  EXPECT_NE(contenido(m.dir / "datos.json").find("guardar123"), std::string::npos);
}

TEST_F(GuardarPresu, PostsFiredTogether) {
  // One round may not make the two posts overlap, so there are four. Each needs a fresh token, or
  // both posts of a later round would be answered as repeats.
  for (int vuelta = 0; vuelta < 4; ++vuelta) {
    std::string t = "junto" + std::to_string(vuelta) + "abc";
    // std::launch::async gives the post a thread of its own; the default policy may put both off
    // until get() and run them in turn. The lambdas hold t by reference, so both get() calls have
    // to come before the round ends.
    auto uno = std::async(std::launch::async, [&] {
      return presupuestar("vendedor", {kYerba}, {{"tok", t}});
    });
    auto dos = std::async(std::launch::async, [&] {
      return presupuestar("vendedor", {kYerba}, {{"tok", t}});
    });
    auto a = uno.get(), b = dos.get();
    // Either thread may win, so the answers are counted instead of expecting a fixed one to save.
    // starts_with yields a bool, which adds 0 or 1.
    int guardados = 0, avisos = 0;
    for (const auto* w : {a.get(), b.get()}) {
      guardados += ok(*w).starts_with("Presupuesto ");
      avisos += param(*w, "warn").starts_with("Ese presupuesto ya estaba guardado");
      EXPECT_EQ(param(*w, "hecho"), t);
    }
    EXPECT_EQ(guardados, 1);
    EXPECT_EQ(avisos, 1);
  }
  // Eight posts of one line each leave four rows, one per token.
  EXPECT_EQ(presus().size(), 4u);
  // Two new quotes at once get two numbers.
  auto uno = std::async(std::launch::async, [&] { return presupuestar("vendedor", {kYerba}); });
  auto dos = std::async(std::launch::async, [&] { return presupuestar("gerente", {kYerba}); });
  auto a = uno.get(), b = dos.get();
  // The address carries the quote's number, so two different addresses mean two different numbers.
  // These posts have no token that could join them.
  EXPECT_NE(ruta(*a), ruta(*b));
  EXPECT_EQ(presus().size(), 6u);
  EXPECT_NE(presus()[1].get("nro"), presus()[2].get("nro"));
}

TEST_F(GuardarPresu, EntryPage) {
  // Opening the page without the right is answered with a 403 and an explanation, while posting
  // the save without it redirects to the list.
  auto w = m.get(tok.at("deposito"), "/presupuesto");
  EXPECT_EQ(w->status(), 403);
  EXPECT_NE(w->escrito().find("No tenés permiso"), std::string::npos);
  EXPECT_NE(w->escrito().find("Con tu usuario no se puede entrar ahí. Si lo necesitás, pedíselo a "
                              "quien administra el sistema."),
            std::string::npos);
  w = m.get(tok.at("vendedor"), "/presupuesto");
  EXPECT_EQ(w->status(), 200);
  EXPECT_NE(w->escrito().find("Nuevo presupuesto"), std::string::npos);
  EXPECT_NE(w->escrito().find("Guardar presupuesto"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
