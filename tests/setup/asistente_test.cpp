// The first-run wizard through the router: the step shown and its "done"
// marks, the stored next step that every save and skip moves, step 1's
// checks, the quick grid, the import, the extra folder of step 3, and what a
// failed save leaves (nothing).
#include "setup/asistente.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/categorias.h"
#include "catalogue/imagen.h"
#include "setup/empresa_control.h"
#include "setup/rutas.h"
#include "store/backup.h"
#include "store/backup_io.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {
namespace {

namespace fs = std::filesystem;
using Campos_ = std::vector<std::pair<std::string, std::string>>;

// Sends the first-run wizard's requests through a router over in-memory data kept in a temporary
// folder, then checks redirects, page text and stored values. The base fixture opens one
// administrator session and starts with the stored step at 1; derived fixtures add grid forms and
// an extra copy folder. A typical test writes m.s.D directly, posts a form or calls a handler or
// grid function, and reads the outcome through c(), a live view of the configuration. Tests of
// failed saves block the data file first, snapshot the whole Data and expect it unchanged
// afterwards.
struct Asistente : ::testing::Test {
  MarcoEnCarpeta m{"tarvelo-asistente-"};
  // Holds the session value that goes into the cookie, not the user's name.
  std::string ana;
  void SetUp() override {
    fs::create_directory(m.dir / "backups");
    registrarRutasAsistente(*m.a, *m.r);
    // The user has to exist before a session can be opened for it.
    m.usuario("ana", "admin");
    ana = m.sesion("ana");
    // Written straight to memory without a save. 1 to 3 mean the wizard is pending at that step, 0
    // that it is finished.
    m.s.D.Config.asistente = 1;
  }
  // Returns a reference to the live configuration, so a value to be compared across a request,
  // such as rev, must be copied out first.
  const Config& c() const { return m.s.D.Config; }

