/*
 * Checks how the page templates are filled and printed. A test puts values, rows and JSON into a
 * Vista; faltantes compares that model with a template's markers, expandir prints it, and render
 * wraps the result in the site's frame with its title, menus and messages. The first tests cover
 * the engine on its own, the next ones whole pages built from a request, and the last the small
 * formatters. Much of the expected HTML is spelled out to the character, so a change of markup in
 * a template shows up here.
 */
#include "web/plantillas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "marco.h"
#include "tests/status_asserts.h"
#include "web/formato_web.h"
#include "web/nav.h"

namespace tarvelo {
namespace {

using prueba::Marco;

// A model for each template of the frame, with every section shown, so the
// check below looks into all of their markers.
void modelo(const std::string& tpl, Vista& v) {
  // Names without a branch here leave the model empty, so those templates must need no value at
  // all.
  if (tpl == "layout") {
    // It is static because v keeps referring to the page after this function returns.
    static Page p;  // the model shows its body without a copy
    p.Title = "Productos";
    p.Negocio = "Almacén";
    p.Active = "productos";
    p.Msg = "ok";
    p.Err = "err";
    p.Warn = {"w1"};
    p.Banner = "nueva";
    User u;
    u.Usuario = "ana";
    u.Rol = "admin";
    p.User = u;
    // The menus go into the page before vistaPagina lays the page out in the model.
    nav(p, "admin");
    vistaPagina(p, v);
    v.si("LogoNeg").si("Anon");  // both brand blocks
  } else if (tpl == "error") {
    v.set("Titulo", "t").set("Texto", "x");
  } else if (tpl == "setup") {
    v.set("Negocio", "n").set("Nombre", "x").set("Usuario", "u").si("Ejemplo");
    v.fila("Err").set("Err", "e");
  } else if (tpl == "prueba") {
    v.set("Texto", "x").set("Ayuda", "a").setJson("Datos", [](JsonWriter& w) { w.null(); });
  } else if (tpl == "kvtabla") {
    // One filled table and, below, the section for an empty one, so the check reaches the markers
    // of both.
    kvt(v, {{"Efectivo", 10}}, 10, "Nada");
    v.fila("Vacio").set("Vacio", "Nada");
  } else if (tpl == "dls") {
    // set gives back the same model and fila the new row, so the chain goes one level down at each
    // fila.
    v.fila("Lista").set("Tipo", "prod").fila("Op").set("V", "Yerba");
  } else if (tpl == "hub") {
    v.set("Icon", "🛒").set("Label", "Vender").set("Sub", "Ventas");
    v.fila("ConDatos")
        .fila("Datos")
        .set("Label", "Vendido hoy")
        .set("Valor", "$ 1")
        .set("Tip", "t");
    v.fila("Items").set("URL", "/venta").set("Icon", "🛒").set("Label", "Venta").set("Desc", "d");
  }
}

TEST(Plantillas, EveryTemplateOfTheFrameFindsEveryValueItPrints) {
  cargarPlantillas();
  std::set<std::string> propias = {"layout", "error",    "setup", "prueba",   "kvtabla", "dls",
                                   "hub",    "verclave", "jsnum", "jsbuscar", "jslayout"};
  auto nombres = nombresPlantillas();
  for (const auto& n : propias)
    EXPECT_NE(std::find(nombres.begin(), nombres.end(), n), nombres.end()) << n;
  for (const auto& n : propias) {
    Vista v;
    modelo(n, v);
    auto f = faltantes(n, v);
    EXPECT_TRUE(f.empty()) << n << ": " << (f.empty() ? "" : f.front());
    std::string out;
    EXPECT_OK(expandir(n, v, out)) << n;
  }
}

// Data for a page script goes in once, as the JSON writer wrote it; nothing
// but a setJson value can come out of x-json.
TEST(Plantillas, JsonForAScriptIsPrintedOnceAndOnlyFromSetJson) {
  // Holds what could end the script element or break its text: a closing tag, an ampersand, the
  // line separator U+2028 in UTF-8 and quotes.
  const std::string nombre = "</script><img src=x onerror=alert(1)> & \xe2\x80\xa8 \"x\"";
  Vista v;
  v.set("Texto", nombre).set("Ayuda", "a");
  v.setJson("Datos", [&](JsonWriter& w) {
    w.beginObject();
    w.member("texto", nombre);
    w.memberNum("n", 1.5);
    w.endObject();
  });
  std::string out;
  ASSERT_OK(expandir("prueba", v, out));
  // The angle brackets, the ampersand and U+2028 are written as JSON escapes, so the text is the
  // same once parsed and the element ends only where the template ends it.
  EXPECT_NE(out.find("<script type=\"application/json\" id=\"prueba-datos\">"
                     "{\"texto\":\"\\u003c/script\\u003e\\u003cimg src=x onerror=alert(1)\\u003e "
                     "\\u0026 \\u2028 \\\"x\\\"\",\"n\":1.5}</script>"),
            std::string::npos)
      << out;
  // The plain value printed through x-json: null, not the text.
  EXPECT_NE(out.find("id=\"prueba-crudo\">null</script>"), std::string::npos) << out;
  EXPECT_EQ(out.find("</script><img"), std::string::npos);

  // A value that cannot be written (not finite) is null, never half a document.
  Vista malo;
  malo.set("Texto", "x").set("Ayuda", "a");
  malo.setJson("Datos", [](JsonWriter& w) {
    w.beginArray();
    // JSON has no NaN. The array was already begun, yet the whole value becomes null and not a
    // half-written list.
    w.number(std::nan(""));
    w.endArray();
  });
  // out is emptied in the call itself, so text from the expansion before cannot satisfy the
  // search.
  ASSERT_OK(expandir("prueba", malo, out = ""));
  EXPECT_NE(out.find("id=\"prueba-datos\">null</script>"), std::string::npos) << out;

  // Setting the key again as plain text takes away its JSON standing.
  Vista otra;
  otra.set("Ayuda", "a").set("Texto", "1");
  // Same key, later set: the JSON is dropped and the plain text does not take its place in the
  // script.
  otra.setJson("Datos", [](JsonWriter& w) { w.integer(1); }).set("Datos", "alert(1)");
  ASSERT_OK(expandir("prueba", otra, out = ""));
  EXPECT_NE(out.find("id=\"prueba-datos\">null</script>"), std::string::npos) << out;
}

// The model keeps names sorted in flat arrays of its own arena and hands the
// engine views of its texts: what a page prints must not depend on the order
// values were set in, on a value set twice, or on whether the text was copied.
TEST(Plantillas, AModelPrintsTheSameHoweverItWasFilled) {
  Vista v;
  // Label is set twice and the later value holds; the earlier one must not be printed anywhere.
  v.set("Sub", "s").set("Label", "primero").set("Icon", "i").set("Label", "<b>l</b>");
  v.set("NingunaPlantillaLoImprime", "z");
  std::string prestado = "resumen & ventas";
  // Kept as a view, so prestado has to live until the last expansion of v. It replaces the copied
  // "s".
  v.setNoCopy("Sub", prestado);
  for (int i = 0; i < 40; ++i) {
    Vista& f = v.fila("Items");
    f.set("Desc", "d" + std::to_string(i)).set("URL", "/x" + std::to_string(i));
    if (i % 2) f.set("Label", "fila " + std::to_string(i));  // else the parent's Label shows
  }
  // valor gives the text as it was set; escaping happens only when it is printed.
  EXPECT_EQ(v.valor("Label"), "<b>l</b>");
  EXPECT_EQ(v.valor("NingunaPlantillaLoImprime"), "z");
  EXPECT_EQ(v.valor("Sub"), prestado);
  EXPECT_EQ(v.filas("Items"), 40u);

  std::string out;
  ASSERT_OK(expandir("hub", v, out));
  EXPECT_NE(out.find("<h1>i &lt;b&gt;l&lt;/b&gt;</h1><p class=\"sub\">resumen &amp; ventas</p>"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("primero"), std::string::npos);
  EXPECT_EQ(out.find(">z<"), std::string::npos);
  // Forty rows joined with nothing between them, so one search checks their number, order and
  // inherited labels. Even rows take the parent's Label, escaped.
  std::string esperado;
  for (int i = 0; i < 40; ++i)
    esperado += "<a class=\"hub\" href=\"/x" + std::to_string(i) +
                "\"><span class=\"ic\">i</span><b>" +
                (i % 2 ? "fila " + std::to_string(i) : std::string("&lt;b&gt;l&lt;/b&gt;")) +
                "</b><small>d" + std::to_string(i) + "</small></a>";
  EXPECT_NE(out.find("<div class=\"hubs\">" + esperado + "</div>"), std::string::npos) << out;

  // Sections shown with nothing of their own, beside one filled in between.
  Vista marcas;
  marcas.set("Label", "l").set("Icon", "i").set("Sub", "s").si("ConDatos");
  marcas.fila("ConDatos").fila("Datos").set("Label", "hoy").set("Valor", "$ 1").set("Tip", "");
  // si adds an empty shown section each time, in the order of the calls; with false it adds none.
  // Hence the 3 below: empty, filled, empty.
  marcas.si("ConDatos").si("ConDatos", false);
  ASSERT_OK(expandir("hub", marcas, out = ""));
  EXPECT_NE(out.find("<div class=\"tiles\"></div><div class=\"tiles\"><div class=\"tile\">"
                     "<div class=\"lbl\">hoy </div><div class=\"tgrande\"><b>$ 1</b></div></div>"
                     "</div><div class=\"tiles\"></div>\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(marcas.filas("ConDatos"), 3u);

  // Rows filled before their parent's values.
  Vista otro;
  // The row looks up Label and Icon in the parent when printed, so it finds values set after the
  // row was made.
  otro.fila("Items").set("URL", "/u").set("Desc", "d");
  otro.set("Label", "l").set("Icon", "i").set("Sub", "s");
  ASSERT_OK(expandir("hub", otro, out = ""));
  EXPECT_NE(out.find("href=\"/u\"><span class=\"ic\">i</span><b>l</b><small>d</small>"),
            std::string::npos)
      << out;
}

TEST(Plantillas, CheckFindsAValueTheModelNeverSets) {
  Vista v;
  v.set("Titulo", "t");  // Texto missing
  auto f = faltantes("error", v);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0], "error: Texto");
  std::string out;
  Status no = expandir("error", v, out);
  EXPECT_FALSE(no.ok());
  EXPECT_NE(no.message().find("Texto"), std::string::npos);

  // Inside a shown section, and in an included template (which sees none of the parent's values).
  Esquema e;
  ASSERT_OK(
      leerEsquema("{{%AUTOESCAPE context=\"HTML\"}}{{#S}}{{A}}{{B:x-money}}{{/S}}{{>JSNUM}}", e));
  // The modifier is cut from B:x-money: the schema lists bare names, and the included template is
  // kept apart.
  EXPECT_EQ(e.secciones.at("S").vars, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(e.includes, std::vector<std::string>{"JSNUM"});
  // A section left open and a closing mark with no opening are both refused with a message.
  EXPECT_NE(leerEsquema("{{#S}}x", e).message(), "");
  EXPECT_NE(leerEsquema("{{/S}}", e).message(), "");

  Vista h;
  h.set("Icon", "i").set("Label", "l").set("Sub", "s");
  h.fila("Items")
      .set("URL", "/x")
      .set("Label", "y");  // Icon inherited from the parent; Desc missing
  f = faltantes("hub", h);
  EXPECT_EQ(f, std::vector<std::string>{"hub: Desc"});
}

TEST(Render, PageTemplateFailureAnswers500WithNothingOfThePage) {
  Marco m;
  Pedido p = Pedido::desde("GET", "/x");
  Respuesta w;
  Vista v;
  // The model is empty, so the template fails. The answer must then be the error alone, with no
  // opening part of the page before it.
  render(*m.a, w, p, nullptr, {.tpl = "error", .title = "T"}, v);
  EXPECT_EQ(w.status(), 500);
  EXPECT_EQ(w.escrito().rfind("Error: ", 0), 0u);
  EXPECT_EQ(w.escrito().find("<html"), std::string::npos);
  Respuesta w2;
  // With falloBreve the reply keeps the status 500 but no longer starts with "Error: ".
  render(*m.a, w2, p, nullptr, {.tpl = "error", .title = "T", .falloBreve = true}, v);
  EXPECT_EQ(w2.status(), 500);
  EXPECT_EQ(w2.escrito().rfind("Error: ", 0), std::string::npos);
}

// Renders a page for a request and gives its HTML, with nobody signed in when u is null. extra
// goes in as the page's own notices, and warn only sets falloBreve.
std::string pagina(Marco& m, const std::string& destino, const User* u,
                   const std::string& tpl = "error", std::string active = "",
                   const std::vector<std::string>& extra = {}, bool warn = false) {
  Pedido p = Pedido::desde("GET", destino);
  Respuesta w;
  Vista v;
  v.set("Titulo", "Título <b>").set("Texto", "texto");
  // A value never set makes the expansion fail, so these are set even though they are empty.
  if (tpl == "setup") v.set("Negocio", "").set("Nombre", "").set("Usuario", "");
  render(*m.a, w, p, u,
         {.tpl = tpl,
          .title = "Mi página",
          .active = active,
          .avisos = extra,
          .nombreDelProducto = tpl == "setup",
          .falloBreve = warn},
         v);
  EXPECT_EQ(w.status(), 200);
  return w.escrito();
}

size_t cuenta(const std::string& s, const std::string& x) {
  size_t n = 0;
  for (size_t i = s.find(x); i != std::string::npos; i = s.find(x, i + 1)) ++n;
  return n;
}

TEST(Render, MessagesOfTheQueryShowInOrderAndEscaped) {
  Marco m;
  m.s.D.Config.negocio = "Almacén <Sur>";
  // The plus sign and %3C are decoded when the query is read, and the result is escaped again in
  // the page.
  std::string h = pagina(m, "/x?ok=Guardado&err=Mal+%3Cb%3E&warn=uno&warn=dos", nullptr);
  EXPECT_NE(h.find("<div class=\"ok\" role=\"status\">Guardado</div>"), std::string::npos);
  EXPECT_NE(h.find("<div class=\"err\" role=\"alert\">Mal &lt;b&gt;</div>"), std::string::npos);
  EXPECT_LT(h.find(">uno<"), h.find(">dos<"));
  EXPECT_NE(h.find("<title>Mi página · Almacén &lt;Sur&gt;</title>"), std::string::npos);
  EXPECT_NE(h.find("Título &lt;b&gt;"), std::string::npos);
  EXPECT_NE(h.find("function leerNum"), std::string::npos);  // number functions on every page

  // The sale screen shows them in its own notice; the setup page names the product.
  std::string v = pagina(m, "/x?ok=Guardado&err=Mal&warn=uno", nullptr, "setup");
  EXPECT_NE(v.find("<title>Mi página · Tarvelo</title>"), std::string::npos);
}

TEST(Render, ShortPasswordWarningOnlyForAdministratorsAfterTheQuerys) {
  Marco m;
  User u;
  u.Usuario = "jefa";
  u.Rol = "admin";
  u.ClaveCorta = true;
  std::string h = pagina(m, "/x?warn=primero", &u);
  // Must be found for certain: npos is the largest value and would let the order check below pass.
  ASSERT_NE(h.find(avisoClaveCorta()), std::string::npos);
  EXPECT_LT(h.find(">primero<"), h.find(avisoClaveCorta()));
  // Order of the notices: the query's, the page's own, then the short password.
  std::string w = pagina(m, "/x?warn=primero", &u, "error", "", {"extra"}, true);
  EXPECT_LT(w.find(">primero<"), w.find(">extra<"));
  EXPECT_LT(w.find(">extra<"), w.find(avisoClaveCorta()));
  u.Rol = "gerente";
  EXPECT_EQ(pagina(m, "/x", &u).find("Tu clave de administrador es corta"), std::string::npos);
}

TEST(Render, APageWithItsOwnMessagesLeavesTheQuerysOutOfTheFrame) {
  Marco m;
  Pedido p = Pedido::desde("GET", "/venta?ok=Guardado&err=Mal&warn=uno");
  Vista v;
  v.set("Titulo", "t").set("Texto", "x");
  Respuesta w;
  render(*m.a, w, p, nullptr, {.tpl = "error", .title = "T", .mensajesPropios = true}, v);
  EXPECT_EQ(w.status(), 200);
  for (const char* m : {">Guardado<", ">Mal<", ">uno<"})
    EXPECT_EQ(w.escrito().find(m), std::string::npos) << m;
}

TEST(Render, DialogErrorStaysOutOfTheMessageArea) {
  Marco m;
  Pedido p = Pedido::desde("GET", "/t/productos?err=Falta+el+nombre");
  Vista v;
  v.set("Titulo", "t").set("Texto", "x");
  Respuesta w;
  render(*m.a, w, p, nullptr, {.tpl = "error", .title = "T", .errEnDialogo = true}, v);
  EXPECT_EQ(w.escrito().find("Falta el nombre"), std::string::npos);
}

TEST(Render, SignedInPagesCarryTheBarsAndTheTrail) {
  Marco m;
  User u;
  u.Usuario = "ana";
  u.Nombre = "  ";
  u.Rol = "deposito";
  // ajustes is a page of the stock section, which is how the trail gets its link.
  std::string h = pagina(m, "/x", &u, "error", "ajustes");
  EXPECT_NE(h.find("class=\"rol-deposito\" data-u=\"ana\""), std::string::npos);
  EXPECT_NE(h.find("ana ▾"), std::string::npos);  // blank Nombre shows Usuario
  EXPECT_EQ(h.find("/s/vender"), std::string::npos);
  EXPECT_NE(h.find("/s/comprar"), std::string::npos);
  EXPECT_NE(h.find("id=\"nav2\""), std::string::npos);
  EXPECT_NE(h.find("<a href=\"/s/stock\">Stock</a> › Mi página"), std::string::npos);
  // A page without a key: section "inicio", no second bar, no trail.
  std::string e = pagina(m, "/x", &u, "error", "");
  EXPECT_EQ(e.find("id=\"nav2\""), std::string::npos);
  EXPECT_EQ(e.find("class=\"crumb\""), std::string::npos);
}

TEST(Modificadores, CallTheStoresFormatters) {
  cargarPlantillas();
  EXPECT_EQ(tipHTML("  "), "");
  EXPECT_EQ(tipHTML("a \"b\" <c>"),
            "<span class=\"tip\" tabindex=\"0\" role=\"button\" aria-label=\"Ayuda\" "
            "data-tip=\"a &quot;b&quot; &lt;c&gt;\">?</span>");
  // The unit is chosen after rounding: 999.4 stays 999 while 999.5 becomes 1 mil, and 999500 reads
  // 1 M and not 1000 mil.
  struct {
    double v;
    const char* corto;
  } cortos[] = {{1234567, "$ 1,2 M"}, {999500, "$ 1 M"},     {45300, "$ 45 mil"},
                {999.4, "$ 999"},     {-15400, "-$ 15 mil"}, {999.5, "$ 1 mil"}};
  for (const auto& c : cortos) EXPECT_EQ(montoCorto(c.v), c.corto) << c.v;
  // Halves go away from zero on both sides: 1234.5 gives 1.235 and -0.5 gives -1.
  EXPECT_EQ(money0(1234.5), "$ 1.235");
  EXPECT_EQ(money0(-0.5), "-$ 1");
  EXPECT_EQ(mesPalabras("2025-03"), "Marzo 2025");
  // What is not a real month is handed back unchanged.
  EXPECT_EQ(mesPalabras("2025-13"), "2025-13");
  EXPECT_EQ(mesPalabras("hola"), "hola");
  EXPECT_EQ(qtyKg(1.25, true), "1,25 kg");
}

}  // namespace
}  // namespace tarvelo
