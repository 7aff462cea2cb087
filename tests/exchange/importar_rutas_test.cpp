// The import pages through the router: who may import, the upload's
// failures, the result page, the confirmation draft, and the template.
#include "exchange/importar_rutas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/importar.h"
#include "exchange/plantilla.h"
#include "exchange/xlsx.h"
#include "store/formats.h"
#include "store/store.h"
#include "tests/exchange/zip_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {
namespace {

// Sends requests through the real router to a shop with three users of different roles and one
// product, Yerba at cost 100. The tests look both at the response and at the rows left in the
// store.
struct Importar : ::testing::Test {
  MarcoEnCarpeta m{"tarvelo-importar-rutas-"};
  std::string ana, vero, gabi;
  void SetUp() override {
    std::filesystem::create_directory(m.dir / "backups");
    // The routes have to be on the router before a test sends its first request.
    registrarRutasImportar(*m.a, *m.r);
    m.usuario("ana", "admin");
    m.usuario("vero", "vendedor");
    m.usuario("gabi", "gerente");
    ana = m.sesion("ana");
    vero = m.sesion("vero");
    gabi = m.sesion("gabi");
    m.s.D.rowsMut("productos") = {Row{
        {"id", "1"}, {"_rev", "1"}, {"nombre", "Yerba"}, {"tipo", "Producto"}, {"costo", "100"}}};
    // Seq matches the highest id in use, so rows created by an import do not take id 1 again.
    m.s.D.Seq = 1;
  }