  // A multipart post as the frame hands it over after reading the body.
  std::unique_ptr<Respuesta> multipart(const std::string& ruta, const Campos_& campos,
                                       std::vector<Archivo> archivos = {},
                                       std::optional<std::size_t> largo = std::nullopt) {
    Pedido p = Pedido::desde("POST", ruta);
    p.cabeceras = {{"Host", "127.0.0.1:8080"},
                   {"Cookie", "zqx=" + ana},
                   {"Content-Type", "multipart/form-data; boundary=x"}};
    // The header goes out only when a length is given, which lets a caller declare a huge body
    // without building one.
    if (largo) p.cabeceras.push_back({"Content-Length", std::to_string(*largo)});
    p.remoto = "127.0.0.1:5000";
    // The reader captures by value, so the request owns its copies of the fields and files
    // whenever the handler asks for them. Fields are added in the given order, which repeated
    // names in the grid depend on.
    p.fijarLector([=](Campos& f, std::vector<Archivo>& a, EstadoCuerpo&) {
      for (const auto& [k, v] : campos) f.add(k, v);
      a = archivos;
    });
    auto w = std::make_unique<Respuesta>();
    m.r->servir(*w, p);
    return w;
  }
  std::unique_ptr<Respuesta> empresa(Campos_ campos, std::vector<Archivo> archivos = {}) {
    return multipart("/asistente/empresa", campos, std::move(archivos));
  }
  // Puts rows directly into the table, past every handler check and without a save. Ids come from
  // the shared Seq counter so they don't collide with rows created later. An empty demo leaves the
  // _demo field out altogether, which marks the product as the shop's own.
  void productos(std::vector<std::pair<std::string, std::string>> filas) {
    auto& ps = m.s.D.rowsMut("productos");
    for (auto& [nombre, demo] : filas) {
      Row r{{"id", std::to_string(++m.s.D.Seq)},
            {"_rev", "1"},
            {"nombre", nombre},
            {"tipo", "Producto"},
            {"unidad", "Unidad"},
            {"costo", "100"}};
      if (!demo.empty()) r.set("_demo", demo);
      ps.push_back(r);
    }
  }
  // A folder takes the name of the temporary data file, so opening that name for writing fails,
  // whatever rights the process has. It stays for the rest of the test, so any setup that needs a
  // working save must come before it.
  void fallarGuardado() { fs::create_directory(m.dir / "datos.json.tmp"); }
};

// --- the step shown ------------------------------------------------------

TEST(AsistentePaso, TheQueryStepWinsWhenItIsAStepElseTheStoredOneElseOne) {
  // Steps run from 1 to 3. For {9, 2} the query is out of range and the stored 2 shows; for {4, 7}
  // neither is a step, so 1 shows; for {3, 0} the query wins even though the wizard is finished.
  struct Caso {
    int64_t paso, guardado;
    int muestra;
  } casos[] = {{2, 1, 2}, {9, 2, 2}, {0, 3, 3}, {9, 0, 1}, {-1, 0, 1}, {4, 7, 1}, {3, 0, 3}};
  for (const auto& k : casos)
    EXPECT_EQ(pasoAMostrar(k.paso, k.guardado), k.muestra) << k.paso << " " << k.guardado;
}

TEST_F(Asistente, AVisitShowsTheStoredStepAndItsTitle) {
  m.s.D.Config.asistente = 2;
  // Step 9 doesn't exist, so the page falls back to the stored 2.
  auto w = m.get(ana, "/asistente?paso=9");
  ASSERT_EQ(w->status(), 200);
  const std::string b = w->escrito();
  EXPECT_NE(b.find("2. Tus productos"), std::string::npos);
  // Step 1's title must be absent, since a page that drew all the steps would pass the check
  // above.
  EXPECT_EQ(b.find("1. Los datos de tu negocio"), std::string::npos);
  EXPECT_NE(b.find("<title>Primeros pasos"), std::string::npos);

  // A finished wizard has no stored step to fall back on and opens at step 1.
  m.s.D.Config.asistente = 0;
  EXPECT_NE(m.get(ana, "/asistente")->escrito().find("1. Los datos de tu negocio"),
            std::string::npos);
}

TEST_F(Asistente, DoneMarks) {
  User u = m.s.D.Users[0];
  // Recomputes the marks at each call, so every check below sees the data as it stands at that
  // moment.
  auto hechos = [&] { return asistenteData(*m.a, 1, u).Hechos; };
  using H = std::array<bool, 3>;
  EXPECT_EQ(hechos(), (H{false, false, false}));

  // Example rows are not the shop's products; one of its own is.
  productos({{"Ejemplo", "1"}});
  EXPECT_EQ(hechos(), (H{false, false, false}));
  productos({{"Yerba", ""}});
  EXPECT_EQ(hechos(), (H{false, true, false}));

  // Company data counts for step 1 only once the wizard is finished.
  m.s.D.Config.empresa.Domicilio = "Calle 1";
  // The wizard is still pending at step 1 here, so an address alone doesn't mark the step.
  EXPECT_FALSE(hechos()[0]);
  m.s.D.Config.asistente = 0;
  EXPECT_TRUE(hechos()[0]);
  // Pending again: now asis_empresa is what marks step 1, while a non-empty extra folder marks
  // step 3. The second mark still comes from the product added earlier.
  m.s.D.Config.asistente = 1;
  m.s.D.Config.asis_empresa = true;
  m.s.D.Config.backup_extra = "/media/x";
  EXPECT_EQ(hechos(), (H{true, true, true}));
}

// --- skipping --------------------------------------------------------------

TEST_F(Asistente, SkippingMovesTheStoredStepOnlyForward) {
  const std::string listo = "/?ok=" + escaparQuery(kListo);
  // The redirect follows the step skipped, the stored value follows the furthest step reached.
  // Skipping 1 with 3 stored goes to step 2 but leaves 3 stored. Skipping 3, or a number past it,
  // stores 0 and goes to the home page.
  struct Caso {
    Campos_ form;
    int64_t antes, despues;
    std::string destino;
  } casos[] = {
      {{{"paso", "1"}}, 1, 2, "/asistente?paso=2"},
      {{{"paso", "2"}}, 0, 3, "/asistente?paso=3"},  // a finished wizard opens again
      {{{"paso", "1"}}, 3, 3, "/asistente?paso=2"},  // never lowered
      {{{"paso", "x"}}, 1, 2, "/asistente?paso=2"},  // not a number: step 1
      {{{"paso", "-4"}}, 1, 2, "/asistente?paso=2"},
      {{{"paso", "3"}}, 3, 0, listo},
      {{{"paso", "9"}}, 2, 0, listo},
      {{{"paso", "1"}, {"todo", "1"}}, 1, 0, listo},  // "Saltear todo"
  };
  for (const auto& k : casos) {
    m.s.D.Config.asistente = k.antes;
    const int64_t rev = c().rev;
    auto w = m.post(ana, "/asistente/saltar", k.form);
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(w->get("Location"), k.destino) << k.form[0].second;
    EXPECT_EQ(c().asistente, k.despues) << k.form[0].second;
    // A skip counts as one revision even when the stored step doesn't move, as in the third case.
    EXPECT_EQ(c().rev, rev + 1);
  }
}

TEST_F(Asistente, AFailedSkipSaysSoAndLeavesTheStep) {
  fallarGuardado();
  // Comparing the whole Data catches a raised revision or a leftover log entry as well as a moved
  // step.
  const Data antes = m.s.D;
  auto w = m.post(ana, "/asistente/saltar", {{"todo", "1"}});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << w->get("Location");
  EXPECT_TRUE(m.s.D == antes);
}

// --- step 1 ----------------------------------------------------------------

TEST_F(Asistente, Step1StoresTheBusinessLogsThreeFieldsAndMovesOn) {
  const int64_t rev = c().rev;
  // Values carry the blanks and local forms a person would type: the margin uses a decimal comma
  // and the CUIT has no hyphens. Its last digit is a check digit: the weighted sum of the first
  // ten is 148, 148 mod 11 is 5, and 11 - 5 gives 6.
  auto w = empresa({{"negocio", "  Almacén Julio "},
                    {"margen", "35,5"},
                    {"razon", " Julio SRL "},
                    {"cuit", "20123456786"},
                    {"iva", "Monotributista"},
                    {"domicilio", "Calle 1"},
                    {"tel", "4444"},
                    {"whatsapp", "11 5555"},
                    {"email", " ventas@julio.com.ar "}});
  EXPECT_EQ(w->get("Location"), "/asistente?paso=2&ok=" + escaparQuery(kEmpresaGuardada));
  const Empresa& e = c().empresa;
  EXPECT_EQ(c().negocio, "Almacén Julio");
  EXPECT_EQ(c().margen, 35.5);
  EXPECT_EQ(e.Razon, "Julio SRL");
  EXPECT_EQ(e.CUIT, "20-12345678-6");
  EXPECT_EQ(e.Email, "ventas@julio.com.ar");
  EXPECT_EQ(e.IVA, "Monotributista");
  EXPECT_EQ(e.WhatsApp, "11 5555");
  EXPECT_TRUE(c().asis_empresa);
  EXPECT_EQ(c().asistente, 2);
  // Name, margin, company data and step go into a single save, hence one revision.
  EXPECT_EQ(c().rev, rev + 1);
  // Only the name, the margin and the CUIT are logged; the e-mail, the address and the other
  // company fields change without an entry.
  ASSERT_EQ(m.s.D.Cambios.size(), 3u);
  EXPECT_EQ(campos(m.s.D.Cambios[0]),
            (std::vector<std::string>{"ana", "Configuración", "", "Nombre del negocio",
                                      "Mi Negocio", "Almacén Julio"}));
  EXPECT_EQ(
      campos(m.s.D.Cambios[1]),
      (std::vector<std::string>{"ana", "Configuración", "", "Margen por defecto", "40", "35.5"}));
  EXPECT_EQ(m.s.D.Cambios[2].Campo, "CUIT de la empresa");

  // After the wizard was finished, saving step 1 makes it pending again at 2;
  // a later step stays.
  m.s.D.Config.asistente = 0;
  // The stored step becomes the larger of its old value and 2: 0 turns into 2 here, while 3 below
  // stays 3.
  empresa({{"negocio", "Almacén Julio"}});
  EXPECT_EQ(c().asistente, 2);
  m.s.D.Config.asistente = 3;
  empresa({{"negocio", "Almacén Julio"}});
  EXPECT_EQ(c().asistente, 3);
}

TEST_F(Asistente, Step1MarginFromZeroToAThousandKeptWhenEmpty) {
  // Both ends of the range are accepted. The dot in " 1.000 " separates thousands, so it reads as
  // 1000 and not as 1.
  struct Caso {
    const char* margen;
    bool ok;
    double queda;
  } casos[] = {{"", true, 40},    {"0", true, 0},       {"1000", true, 1000},   {"1001", false, 40},
               {"-1", false, 40}, {"mucho", false, 40}, {" 1.000 ", true, 1000}};
  for (const auto& k : casos) {
    // Reset for each case, because an accepted margin is stored and would otherwise be what the
    // next case keeps.
    m.s.D.Config.margen = 40;
    auto w = empresa({{"negocio", "N"}, {"margen", k.margen}});
    EXPECT_EQ(err(*w), k.ok ? "" : std::string(kMargenMal)) << k.margen;
    EXPECT_EQ(c().margen, k.queda) << k.margen;
  }
}

TEST_F(Asistente, Step1RefusalsStoreNothing) {
  // The second form has both a bad CUIT and a bad e-mail and gets the CUIT's message, so that
  // check comes first. The e-mail must be a bare address, without a display name. The logo claims
  // to be a PNG, but its bytes decide. Texts are compared by prefix, since a reason follows "Logo:
  // ".
  struct Caso {
    Campos_ form;
    std::vector<Archivo> archivos;
    std::string err;
  } casos[] = {
      {{{"negocio", "  "}}, {}, std::string(kFaltaNegocio)},
      {{{"negocio", "Nuevo"}, {"cuit", "20123456780"}, {"email", "mal"}},
       {},
       std::string(kCuitEmpresaMal)},
      {{{"negocio", "Nuevo"}, {"email", "Ana <ana@x.com>"}}, {}, std::string(kEmailEmpresaMal)},
      {{{"negocio", "Nuevo"}}, {{"logo", "logo.png", "image/png", "no es una imagen"}}, "Logo: "},
  };
  // One snapshot serves every case, since no refusal may change anything. The valid name "Nuevo"
  // would show up here if fields were stored before all the checks had passed.
  const Data antes = m.s.D;
  for (const auto& k : casos) {
    auto w = empresa(k.form, k.archivos);
    EXPECT_TRUE(w->get("Location").starts_with("/asistente?paso=1&err=")) << w->get("Location");
    EXPECT_TRUE(err(*w).starts_with(k.err)) << err(*w);
    EXPECT_TRUE(m.s.D == antes) << k.err;
  }
}

TEST_F(Asistente, Step1TakesALogoAndKeepsItWhenNoneComes) {
  // Four bytes per pixel, so 8 x 8 needs 256 bytes. The image has to be real, because the handler
  // decodes what it receives.
  Imagen img{8, 8, std::vector<uint8_t>(8 * 8 * 4, 180)};
  auto jpg = aJPEG(img, 90);
  ASSERT_TRUE(jpg.ok());
  empresa({{"negocio", "N"}}, {{"logo", "logo.jpg", "image/jpeg", *jpg}});
  const std::string logo = c().empresa.Logo;
  EXPECT_FALSE(logo.empty());
  EXPECT_EQ(c().empresa.LogoW, 8);
  // Browsers send an empty, nameless part like this when no file was chosen. It must count as "no
  // new logo" and not as a bad or removed one.
  empresa({{"negocio", "N"}}, {{"logo", "", "application/octet-stream", ""}});
  EXPECT_EQ(c().empresa.Logo, logo);
}

TEST_F(Asistente, Step1SwitchesTheKindOfShopOnlyWhenItChanges) {
  const Rubro& r = listaRubros().at(1);
  empresa({{"negocio", "N"}, {"rubro", r.Key}});
  EXPECT_EQ(c().rubro, r.Key);
  for (const auto& cat : r.Cats) EXPECT_FALSE(findFold(c().cat_prod, cat).empty()) << cat;
  // A category of the shop's own makes a second application of the same kind visible: the list
  // must come out identical, with nothing added, dropped or reordered.
  m.s.D.Config.cat_prod.push_back("Mía");
  const auto cats = c().cat_prod;
  empresa({{"negocio", "N"}, {"rubro", r.Key}});
  EXPECT_EQ(c().cat_prod, cats);
  // An unknown key is ignored without touching the categories.
  empresa({{"negocio", "N"}, {"rubro", "no-existe"}});
  EXPECT_EQ(c().cat_prod, cats);
}

TEST_F(Asistente, Step1OverItsLimitIsRefusedBeforeTheBodyIsRead) {
  // The actual body is tiny; only the declared length is one byte over, so the refusal rests on
  // the header. The unchanged name below shows the form was never applied.
  auto w = multipart("/asistente/empresa", {{"negocio", "N"}}, {}, kLimiteEmpresa + 1);
  EXPECT_EQ(err(*w), kLogoGrande);
  EXPECT_EQ(c().negocio, "Mi Negocio");
  auto p = multipart("/asistente/productos", {}, {}, kLimiteProductos + 1);
  EXPECT_EQ(err(*p), kArchivoGrande);
}

TEST_F(Asistente, AFailedStep1SaveIsUndoneInMemory) {
  fallarGuardado();
  const Data antes = m.s.D;
  // The form touches the name, the margin, the CUIT and the kind of shop with its categories, so
  // undoing only part of the configuration would be noticed.
  auto w = empresa({{"negocio", "Otro"},
                    {"margen", "50"},
                    {"cuit", "20123456786"},
                    {"rubro", listaRubros().at(0).Key}});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << w->get("Location");
  EXPECT_TRUE(w->get("Location").starts_with("/asistente?paso=1&"));
  EXPECT_TRUE(m.s.D == antes);
}

// --- the grid --------------------------------------------------------------

struct Grilla : Asistente {
  // The grid's form: per row nombre, categoria, unidad, costo, precio, stock.
  static Campos_ form(const std::vector<std::array<std::string, 6>>& filas) {
    // Rows are rebuilt by position among repeated names: the third "costo" belongs to the third
    // "nombre". Empty cells are therefore sent too, as leaving one out would shift the later
    // values up a row.
    Campos_ f;
    for (const auto& r : filas) {
      f.push_back({"nombre", r[0]});
      f.push_back({"categoria", r[1]});
      f.push_back({"unidad", r[2]});
      f.push_back({"costo", r[3]});
      f.push_back({"precio", r[4]});
      f.push_back({"stock", r[5]});
    }
    return f;
  }
  std::vector<GrillaFila> filas(const Campos_& f) {
    Campos cs;
    for (const auto& [k, v] : f) cs.add(k, v);
    return filasGrilla(cs);
  }
  // Calls the grid's save directly, without the router, so the result can be inspected before it
  // becomes a page.
  ResultadoGrilla guardar(const Campos_& f) { return guardarGrilla(m.s, m.s.D.Users[0], filas(f)); }
};

TEST_F(Grilla, ValidRowsSaveWhileRowsInErrorComeBackWithTheirTexts) {
  m.s.D.Config.cat_prod = {"Almacén"};
  const int64_t rev = c().rev;
  // Four rows give two saved, one refused and one ignored. A cost without a name counts as typed
  // data; a category and a unit alone don't, and that row's "Bebidas" doesn't reach the category
  // list either.
  ResultadoGrilla r = guardar(form({
      {" Yerba ", "almacén", "Unidad", "100", "", "3"},
      {"", "Almacén", "Kilo", "50", "", ""},  // no name: refused
      {"", "Bebidas", "Kilo", "", "", ""},    // only a category and a unit: ignored
      {"Lavandina", "Limpieza", "Kilo", "80", "120", ""},
  }));
  EXPECT_EQ(r.guardados, 2);
  ASSERT_EQ(r.conError.size(), 1u);
  GrillaFila mal = r.conError[0];
  EXPECT_FALSE(mal.Err.empty());
  // The error text is only required to exist. Clearing it lets the rest of the row be compared in
  // one go with what was typed.
  mal.Err.clear();
  EXPECT_EQ(mal, (GrillaFila{"", "Almacén", "Kilo", "50", "", "", ""}));

  const auto& ps = m.s.D.rows("productos");
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].get("nombre"), "Yerba");
  // The grid's stock is stored as stock_inicial, and its price as precio_manual.
  EXPECT_EQ(ps[0].get("stock_inicial"), "3");
  EXPECT_EQ(ps[0].get("unidad"), "Unidad");
  EXPECT_EQ(ps[0].get("tipo"), "Producto");  // the table's default
  EXPECT_EQ(ps[1].get("unidad"), "Kilo");
  EXPECT_EQ(ps[1].get("precio_manual"), "120");
  // A new category joins the list once; one that differs only in case does not.
  EXPECT_EQ(c().cat_prod, (std::vector<std::string>{"Almacén", "Limpieza"}));
  // The stored step moves on although one row still needs correcting.
  EXPECT_EQ(c().asistente, 3);
  EXPECT_EQ(c().rev, rev + 2);  // the new category, then the save

  // The message joins both outcomes, and one row in error is enough to flag it as a warning. The
  // refused row comes first in the new grid, with blank rows after it for more typing.
  GrillaData g = mensajeGrilla(r);
  EXPECT_EQ(g.Msg,
            "2 productos guardados. 1 fila tiene algo para corregir: está explicado debajo de "
            "cada una.");
  EXPECT_TRUE(g.Mal);
  ASSERT_EQ(g.Filas.size(), 5u);
  EXPECT_EQ(g.Filas[0].Cat, "Almacén");
  EXPECT_EQ(g.Filas[1], GrillaFila{});
}

