// The browser of a closed year through the router: entering a year, the tabs,
// the archived lists without actions, the downloads renamed for the year, the
// archived change log, the archive file as stored, the failures' answers, and
// a removed archive seen once the cache must read it again.
#include "exchange/cierre_ver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/archivo.h"
#include "exchange/rutas_exportar.h"
#include "store/formats.h"
#include "tables/rutas.h"
#include "tests/exchange/cierre_ver_fixture.h"
#include "tests/exchange/lectores.h"

namespace tarvelo::prueba {
namespace {

// Compared whole with the message a redirect carries, so a change of wording in the handlers must
// be made here too.
constexpr const char* kNoCerrado = "Ese año no está cerrado.";
constexpr const char* kSoloMov = "En un año cerrado solo se consultan los movimientos.";

// GoogleTest builds this anew for each test, so a test may damage or delete its archive, or change
// the live document, with no effect on the next. Both route sets are registered on the one router
// before the first request.
struct CierreVer : ::testing::Test {
  AnioCerrado m{"tarvelo-cierre-ver-"};
  void SetUp() override {
    registrarRutasTablas(*m.a, *m.r);
    registrarRutasCierreVer(*m.a, *m.r);
  }
  std::unique_ptr<Respuesta> get(const std::string& ruta) { return m.get(m.ana, ruta); }
  static bool tiene(const Respuesta& w, const std::string& x) {
    return w.escrito().find(x) != std::string::npos;
  }
};

// Builds a user that is not in the store, for tests that hand one straight to a handler or to
// cierreBar without a login.
User conRol(const std::string& login, const std::string& rol) {
  User u;
  u.Usuario = u.Nombre = login;
  u.Rol = rol;
  return u;
}

// Reads in binary mode so that line ends come back untouched. A file that can't be opened gives an
// empty string, not an error.
std::string leer(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Zero stands for "not a year". One stray character, even a space at either end, spoils the whole
// text, and a number too large for 64 bits gives 0 instead of a clamped value.
TEST(CierreVerAnio, OnlyAWholeDecimalNumberIsAYear) {
  struct Caso {
    std::string texto;
    int64_t anio;
  } casos[] = {{"2024", 2024},
               {"", 0},
               {"20x4", 0},
               {"2024 ", 0},
               {" 2024", 0},
               {"0x7E8", 0},
               {"\r\nSet-Cookie: a=b", 0},
               {"99999999999999999999", 0}};
  for (const auto& c : casos) EXPECT_EQ(anioDeRuta(c.texto), c.anio) << c.texto;
}

// Where each address of a year sends, and with which error.
TEST_F(CierreVer, RedirectsCarryTheYearAsANumberAndTheFailureTablesText) {
  // The handler writes the parsed number into the address, not the text it received, so "2024x"
  // goes on to year 0. Year 0 is then answered like any year without a close, with a second
  // redirect to the list. An empty err means the redirect carries no message.
  struct Caso {
    std::string ruta, destino, err;
  } casos[] = {
      {"/cierres/2024", "/cierres/2024/t/ventas", ""},
      // A year spelt with a line break never reaches the header.
      {"/cierres/%0D%0ASet-Cookie:%20x=1", "/cierres/0/t/ventas", ""},
      {"/cierres/2024/t/productos", "/cierres/2024/t/ventas", kSoloMov},
      {"/cierres/2024/t/clientes", "/cierres/2024/t/ventas", kSoloMov},
      {"/cierres/2024/t/nada", "/cierres/2024/t/ventas", kSoloMov},
      {"/cierres/2024x/t/productos", "/cierres/0/t/ventas", kSoloMov},
      {"/cierres/2023/t/ventas", "/cierres", kNoCerrado},
      {"/cierres/0/t/ventas", "/cierres", kNoCerrado},
      {"/cierres/abc/cambios", "/cierres", kNoCerrado},
      {"/cierres/2023/t/ventas/csv", "/cierres", kNoCerrado},
      {"/cierres/2023/archivo", "/cierres", kNoCerrado},
  };
  for (const auto& c : casos) {
    auto w = get(c.ruta);
    EXPECT_EQ(w->status(), 303) << c.ruta;
    const std::string loc = w->get("Location");
    // The message travels in the query, so the path is compared alone. Without a question mark,
    // find gives npos and substr keeps the whole address.
    EXPECT_EQ(loc.substr(0, loc.find('?')), c.destino) << c.ruta;
    EXPECT_EQ(err(*w), c.err) << c.ruta;
    // A decoded line break in the year would show up here as a header of its own.
    for (const auto& [k, v] : w->cabeceras()) EXPECT_NE(k, "Set-Cookie") << c.ruta;
  }
}

TEST_F(CierreVer, DownloadsNotOfferedAnswerNotFound) {
  // Covers tables that are not movements as well as formats that don't exist for an archived one.
  // A table such as productos gets a 404 here, while its page address redirects with a message.
  for (const char* ruta : {"/cierres/2024/t/productos/csv", "/cierres/2024/t/ventas/docx",
                           "/cierres/2024/t/clientes/xlsx", "/cierres/2024/t/ventas/plantilla"}) {
    auto w = get(ruta);
    EXPECT_EQ(w->status(), 404) << ruta;
    EXPECT_TRUE(tiene(*w, "No encontramos eso")) << ruta;
  }
}

// The handlers are called directly, without the router and its page key, so the refusals seen here
// come from the handlers themselves.
TEST_F(CierreVer, TheRoleThatMayNotViewATableOrExportIsRefused) {
  // Only administrators pass the page key; the handler's own checks still
  // hold for any role the rights may let in.
  const User vende = conRol("vero", "vendedor");
  const User gerente = conRol("gabi", "gerente");
  struct Caso {
    const User* u;
    std::string ruta;
    int status;
  } casos[] = {
      {&vende, "/cierres/2024/t/compras/xlsx", 403},  // may not view purchases
      {&vende, "/cierres/2024/t/ventas/xlsx", 403},   // may view sales, not export
      {&gerente, "/cierres/2024/t/compras/csv", 200},
  };
  for (const auto& c : casos) {
    // No router runs to fill the parameters, so they are cut from the path:
    // "/cierres/2024/t/compras/xlsx" leaves "compras/xlsx", which splits into the table "compras"
    // and the format "xlsx".
    Pedido p = Pedido::desde("GET", c.ruta);
    p.params["anio"] = "2024";
    const std::string resto = c.ruta.substr(std::string("/cierres/2024/t/").size());
    p.params["table"] = resto.substr(0, resto.find('/'));
    p.params["fmt"] = resto.substr(resto.find('/') + 1);
    Respuesta w;
    cierreOut(*m.a, w, p, *c.u);
    EXPECT_EQ(w.status(), c.status) << c.u->Rol << " " << c.ruta;
  }
  Pedido p = Pedido::desde("GET", "/cierres/2024/comprobante/11");
  p.params["anio"] = "2024";
  p.params["id"] = "11";
  const User deposito = conRol("dani", "deposito");
  Respuesta w;
  cierreComprobante(*m.a, w, p, deposito);
  EXPECT_EQ(w.status(), 403);
  EXPECT_NE(w.escrito().find("No tenés permiso"), std::string::npos);
}

// Goes through the router with a real session. The exact refusal is left open: what matters is
// that the status is not 200 and that no Content-Disposition offers a file.
TEST_F(CierreVer, ConsultaMayNotTakeTheYearsFiles) {
  m.usuario("carla", "consulta");
  const std::string tok = m.sesion("carla");
  for (const char* ruta :
       {"/cierres/2024/archivo", "/cierres/2024/comprobante/11", "/cierres/2024/t/ventas/csv"}) {
    auto w = m.get(tok, ruta);
    EXPECT_NE(w->status(), 200) << ruta;
    EXPECT_EQ(w->get("Content-Disposition"), "") << ruta;
  }
}

// Sales are counted by line (3), quotes by number (three lines, 2 quotes). An empty table such as
// cobros keeps its tab with a zero, but aperturas has none until a row is archived. The change log
// has an address of its own, without "/t/".
TEST(CierreVerBarra, TabsFollowTheRoleAndTheArchive) {
  AnioCerrado m{"tarvelo-cierre-barra-"};
  // Flattens each tab to "key|label|address", so one comparison checks content, order and the
  // absence of extra tabs.
  auto etiquetas = [](const CierreBar& b) {
    std::vector<std::string> out;
    for (const NavItem& t : b.Tabs) out.push_back(t.Key + "|" + t.Label + "|" + t.URL);
    return out;
  };
  const User admin = conRol("ana", "admin"), vende = conRol("vero", "vendedor");
  const CierreBar b = cierreBar(admin, m.arch.cierre, m.arch, "compras");
  EXPECT_EQ(b.Anio, 2024);
  EXPECT_EQ(b.Hasta, "2024-12-31");
  EXPECT_EQ(b.Activa, "compras");
  EXPECT_EQ(etiquetas(b), (std::vector<std::string>{
                              "ventas|Ventas (3)|/cierres/2024/t/ventas",
                              "compras|Compras (1)|/cierres/2024/t/compras",
                              "cobros|Cobros (0)|/cierres/2024/t/cobros",
                              "pagos|Pagos a proveedores (0)|/cierres/2024/t/pagos",
                              "gastos|Gastos (0)|/cierres/2024/t/gastos",
                              "ajustes|Ajustes de stock (0)|/cierres/2024/t/ajustes",
                              "devoluciones|Devoluciones (0)|/cierres/2024/t/devoluciones",
                              "presupuestos|Presupuestos (2)|/cierres/2024/t/presupuestos",
                              "cambios|Registro de cambios (2)|/cierres/2024/cambios",
                          }));
  for (const NavItem& t : b.Tabs) EXPECT_FALSE(t.Icon.empty()) << t.Key;

  // Bag openings appear once one was archived; a role sees only what it may view.
  ArchivoCierre con = m.arch;
  // Changes a copy, so m.arch and the bar already built from it stay as they were. The new tab is
  // expected between the returns and the quotes, not at the end.
  con.tables["aperturas"] = {Row{{"id", "20"}, {"fecha", "2024-08-01"}}};
  // With the log emptied, the seller's list is expected to end at the quotes, with no change-log
  // tab.
  con.cambiosArchivados.clear();
  EXPECT_EQ(etiquetas(cierreBar(vende, con.cierre, con, "ventas")),
            (std::vector<std::string>{
                "ventas|Ventas (3)|/cierres/2024/t/ventas",
                "cobros|Cobros (0)|/cierres/2024/t/cobros",
                "devoluciones|Devoluciones (0)|/cierres/2024/t/devoluciones",
                "aperturas|Bolsas abiertas (1)|/cierres/2024/t/aperturas",
                "presupuestos|Presupuestos (2)|/cierres/2024/t/presupuestos",
            }));

  // Renders the administrator's bar, whose active tab is compras: that link has the class "btn"
  // alone, the others "btn sec". The closing date turns from 2024-12-31 into 31/12/2024.
  const BarraCierre html = barraDe(b);
  EXPECT_EQ(html.Anio, 2024);
  for (const char* x :
       {"Año cerrado 2024 — solo consulta.", "31/12/2024", "href=\"/cierres\"",
        "← Volver a Años cerrados", "class=\"btn\" href=\"/cierres/2024/t/compras\"",
        "class=\"btn sec\" href=\"/cierres/2024/t/ventas\"", "Registro de cambios (2)"})
    EXPECT_NE(html.Html.find(x), std::string::npos) << x << "\n" << html.Html;
}

// One page is checked from both sides: the archived rows, the search form and the download link
// must be there and stay under the year's address, while live rows and the controls that change
// data must not.
TEST_F(CierreVer, TheArchivedSalesAreListedSearchedAndSortedWithoutActions) {
  auto w = get("/cierres/2024/t/ventas");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string body = w->escrito();
  for (const char* x :
       {"Año cerrado 2024 — solo consulta.", "Ventas (3)", "Marta Ruiz", "Fideos",
        "action=\"/cierres/2024/t/ventas\"", "href=\"/cierres/2024/t/ventas/xlsx\""})
    EXPECT_NE(body.find(x), std::string::npos) << x;
  // Nothing of 2025 and no way to change anything.
  EXPECT_EQ(body.find("000201"), std::string::npos);
  // These mark the button for a new sale, the cancel action, the import link and the entry form.
  for (const char* x : {"+ Nueva venta", "data-anular=\"", "/importar", "id=\"alta\""})
    EXPECT_EQ(body.find(x), std::string::npos) << x;

  // The query is in lower case and the product is not, so the search must ignore case. The
  // customer appears only on the other sale, so her absence shows that the list was filtered.
  auto q = get("/cierres/2024/t/ventas?q=fideos");
  ASSERT_EQ(q->status(), 200);
  EXPECT_TRUE(tiene(*q, "Fideos"));
  EXPECT_FALSE(tiene(*q, "Marta Ruiz"));

  // The order must use the total of the whole sale. Ascending puts 000102 (1500) before 000101
  // (2800), the reverse of their numbers, so a list left in number order fails. Sorting by line
  // would also fail, because the 800 line would bring 000101 to the front.
  for (const char* dir : {"asc", "desc"}) {
    auto o = get(std::string("/cierres/2024/t/ventas?ord=total&dir=") + dir);
    ASSERT_EQ(o->status(), 200);
    const std::string b = o->escrito();
    // Sale 000102 (1500) and 000101 (2800, two lines).
    const auto p1500 = b.find("\"Nro.\">000102<"), p2800 = b.find("\"Nro.\">000101<");
    // Both positions must be real before they are compared: npos is the largest value, so a sale
    // absent from the page would otherwise pass in one of the two directions.
    ASSERT_NE(p1500, std::string::npos);
    ASSERT_NE(p2800, std::string::npos);
    EXPECT_EQ(p1500 < p2800, std::string(dir) == "asc") << dir;
  }
}

// The bar offers no tab for a table without archived rows, yet its address must answer with an
// empty list under the year's banner, not with an error or a redirect.
TEST_F(CierreVer, ATableWithNothingArchivedStillOpensUnderItsTab) {
  auto w = get("/cierres/2024/t/aperturas");
  EXPECT_EQ(w->status(), 200);
  EXPECT_TRUE(tiene(*w, "Año cerrado 2024 — solo consulta."));
}

TEST_F(CierreVer, AnArchivedTableDownloadsUnderTheYearsNameTitleAndSubtitle) {
  // The file name carries the day of the download, not the date of the close, so the expected name
  // is built from today's date.
  const std::string hoy = digits(today());
  auto csv = get("/cierres/2024/t/ventas/csv");
  ASSERT_EQ(csv->status(), 200) << csv->escrito();
  EXPECT_EQ(csv->get("Content-Disposition"),
            "attachment; filename=\"ventas_anio_cerrado_2024_" + hoy + ".csv\"");
  EXPECT_TRUE(tiene(*csv, "Marta Ruiz"));
  EXPECT_FALSE(tiene(*csv, "000201"));

  auto pdf = get("/cierres/2024/t/compras/pdf");
  ASSERT_EQ(pdf->status(), 200);
  EXPECT_EQ(pdf->get("Content-Disposition"),
            "inline; filename=\"compras_anio_cerrado_2024_" + hoy + ".pdf\"");
  // textoDe reads from a path, so the PDF is first written to a temporary folder. The title, the
  // subtitle and a supplier from the archive are then looked for in its text.
  CarpetaTemporal c("tarvelo-cierre-ver-pdf-");
  const std::string p = c.escribir("c.pdf", pdf->escrito());
  const std::string texto = espaciosSimples(textoDe(p));
  EXPECT_NE(texto.find("Compras — año cerrado 2024"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Año cerrado — solo consulta. "), std::string::npos) << texto;
  EXPECT_NE(texto.find("Molinos"), std::string::npos) << texto;
}

TEST_F(CierreVer, TheArchivedChangeLogIsSearchedUnderTheYear) {
  auto w = get("/cierres/2024/cambios");
  ASSERT_EQ(w->status(), 200) << w->escrito();
  for (const char* x :
       {"Año cerrado 2024 — solo consulta.", "Marta Ruiz", "Yerba",
        "action=\"/cierres/2024/cambios\"", "<title>Año cerrado 2024 — Registro de cambios"})
    EXPECT_TRUE(tiene(*w, x)) << x;
  // The word is the name of the changed field, not a value, so the search must cover that column
  // too. It matches the entry about the customer's phone and drops the price change of Yerba.
  auto q = get("/cierres/2024/cambios?q=telefono");
  ASSERT_EQ(q->status(), 200);
  EXPECT_TRUE(tiene(*q, "Marta Ruiz"));
  EXPECT_FALSE(tiene(*q, ">Yerba<"));
}

TEST_F(CierreVer, TheArchiveFileIsSentByteForByte) {
  // Bytes the writer would never produce, to be sure nothing re-encodes them.
  const std::string bytes = leer(m.archivoPath) + "\n \xC3\xB1\r\n";
  // The added text follows the end of the JSON and includes a letter, so the file no longer
  // parses. The 200 below therefore also shows that the download doesn't depend on decoding the
  // archive.
  std::ofstream(m.archivoPath, std::ios::binary) << bytes;
  auto w = get("/cierres/2024/archivo");
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/json");
  EXPECT_EQ(w->get("Content-Disposition"), "attachment; filename=\"cierre-2024.json\"");
  // Compared inside EXPECT_TRUE, so a mismatch doesn't print the whole file in the test log.
  EXPECT_TRUE(w->escrito() == bytes);
}

// The altered name climbs out of the folder and back in, so it leads to a file that does exist.
// The refusal must come from the name itself, and its text is the one given for a file that isn't
// there.
TEST_F(CierreVer, TheArchiveDownloadNeverReadsANameTheCloseDoesNotWrite) {
  std::ofstream(m.dir / "otro.json") << "{}";
  m.s.D.Cierres[0].Archivo = "../" + m.dir.filename().string() + "/otro.json";
  auto w = get("/cierres/2024/archivo");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(err(*w),
            "No se encontró el archivo " + m.s.D.Cierres[0].Archivo + " en la carpeta de datos.");
}

TEST_F(CierreVer, ARemovedArchiveSendsBackOnceTheYearMustBeReadAgain) {
  // This first request loads the archive into the cache. Without it the request after the removal
  // would have to read the file and could not answer 200.
  ASSERT_EQ(get("/cierres/2024/t/ventas")->status(), 200);
  std::filesystem::remove(m.archivoPath);

  // The loaded archive stays valid while the close is the same...
  EXPECT_EQ(get("/cierres/2024/t/ventas")->status(), 200);
  // ...but the file download reads the file.
  auto a = get("/cierres/2024/archivo");
  EXPECT_EQ(a->status(), 303);
  EXPECT_EQ(err(*a), "No se encontró el archivo cierre-2024.json en la carpeta de datos.");

  olvidarArchivos(m.s);  // as a restart, a restore or a method rename leaves it
  const std::string msg =
      "No se puede abrir el año 2024: no se encontró el archivo cierre-2024.json en la carpeta "
      "de datos. Si lo tenés en una copia, copialo de nuevo a la carpeta de datos.";
  // Lists, downloads, the change log and the receipt all need the loaded archive, so they must
  // fail in the same way, back to the list of closed years with the same message.
  for (const char* ruta :
       {"/cierres/2024/t/ventas", "/cierres/2024/t/presupuestos", "/cierres/2024/t/ventas/xlsx",
        "/cierres/2024/cambios", "/cierres/2024/comprobante/11"}) {
    auto w = get(ruta);
    EXPECT_EQ(w->status(), 303) << ruta;
    // Nine characters take in the question mark, so an address further down, such as
    // "/cierres/2024", can't pass for the list.
    EXPECT_EQ(w->get("Location").substr(0, 9), "/cierres?") << ruta;
    EXPECT_EQ(err(*w), msg) << ruta;
  }
}

TEST_F(CierreVer, ADamagedArchiveSaysSo) {
  // The archive is replaced by cut JSON before the first request, so no loaded copy can hide the
  // damage.
  std::ofstream(m.archivoPath, std::ios::binary | std::ios::trunc) << "{\"anio\": ";
  auto w = get("/cierres/2024/t/ventas");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(err(*w),
            "No se puede abrir el año 2024: el archivo cierre-2024.json está dañado. Si lo tenés "
            "en una copia, copialo de nuevo a la carpeta de datos.");
}

// The year's view is shared between requests only while it is what a fresh
// one would be: the live document unchanged (its master lists are borrowed)
// and the same loaded archive.
TEST_F(CierreVer, TheYearsViewIsMadeAgainAfterALiveChangeOrANewArchive) {
  Pedido p = Pedido::desde("GET", "/cierres/2024/t/ventas");
  p.params["anio"] = "2024";
  // Opens the year as a request would, under the read lock, and returns only the store of the
  // view. Comparing two results tells whether the view was reused or made again.
  auto abrir = [&] {
    LecturaGuard g(m.s.mu);
    Respuesta w;
    auto v = vistaDe(*m.a, w, p);
    EXPECT_TRUE(v.has_value());
    return v ? v->store : nullptr;
  };
  const auto primera = abrir();
  EXPECT_EQ(abrir(), primera);
  {
    // The block releases the write lock before abrir asks for the same mutex; holding both in one
    // thread would block the test.
    EscrituraGuard w(m.s.mu);
    m.s.D.rowsMut("productos").push_back(Row{{"id", "4"}, {"nombre", "Té"}});
  }
  const auto segunda = abrir();
  EXPECT_NE(segunda, primera);
  // Addresses are compared, not contents: the view must use the live product list itself. That is
  // why the product added above makes four rows here without any copying.
  EXPECT_EQ(&segunda->D.rows("productos"), &m.s.D.rows("productos"));
  EXPECT_EQ(segunda->D.rows("productos").size(), 4u);

  // A restored archive with another sale: the pages show it, not the old view.
  m.arch.tables["ventas"].back().set("producto", "Galletitas");
  std::ofstream(m.archivoPath, std::ios::binary | std::ios::trunc) << codificarArchivo(m.arch);
  // The close in the document hasn't changed, so rewriting the file is not enough: the loaded
  // archive would still be served. Forgetting it makes the next request read the new sale line.
  olvidarArchivos(m.s);
  auto w = get("/cierres/2024/t/ventas?q=galletitas");
  ASSERT_EQ(w->status(), 200);
  EXPECT_TRUE(tiene(*w, "\"Nro.\">000102<"));
}

}  // namespace
}  // namespace tarvelo::prueba
