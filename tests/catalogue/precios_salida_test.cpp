// The downloads of the price list: the export set's columns, the order
// catalogue's record and page, and the route's answers.
#include "catalogue/precios_salida.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "precios_fixture.h"
#include "store/candado.h"
#include "web/whatsapp.h"

namespace tarvelo::prueba {
namespace {

using Lista = std::vector<std::string>;
using nlohmann::ordered_json;

// Runs a raw query string through leerQuery and pfilter, as a request would, and returns the
// export set or the catalogue's record. Both helpers hold the read lock for the whole call and
// pass a fixed date, so the expected 25/12/2026 does not depend on the day of the run.
struct Salida : TiendaPrecios {
  expSet set(std::string_view query) {
    LecturaGuard g(s.mu);
    return preciosSet(s, pfilter(s.D.Config, leerQuery(query)), "2026-12-25");
  }
  ordered_json datos(std::string_view query) {
    LecturaGuard g(s.mu);
    // ordered_json keeps the keys in the order of the text. The plain json type sorts them: the
    // record's alphabetical order would then pass however it was written, and the items' N, C, K
    // order could not match.
    return ordered_json::parse(
        catalogoDatos(s, pfilter(s.D.Config, leerQuery(query)), "2026-12-25"));
  }
};

// std::get throws when the cell holds a number, so a price that lands in a text column fails the
// test instead of comparing as an empty text.
std::string texto(const Celda& c) { return std::get<std::string>(c); }

// Subcategoría and Variantes appear when some listed row has one: Otros alone has neither, Almacén
// brings the first and Ropa the second. Código follows the cod option instead: cat=Otros lists
// just Bolsa, which has no code, and cod=1 still adds the column. The empty query lists what is in
// stock with codes on, hence all six.
TEST(PreciosSet, ColumnsDecidedOverAllListedRows) {
  Salida t;
  struct {
    const char* query;
    Lista cols;
  } casos[] = {
      {"f=1&cat=Otros", {"Producto", "Categoría", "Precio"}},
      {"f=1&cod=1&cat=Otros", {"Código", "Producto", "Categoría", "Precio"}},
      {"f=1&cat=Otros&cat=Almac%C3%A9n", {"Producto", "Categoría", "Subcategoría", "Precio"}},
      {"f=1&cat=Otros&cat=Ropa", {"Producto", "Categoría", "Variantes", "Precio"}},
      {"", {"Código", "Producto", "Categoría", "Subcategoría", "Variantes", "Precio"}},
  };
  for (const auto& c : casos) {
    expSet e = t.set(c.query);
    EXPECT_EQ(e.Cols, c.cols) << c.query;
    // Asserted before back() is called, which is undefined on an empty vector.
    ASSERT_EQ(e.Tipos.size(), e.Cols.size()) << c.query;
    EXPECT_EQ(e.Tipos.back(), "money");
    for (size_t i = 0; i + 1 < e.Tipos.size(); ++i) EXPECT_EQ(e.Tipos[i], "text");
    for (const auto& f : e.Filas) EXPECT_EQ(f.size(), e.Cols.size()) << c.query;
  }
}

TEST(PreciosSet, NamesTitlesAndCells) {
  Salida t;
  expSet e = t.set("f=1&cod=1&stock=todos&nota=Hasta+el+viernes&cat=Almac%C3%A9n&cat=ropa");
  EXPECT_EQ(e.Archivo, "lista_de_precios");
  EXPECT_EQ(e.Titulo, "Lista de precios - Almacén Ñandú");
  EXPECT_EQ(e.Sub, "Precios al 25/12/2026");
  EXPECT_EQ(e.Nota, "Hasta el viernes");
  // The rows are read by index up to 3 below, so a shorter list has to stop the test here.
  ASSERT_EQ(e.Filas.size(), 4u);
  EXPECT_EQ(texto(e.Filas[0][0]), "P-0001");
  EXPECT_EQ(texto(e.Filas[0][1]), "Queso (precio por kg)");
  EXPECT_EQ(texto(e.Filas[0][2]), "Almacén");
  // A row without a value keeps an empty cell for a column that other rows need. Queso has neither
  // subcategory nor variants, and its price still stands at index 5.
  EXPECT_EQ(texto(e.Filas[0][3]), "");
  EXPECT_EQ(texto(e.Filas[0][4]), "");
  EXPECT_EQ(std::get<double>(e.Filas[0][5]), 8500);
  EXPECT_EQ(texto(e.Filas[1][3]), "Fideos");
  EXPECT_EQ(std::get<double>(e.Filas[1][5]), 1234.5);
  EXPECT_EQ(texto(e.Filas[3][4]), "Talle / Color: S / Rojo, M / Rojo") << "stock=todos";
  EXPECT_EQ(texto(t.set("f=1&cat=otros").Filas[0][0]), "Bolsa");
  // Indices move with the columns: without cod=1 the product is column 0, and with no subcategory
  // in Ropa the variants are column 2. The S variant is missing because this query asks for stock
  // only.
  EXPECT_EQ(texto(t.set("f=1&cat=ropa").Filas[0][2]), "Talle / Color: M / Rojo");
}

// The first record is made without a WhatsApp number, the second with one, because the number
// changes both the contact lines and wa.
TEST(Catalogo, TheRecordInKeyOrder) {
  Salida t;
  t.s.D.Config.empresa.Domicilio = "Mitre 123";
  t.s.D.Config.empresa.Tel = "011 4444-5555";
  ordered_json d = t.datos("f=1&cod=1&stock=todos&nota=Hasta+el+viernes");
  Lista claves;
  for (auto it = d.begin(); it != d.end(); ++it) claves.push_back(it.key());
  EXPECT_EQ(claves,
            (Lista{"cod", "fecha", "fotos", "items", "lines", "neg", "nota", "pie", "sys", "wa"}));
  EXPECT_EQ(d["cod"], true);
  EXPECT_EQ(d["fecha"], "25/12/2026");
  EXPECT_EQ(d["lines"], (Lista{"Mitre 123", "Tel. 011 4444-5555"}));
  EXPECT_EQ(d["neg"], "Almacén Ñandú");
  EXPECT_EQ(d["nota"], "Hasta el viernes");
  EXPECT_EQ(d["pie"], "Efectivo o transferencia");
  EXPECT_EQ(d["sys"].get<std::string>().substr(0, 7), "Tarvelo");
  EXPECT_EQ(d["wa"], "") << "no WhatsApp number";

  t.s.D.Config.empresa.WhatsApp = "11 5555-6666";
  ordered_json w = t.datos("");
  // The WhatsApp number takes the place of the telephone line, although Tel is still set.
  EXPECT_EQ(w["lines"], (Lista{"Mitre 123", "WhatsApp 11 5555-6666"}));
  // The link needs digits with the country code: 11 5555-6666 loses its blank and hyphen, and 54
  // for Argentina and 9 for a mobile go in front.
  EXPECT_EQ(w["wa"], "5491155556666");
}

// The items name their photo by id and the picture itself stands once under fotos, however many
// items and variants use it.
TEST(Catalogo, ItemsVariantsAndPhotosReadOnce) {
  Salida t;
  ordered_json d = t.datos("f=1&cod=1&stock=todos");
  // The product and its plain variant share one photo; the lost one is "".
  EXPECT_EQ(d["fotos"].size(), 3u);
  EXPECT_EQ(d["fotos"][kFotoPerdida], "");
  EXPECT_EQ(d["fotos"][kFotoRemera], "data:image/jpeg;base64,bWluaS1hYWFhYWFhYWFhYWFhYWFhYWFhYQ==");
  // rfind with position 0 can match just at the start, so this is a prefix test.
  EXPECT_EQ(d["fotos"][kFotoRoja].get<std::string>().rfind("data:image/jpeg;base64,", 0), 0u);

  const auto& items = d["items"];
  ASSERT_EQ(items.size(), 8u);
  // Returns a reference into d, which has to outlive it. A missing name throws and so fails the
  // test. Reading an absent key of a const json is undefined, which is why contains() is used
  // below where a key may be missing.
  auto item = [&](std::string_view n) -> const ordered_json& {
    for (const auto& i : items)
      if (i["N"] == n) return i;
    throw std::runtime_error("no item");
  };
  const ordered_json& queso = item("Queso");
  Lista claves;
  for (auto it = queso.begin(); it != queso.end(); ++it) claves.push_back(it.key());
  // F, X, A and V are left out when they do not apply, while U is written even when empty, as
  // Clavos shows.
  EXPECT_EQ(claves, (Lista{"N", "C", "K", "S", "P", "U"}));
  EXPECT_EQ(queso["C"], "P-0001");
  EXPECT_EQ(queso["K"], "Almacén");
  EXPECT_EQ(queso["P"], 8500);
  EXPECT_EQ(queso["U"], "kg");

  EXPECT_FALSE(item("Fideos").contains("F")) << "its thumbnail cannot be read";
  EXPECT_EQ(item("Fideos")["P"], 1234.5);
  EXPECT_EQ(item("Fideos")["S"], "Fideos");
  EXPECT_EQ(item("Agua")["X"], true);
  EXPECT_FALSE(item("Envío").contains("X")) << "a service is never out of stock";
  EXPECT_EQ(item("Bolsa")["K"], "Otros");
  EXPECT_EQ(item("Clavos")["K"], "Otros");
  EXPECT_EQ(item("Clavos")["U"], "");

  const ordered_json& remera = item("Remera");
  claves.clear();
  for (auto it = remera.begin(); it != remera.end(); ++it) claves.push_back(it.key());
  EXPECT_EQ(claves, (Lista{"N", "C", "K", "S", "P", "U", "F", "A", "V"}));
  EXPECT_EQ(remera["F"], kFotoRemera);
  EXPECT_EQ(remera["A"], "Talle / Color");
  // S / Rojo has its own photo and no stock. M / Rojo has no photo of its own, so it carries the
  // product's id.
  EXPECT_EQ(remera["V"], ordered_json::parse(
                             std::string("[{\"L\":\"S / Rojo\",\"F\":\"") + kFotoRoja +
                             "\",\"X\":true},{\"L\":\"M / Rojo\",\"F\":\"" + kFotoRemera + "\"}]"));

  // Stock only: Agua goes, so 8 items become 7, and S / Rojo goes with its photo, so 3 photos
  // become 2.
  ordered_json solo = t.datos("f=1");
  EXPECT_EQ(solo["items"].size(), 7u) << "Agua is not in the file";
  EXPECT_EQ(solo["cod"], false);
  EXPECT_EQ(solo["fotos"].size(), 2u) << "only the photos the listed items use";
}

// The record holds two of the page's marks as data. If the marks were replaced one after another
// over the whole page, a later step would rewrite them inside the record. The title is escaped for
// HTML, the record goes in as it is.
TEST(Catalogo, OnePassOverThePageMarks) {
  const std::string p = catalogoPagina("{\"a\":\"__LOGO__ __TITLE__\"}", "data:x", "A&B <b>\"");
  EXPECT_NE(p.find("<title>A&amp;B &lt;b&gt;&quot;</title>"), std::string::npos);
  EXPECT_NE(p.find("src=\"data:x\""), std::string::npos);
  EXPECT_NE(p.find(">{\"a\":\"__LOGO__ __TITLE__\"}</script>"), std::string::npos)
      << "what the record holds is never a mark";
  EXPECT_EQ(p.find("__DATA__"), std::string::npos);
  EXPECT_NE(p.find(std::string("\"") + std::string(waBase()) + "\""), std::string::npos)
      << "the script opens the one click-to-chat base";
}

TEST(Catalogo, TheLogoOnlyWhenItIsBase64) {
  Config c;
  EXPECT_EQ(logoCatalogo(c), "");
  c.empresa.Logo = "/9j/4AAQSkZJRg==";
  EXPECT_EQ(logoCatalogo(c), "data:image/jpeg;base64,/9j/4AAQSkZJRg==");
  // Two values hold quotes, which would end the src attribute, and AAA has valid characters but
  // not a multiple of four.
  for (const char* malo : {"x\" onerror=\"alert(1)", "AAAA\"><script>alert(1)</script>", "AAA"}) {
    c.empresa.Logo = malo;
    EXPECT_EQ(logoCatalogo(c), "") << malo;
  }
}

// Two product names hold what could disturb the page, a script's closing tag and one of the page's
// marks, and the stored logo is not base64. The names have to come through as data and the logo
// has to be dropped.
TEST(Catalogo, TheDownload) {
  Salida t;
  t.producto("</script><script>alert(1)</script>", "", "Almacén", "", "1", "1");
  t.producto("__LOGO__", "", "Almacén", "", "1", "1");
  t.s.D.Config.empresa.Logo = "no es base64 \"><img src=x onerror=alert(1)>";
  auto w = t.get(t.vendedor, "/precios/catalogo?f=1&stock=todos");
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "text/html; charset=utf-8");
  // The file name is plain ASCII: accents are dropped and the blank becomes an underscore.
  EXPECT_EQ(w->get("Content-Disposition"), "attachment; filename=\"catalogo_Almacen_Nandu.html\"");
  const std::string& h = w->escrito();
  EXPECT_NE(h.find("<title>Almacén Ñandú</title>"), std::string::npos);
  EXPECT_NE(h.find("src=\"\""), std::string::npos) << "no logo";
  EXPECT_EQ(h.find("onerror=alert"), std::string::npos);
  EXPECT_NE(h.find("\\u003c/script\\u003e\\u003cscript\\u003ealert(1)"), std::string::npos);
  EXPECT_NE(h.find("\"N\":\"__LOGO__\""), std::string::npos);
  // One data script: the page's own </script> count is unchanged by the names.
  size_t n = 0;
  // Each search starts one past the last find. The first product's name holds two closing tags, so
  // unescaped it would raise the count from 2 to 4.
  for (size_t p = h.find("</script>"); p != std::string::npos; p = h.find("</script>", p + 1)) ++n;
  EXPECT_EQ(n, 2u);
}

// The formats are matched with their case, so CATALOGO is as unknown as csv. The consulta role may
// open the page and is refused the three downloads.
TEST(Catalogo, RouteAnswers) {
  Salida t;
  for (const char* fmt : {"csv", "json", "CATALOGO", "xls"}) {
    auto w = t.get(t.admin, std::string("/precios/") + fmt + "?f=1");
    EXPECT_EQ(w->status(), 404) << fmt;
    EXPECT_NE(w->escrito().find("No encontramos eso"), std::string::npos) << fmt;
    EXPECT_NE(w->escrito().find("Puede que la dirección esté mal escrita"), std::string::npos);
  }
  for (const char* fmt : {"pdf", "xlsx", "catalogo"}) {
    auto w = t.get(t.consulta, std::string("/precios/") + fmt);
    EXPECT_EQ(w->status(), 403) << fmt;
    EXPECT_NE(w->escrito().find("No tenés permiso"), std::string::npos) << fmt;
  }
  EXPECT_EQ(t.get(t.consulta, "/precios")->status(), 200) << "the page is for every role";
}

}  // namespace
}  // namespace tarvelo::prueba