TEST_F(Grilla, Messages) {
  // Builds a result by hand. Blank error rows will do, because the message depends only on how
  // many there are.
  auto res = [](int s, size_t e, std::string fallo = "") {
    ResultadoGrilla r;
    r.guardados = s;
    r.conError.resize(e);
    r.fallo = std::move(fallo);
    return r;
  };
  struct Caso {
    ResultadoGrilla r;
    std::string msg;
    bool mal;
  } casos[] = {
      {res(0, 0), std::string(kGrillaVacia), true},
      {res(1, 0), "1 producto guardado. Podés cargar más o seguir.", false},
      {res(3, 0), "3 productos guardados. Podés cargar más o seguir.", false},
      {res(0, 2), "2 filas tienen algo para corregir: está explicado debajo de cada una.", true},
      {res(0, 1, "No se pudo guardar: x"), "No se pudo guardar: x", true},
  };
  // Nothing saved and nothing in error counts as an empty grid, which is a warning. A save failure
  // replaces the count of rows to correct.
  for (const auto& k : casos) {
    GrillaData g = mensajeGrilla(k.r);
    EXPECT_EQ(g.Msg, k.msg);
    EXPECT_EQ(g.Mal, k.mal) << k.msg;
  }
}

TEST_F(Grilla, AtMostFiftyRowsAndOnlyAsManyAsThereAreNames) {
  Campos_ f;
  for (int i = 0; i < 60; ++i) f.push_back({"nombre", "P" + std::to_string(i)});
  // All the names come before all the costs, which shows that pairing goes by position and not by
  // adjacency. Of the 60 rows, P0 to P49 are kept and the last ten are dropped.
  for (int i = 0; i < 60; ++i) f.push_back({"costo", "10"});
  EXPECT_EQ(guardar(f).guardados, 50);
  EXPECT_EQ(m.s.D.rows("productos").size(), 50u);
  EXPECT_EQ(m.s.D.rows("productos").back().get("nombre"), "P49");

  // Missing values of a row read as empty; values past the names are not read.
  auto fs = filas({{"nombre", "A"}, {"costo", "1"}, {"costo", "2"}});
  ASSERT_EQ(fs.size(), 1u);
  EXPECT_EQ(fs[0].Costo, "1");
  EXPECT_EQ(fs[0].Stock, "");
}