  // A multipart upload as the frame hands it over after reading the body.
  std::unique_ptr<Respuesta> subir(const std::string& tok, const std::string& tabla,
                                   std::vector<std::pair<std::string, std::string>> campos,
                                   std::vector<Archivo> archivos, EstadoCuerpo estado = {}) {
    Pedido p = Pedido::desde("POST", "/t/" + tabla + "/importar");
    p.cabeceras = {{"Host", "127.0.0.1:8080"},
                   {"Cookie", "zqx=" + tok},
                   {"Content-Type", "multipart/form-data; boundary=x"}};
    p.remoto = "127.0.0.1:5000";
    // Stands in for the body parser. It captures by copy, so it does not depend on the arguments
    // of this call staying alive. A cut or oversized body hands over its state with no fields and
    // no files.
    p.fijarLector([=](Campos& f, std::vector<Archivo>& a, EstadoCuerpo& e) {
      e = estado;
      if (estado.cortado || estado.excedido) return;
      for (const auto& [k, v] : campos) f.add(k, v);
      a = archivos;
    });
    auto w = std::make_unique<Respuesta>();
    m.r->servir(*w, p);
    return w;
  }
  // Posts one CSV to products. The update field is sent only when wanted, as a browser leaves an
  // unticked checkbox out of the form.
  std::unique_ptr<Respuesta> subirCsv(const std::string& tok, const std::string& csv,
                                      bool actualizar = false) {
    std::vector<std::pair<std::string, std::string>> c;
    if (actualizar) c.emplace_back("actualizar", "1");
    return subir(tok, "productos", c, {{"archivo", "lista.csv", "text/csv", csv}});
  }
  // The confirmation token the page holds.
  static std::string pend(const Respuesta& w) {
    // The token is the text between this marker and the next quote. A page that asks for no
    // confirmation has no marker and gives an empty string.
    const std::string body = w.escrito(), marca = "name=\"pend\" value=\"";
    auto p = body.find(marca);
    if (p == std::string::npos) return "";
    p += marca.size();
    return body.substr(p, body.find('"', p) - p);
  }
};

TEST_F(Importar, WhoMayImportWhat) {
  struct Caso {
    std::string tok, ruta, destino;
  };
  // Redirects carry their message in the address, percent-encoded: %C3%A9 is the é of "tenés" in
  // UTF-8.
  const std::string sinPermiso = "/?err=No+ten%C3%A9s+permiso.";
  // A table that does not exist gets the same answer as one the user may not import. Openings have
  // their own reason, which points to the other way of loading them.
  const Caso casos[] = {
      {vero, "/t/productos/importar", sinPermiso},
      {ana, "/t/presupuestos/importar", sinPermiso},
      {ana, "/t/devoluciones/importar", sinPermiso},
      {ana, "/t/nada/importar", sinPermiso},
      {ana, "/t/aperturas/importar",
       "/t/aperturas?err=Las+bolsas+abiertas+no+se+importan%3A+se+cargan+de+a+una+con+%22Abrir+"
       "bolsa%22."},
  };
  for (const Caso& c : casos) {
    auto w = m.get(c.tok, c.ruta);
    EXPECT_EQ(w->status(), 303) << c.ruta;
    EXPECT_EQ(w->get("Location"), c.destino) << c.ruta;
  }
  auto w = m.get(ana, "/t/clientes/importar");
  EXPECT_EQ(w->status(), 200);
  const std::string body = w->escrito();
  // The star marks a required column, as it does in the template's headings.
  EXPECT_NE(body.find("<b>Cliente</b>*"), std::string::npos);
  EXPECT_NE(body.find("name=\"actualizar\""), std::string::npos);
  EXPECT_EQ(m.get(ana, "/t/ventas/importar")->escrito().find("name=\"actualizar\""),
            std::string::npos)
      << "updating is for master tables and variants";
  // The page does not offer the reason column for sales, since the import fills it in itself for
  // past dates.
  EXPECT_EQ(m.get(ana, "/t/ventas/importar")->escrito().find("Por qué va con otra fecha"),
            std::string::npos);
}

TEST_F(Importar, AnUploadThatCannotRunGoesBackWithItsReason) {
  const std::string vuelta = "/t/productos/importar?err=";
  EXPECT_EQ(subir(ana, "productos", {}, {})->get("Location"), vuelta + "Eleg%C3%AD+un+archivo.");
  // A browser with no file chosen sends the part, nameless and empty.
  EXPECT_EQ(subir(ana, "productos", {}, {{"archivo", "", "application/octet-stream", ""}})
                ->get("Location"),
            vuelta + "Eleg%C3%AD+un+archivo.");
  // A body cut off while being read is answered with the size message.
  EXPECT_EQ(subir(ana, "productos", {}, {}, {.cortado = true})->get("Location"),
            vuelta + "El+archivo+es+demasiado+grande+%28m%C3%A1ximo+8+MB%29.");
  // Here the upload itself is fine and the refusal comes from the engine, carried back in the err
  // parameter.
  auto w = subirCsv(ana, "Costo\n1\n");
  EXPECT_EQ(param(*w, "err"),
            "Falta la columna \"Producto\" en el encabezado. Bajá la plantilla para ver el "
            "formato.");
}

TEST_F(Importar, AFileOverEightMegabytesIsRefusedBeforeItIsRead) {
  const std::string grande =
      "/t/productos/importar?err=El+archivo+es+demasiado+grande+%28m%C3%A1ximo+8+MB%29.";
  // Declared: the body is never read.
  Pedido p = Pedido::desde("POST", "/t/productos/importar");
  // The declared length alone has to be enough: 9,000,000 bytes is over 8 MB whether a megabyte is
  // counted as 1,000,000 or 1,048,576 bytes.
  p.cabeceras = {{"Host", "127.0.0.1:8080"},
                 {"Cookie", "zqx=" + ana},
                 {"Content-Type", "multipart/form-data; boundary=x"},
                 {"Content-Length", std::to_string(9'000'000)}};
  p.remoto = "127.0.0.1:5000";
  // Turns true only if the router calls the reader, which is how the test knows whether the body
  // was touched.
  bool leido = false;
  p.fijarLector([&](Campos&, std::vector<Archivo>&, EstadoCuerpo&) { leido = true; });
  Respuesta w;
  m.r->servir(w, p);
  EXPECT_EQ(w.get("Location"), grande);
  EXPECT_FALSE(leido);
  // Undeclared: refused once read.
  auto l = subir(ana, "productos", {},
                 {{"archivo", "p.csv", "text/csv", "Producto\n" + std::string(9'000'000, 'x')}});
  EXPECT_EQ(l->get("Location"), grande);
  // Still just Yerba, so neither attempt stored anything.
  EXPECT_EQ(m.s.D.rows("productos").size(), 1u);
}

TEST_F(Importar, TheResultShowsWhatTheFileBroughtAsText) {
  // Row 1 is the heading. Row 2 is new, row 3 meets the stored Yerba ignoring case and is skipped
  // because updating is off, and row 4 has a cost that is not a number.
  auto w = subirCsv(ana, "Producto;Costo ($)\n<img src=x onerror=alert(1)>;10\nyerba;20\nMal;x\n");
  ASSERT_EQ(w->status(), 200);
  const std::string body = w->escrito();
  EXPECT_NE(body.find("1 nuevos · 1 saltados (ya existían) · 1 con error."), std::string::npos);
  EXPECT_NE(body.find("Fila 4: Costo ($): &quot;x&quot; no es un número"), std::string::npos);
  EXPECT_NE(body.find("Antes de importar se guardó una copia de seguridad automática."),
            std::string::npos);
  // The name is stored exactly as it came and escaped only when shown, so the raw tag must not be
  // in the page while the row below does hold it.
  EXPECT_EQ(body.find("<img src=x"), std::string::npos);
  EXPECT_EQ(m.s.D.rows("productos").back().get("nombre"), "<img src=x onerror=alert(1)>");
}

TEST_F(Importar, BigChangesWaitForTheUploadersConfirmation) {
  // Yerba goes from 100 to 250, which counts as a big change and holds back the whole file, the
  // new product included.
  const std::string csv = "Producto;Costo ($)\nYerba;250\n<b>Nuevo</b>;5\n";
  auto w = subirCsv(ana, csv, true);
  ASSERT_EQ(w->status(), 200);
  std::string body = w->escrito();
  EXPECT_NE(body.find("Antes de importar, revisá estos cambios grandes"), std::string::npos);
  EXPECT_NE(body.find("Todavía no se cargó nada."), std::string::npos);
  EXPECT_EQ(m.s.D.rows("productos").size(), 1u);
  EXPECT_EQ(m.s.D.rows("productos")[0].get("costo"), "100");
  const std::string tok = pend(*w);
  // With an empty token the posts below would fail for another reason and prove nothing about who
  // owns it.
  ASSERT_FALSE(tok.empty());

  // Another user's post of the token finds nothing (and the token is spent).
  const std::string vencido =
      "/t/productos/importar?err=Pas%C3%B3+mucho+tiempo%3A+eleg%C3%AD+el+"
      "archivo+de+nuevo.";
  // Gabi gets the expired message and not the permission one, so it is the token that stops her
  // and not her role.
  EXPECT_EQ(subir(gabi, "productos", {{"pend", tok}}, {})->get("Location"), vencido);
  EXPECT_EQ(m.s.D.rows("productos")[0].get("costo"), "100");

  // The file is uploaded again because Gabi's attempt used up the first token.
  const std::string tok2 = pend(*subirCsv(ana, csv, true));
  // The confirming post carries no file: the rows come from what was kept at the upload. The
  // update choice is sent again along with the token.
  auto c = subir(ana, "productos", {{"pend", tok2}, {"actualizar", "1"}}, {});
  ASSERT_EQ(c->status(), 200);
  EXPECT_NE(c->escrito().find("1 nuevos · 1 actualizados."), std::string::npos);
  EXPECT_EQ(m.s.D.rows("productos")[0].get("costo"), "250");
  EXPECT_EQ(m.s.D.rows("productos")[1].get("nombre"), "<b>Nuevo</b>");
  // Used once.
  EXPECT_EQ(subir(ana, "productos", {{"pend", tok2}}, {})->get("Location"), vencido);
}

TEST(ImportarPlantilla, ExamplesByKind) {
  // Builds a field with just the parts exampleFor is tested on. Required and optional versions of
  // one kind can give different examples.
  auto campo = [](Kind k, bool req, std::string key = "x", std::vector<std::string> opts = {}) {
    Field f;
    f.Key = std::move(key);
    f.Kind = k;
    f.Req = req;
    f.Opts = std::move(opts);
    return f;
  };
  struct Caso {
    Field f;
    std::string ejemplo;
  };
  // A list gives its first option. Phone and CUIT have an example even when optional, while
  // numbers, percentages and amounts need the field to be required. The example mark goes in a
  // required field keyed "nombre", not in another required text.
  const Caso casos[] = {
      {campo(Kind::sel, false, "tipo", {"Producto", "Servicio"}), "Producto"},
      {campo(Kind::sel, true, "x", {}), ""},
      {campo(Kind::sel, true, "nombre", {}), std::string(kMarcaEjemplo)},
      {campo(Kind::tel, false), std::string(kTelEjemplo)},
      {campo(Kind::cuit, false), std::string(kCuitEjemplo)},
      {campo(Kind::num, false), ""},
      {campo(Kind::num, true), "10"},
      {campo(Kind::pct, true), "40"},
      {campo(Kind::money, true), "1500"},
      {campo(Kind::money, false), ""},
      {campo(Kind::date, true), dmy(today())},
      {campo(Kind::text, true, "nombre"), std::string(kMarcaEjemplo)},
      {campo(Kind::text, true, "descripcion"), ""},
      {campo(Kind::text, false, "nombre"), ""},
  };
  for (const Caso& c : casos) EXPECT_EQ(exampleFor(c.f), c.ejemplo) << c.f.Key;
  // The sample CUIT must itself pass the check that cuitOK makes.
  EXPECT_TRUE(cuitOK(kCuitEjemplo));
  EXPECT_EQ(kTelEjemplo.size(), 10u);
}

TEST(ImportarPlantilla, TheWorkbookOfEachTable) {
  Config c = defaultConfig();
  // Writes the template and reads it back with the import's own reader. The check inside is
  // non-fatal because fatal ones cannot be used in a function that returns a value.
  auto leer = [&](std::string_view tabla) {
    auto x = readXLSXCeldas(plantillaXlsx(*findTable(tabla), c));
    EXPECT_TRUE(x.ok());
    return *x;
  };
  auto prods = leer("productos");
  // One heading row and one example row.
  ASSERT_EQ(prods.filas.size(), 2u);
  const auto& h = prods.filas[0];
  // Gives the size of the heading row when the title is missing, which is why a check that the
  // result is smaller comes before using it as an index.
  auto col = [&](const std::string& titulo) {
    return static_cast<size_t>(std::find(h.begin(), h.end(), titulo) - h.begin());
  };
  ASSERT_LT(col("Producto *"), h.size());
  EXPECT_EQ(prods.filas[1][col("Producto *")], kMarcaEjemplo);
  EXPECT_EQ(prods.filas[1][col("Tipo")], "Producto");
  EXPECT_EQ(prods.filas[1][col("Se vende por")], "Unidad");
  ASSERT_LT(col("Costo ($)"), h.size());
  // Cost gets no example, and since the row may end before that column, both a missing cell and an
  // empty one are accepted.
  EXPECT_TRUE(col("Costo ($)") >= prods.filas[1].size() ||
              prods.filas[1][col("Costo ($)")].empty());

  auto ventas = leer("ventas");
  const auto& hv = ventas.filas[0];
  // Without two headings the unsigned subtraction below would wrap round to a huge index.
  ASSERT_GE(hv.size(), 2u);
  EXPECT_EQ(hv[hv.size() - 2], "Precio unitario (opcional, para historial)");
  EXPECT_EQ(hv.back(), "Costo unitario (opcional, para historial)");
  EXPECT_EQ(std::find(hv.begin(), hv.end(), "Por qué va con otra fecha"), hv.end());
  EXPECT_EQ(hv[0], "Fecha *");
  EXPECT_EQ(ventas.filas[1][0], dmy(today()));

  const std::string cli = plantillaXlsx(*findTable("clientes"), c);
  EXPECT_EQ(archivoPlantilla(*findTable("clientes")), "plantilla_clientes.xlsx");
  // The sheet is named after the table's title, not its key.
  EXPECT_NE(miembro(cli, "xl/workbook.xml").find("name=\"Clientes\""), std::string::npos);
  // Each column as wide as its heading's bytes plus 6: "Cliente *" is 9.
  EXPECT_NE(miembro(cli, "xl/worksheets/sheet1.xml").find("width=\"15\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