TEST_F(Grilla, AFailedSaveKeepsNothingAndGivesEveryTypedRowBack) {
  fallarGuardado();
  const Data antes = m.s.D;
  // The valid row comes back with no error of its own, the nameless one with its text, and the row
  // holding only a category is left out, hence two rows. The new category "Nueva" must be undone
  // along with the product.
  ResultadoGrilla r = guardar(form({{"Yerba", "Nueva", "Unidad", "100", "", ""},
                                    {"", "", "Unidad", "5", "", ""},
                                    {"", "Sola", "Unidad", "", "", ""}}));
  EXPECT_TRUE(m.s.D == antes);
  EXPECT_EQ(r.guardados, 0);
  EXPECT_TRUE(r.fallo.starts_with("No se pudo guardar: ")) << r.fallo;
  ASSERT_EQ(r.conError.size(), 2u);
  EXPECT_EQ(r.conError[0].Nombre, "Yerba");
  EXPECT_EQ(r.conError[0].Err, "");
  EXPECT_FALSE(r.conError[1].Err.empty());
}

TEST_F(Grilla, ThePageKeepsTheRowsAndTheWarningsAndRefusesWithoutTheRight) {
  // One refused row and one good row in the same post: the page must repeat the first and drop the
  // second, or saving again would send "Té" twice.
  auto w =
      m.post(ana, "/asistente/grilla",
             form({{"", "Almacén", "Unidad", "7", "", ""}, {"Té", "", "Unidad", "10", "", ""}}));
  ASSERT_EQ(w->status(), 200);
  const std::string b = w->escrito();
  EXPECT_NE(b.find("1 producto guardado. 1 fila tiene algo para corregir"), std::string::npos);
  EXPECT_NE(b.find("value=\"Almacén\""), std::string::npos);
  EXPECT_NE(b.find("value=\"7\""), std::string::npos);
  EXPECT_EQ(b.find("value=\"Té\""), std::string::npos);  // saved: not shown again

  // The guard lets only administrators in; the handler still checks the add right.
  m.usuario("vero", "consulta");
  User vero = m.s.D.Users.back();
  Pedido p = Pedido::desde("POST", "/asistente/grilla");
  p.fijarCuerpo("nombre=X&costo=1");
  Respuesta r;
  // Called without the router, so the handler's own permission check is the one that answers. The
  // single product counted below is the "Té" saved earlier.
  asistenteGrilla(*m.a, r, p, vero);
  EXPECT_EQ(r.status(), 403);
  EXPECT_NE(r.escrito().find("No tenés permiso"), std::string::npos);
  EXPECT_EQ(m.s.D.rows("productos").size(), 1u);
}

// --- the import ------------------------------------------------------------

TEST_F(Asistente, TheImportSkipsExistingProductsAndMovesTheStepOnlyWhenItMadeOne) {
  productos({{"Yerba", ""}});
  auto subir = [&](const std::string& csv) {
    return multipart("/asistente/productos", {}, {{"archivo", "lista.csv", "text/csv", csv}});
  };
  // Every row already exists, so the import answers normally but creates nothing and leaves the
  // step at 1.
  auto w = subir("nombre,costo\nYerba,999\n");
  ASSERT_EQ(w->status(), 200) << w->get("Location");
  EXPECT_NE(w->escrito().find("0 productos cargados · 1 ya existían."), std::string::npos);
  EXPECT_EQ(c().asistente, 1);
  EXPECT_EQ(m.s.D.rows("productos")[0].get("costo"), "100");  // never updated

  const int64_t rev = c().rev;
  // One existing, one new and one nameless row. The single product created is enough to move the
  // step from 1 to 3, and the whole file costs one revision.
  w = subir("nombre,costo\nYerba,999\nMate,50\n,3\n");
  const std::string b = w->escrito();
  EXPECT_NE(b.find("1 productos cargados · 1 ya existían · 1 fila con error (no se cargaron)."),
            std::string::npos)
      << b;
  EXPECT_EQ(c().asistente, 3);
  EXPECT_EQ(c().rev, rev + 1);
  EXPECT_EQ(m.s.D.rows("productos").size(), 2u);

  // A form without a file part and an uploaded file with no content get the same message.
  EXPECT_EQ(err(*multipart("/asistente/productos", {})), kElegiPlanilla);
  EXPECT_EQ(err(*subir("")), kElegiPlanilla);

  // This user exists only here, not in the stored data; the handler judges the right from the User
  // it is given.
  User vero;
  vero.ID = 9;
  vero.Usuario = "vero";
  vero.Rol = "vendedor";
  Pedido p = Pedido::desde("POST", "/asistente/productos");
  Respuesta r;
  asistenteProductos(*m.a, r, p, vero);
  EXPECT_EQ(err(r), kNoImporta);
}

// --- step 3 ----------------------------------------------------------------

struct Copia : Asistente {
  // A second temporary folder, apart from the data folder, plays the external disk.
  CarpetaTemporal destino{"tarvelo-asistente-copia-"};
  void SetUp() override {
    // The base setup must run first: it stores step 1, which the next line replaces with 3.
    Asistente::SetUp();
    m.s.D.Config.asistente = 3;
    m.s.D.Config.backup_extra = "/antes";
    // The copy reads the data file as it is on disk.
    std::ofstream(m.dir / "datos.json") << "{}";
  }
};

TEST_F(Copia, AGoodFolderIsCopiedStoredAndFinishesTheWizard) {
  // The "copias" folder isn't made beforehand, so the copy has to create it.
  const std::string carpeta = (destino.dir / "copias").string();
  // Both fields are filled in, and the typed backup_otra wins over the chosen backup_extra.
  auto w = m.post(ana, "/asistente/copia", {{"backup_extra", "/otra"}, {"backup_otra", carpeta}});
  EXPECT_EQ(w->get("Location"), "/?ok=" + escaparQuery(kListo));
  EXPECT_EQ(c().backup_extra, carpeta);
  EXPECT_EQ(c().asistente, 0);
  // The copy's file name carries the current date.
  EXPECT_TRUE(fs::exists(fs::path(carpeta) / ("tarvelo-" + copias::fechaCompacta() + ".json")));
  ASSERT_FALSE(m.s.D.Cambios.empty());
  EXPECT_EQ(campos(m.s.D.Cambios.back()),
            (std::vector<std::string>{"ana", "Configuración", "", "Carpeta de copia extra",
                                      "/antes", carpeta}));
}

TEST_F(Copia, RefusalsLeaveThePreviousFolder) {
  // A regular file used as a parent: no folder can be created beneath it, whatever rights the
  // process has.
  std::ofstream(destino.dir / "archivo") << "x";
  const std::string bajoArchivo = (destino.dir / "archivo" / "copias").string();
  // The first case has only blanks in both fields, which counts as no choice. A relative path is
  // refused, and the message repeats the folder as typed.
  struct Caso {
    Campos_ form;
    std::string err;
  } casos[] = {
      {{{"backup_extra", " "}, {"backup_otra", ""}}, std::string(kElegiCarpeta)},
      {{{"backup_otra", "relativa/copias"}}, "No se pudo usar relativa/copias: "},
      {{{"backup_otra", bajoArchivo}}, "No se pudo usar " + bajoArchivo + ": "},
  };
  const Data antes = m.s.D;
  for (const auto& k : casos) {
    auto w = m.post(ana, "/asistente/copia", k.form);
    EXPECT_TRUE(w->get("Location").starts_with("/asistente?paso=3&err=")) << w->get("Location");
    EXPECT_TRUE(err(*w).starts_with(k.err)) << err(*w);
    EXPECT_TRUE(m.s.D == antes) << k.err;
  }
}

TEST_F(Copia, AFailedCopyLeavesThePreviousFolderAndTheWizardPending) {
  // The replacement writer refuses each copy while this object lives, so the folder itself is
  // usable and only the writing fails. It needs a name: an unnamed temporary would be destroyed at
  // the end of this statement.
  ScopedEscritorExtra falla(
      [](const std::string&, std::string_view) { return Status::Invalid("disco lleno"); });
  const std::string carpeta = destino.dir.string();
  auto w = m.post(ana, "/asistente/copia", {{"backup_otra", carpeta}});
  // The user gets advice on what to check in place of the writer's own "disco lleno".
  EXPECT_EQ(err(*w), "No se pudo copiar a " + carpeta +
                         ". Revisá que el pendrive o el disco estén conectados y que la "
                         "dirección esté bien escrita.");
  EXPECT_EQ(c().backup_extra, "/antes");
  EXPECT_EQ(c().asistente, 3);
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // The home page's warning keeps the copy's error.
  EXPECT_FALSE(m.s.extraErr.empty());
}

TEST_F(Copia, AFailedSaveAfterTheCopyKeepsThePreviousFolder) {
  fallarGuardado();
  // The folder is good, so the copy succeeds and the error comes from the save after it. The
  // copied file doesn't make the folder count as chosen: the setting and the step both go back.
  auto w = m.post(ana, "/asistente/copia", {{"backup_otra", destino.dir.string()}});
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << w->get("Location");
  EXPECT_EQ(c().backup_extra, "/antes");
  EXPECT_EQ(c().asistente, 3);
}

}  // namespace
}  // namespace tarvelo::prueba
