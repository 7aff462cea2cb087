// The sale screen's catalogue and stock scripts kept per revision: the kept
// ones equal fresh ones after every kind of change that reaches them, each
// address moves exactly when its script may (a sale moves only the stock's), a
// role without costs never gets them, and the scripts' cache answers; the page
// carries only the references.
#include "sales/venta_catalogo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "sales/firma_precio.h"
#include "sales/rutas_venta.h"
#include "store/agg.h"
#include "store/candado.h"
#include "tables/guardar.h"
#include "tests/inflar.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

class CatalogoDeVenta : public TiendaVentas {
 protected:
  void SetUp() override {
    TiendaVentas::SetUp();
    registrarRutasVenta(*m.a, *m.r);
    EscrituraGuard g(m.s.mu);  // the seeded rows count as a change
  }
  std::string etag(bool conCosto) {
    LecturaGuard g(m.s.mu);
    return etagCatalogo(m.s, conCosto);
  }
  std::string kept(bool conCosto) {
    LecturaGuard g(m.s.mu);
    return catalogoVigente(m.s, conCosto)->js;
  }
  std::string fresco(bool conCosto) {
    LecturaGuard g(m.s.mu);
    return scriptCatalogo(catalogoVenta(m.s.D, agg(m.s.D), conCosto));
  }
  std::string etagS() {
    LecturaGuard g(m.s.mu);
    return etagStock(m.s);
  }
  std::string keptS() {
    LecturaGuard g(m.s.mu);
    return stockVigente(m.s)->js;
  }
  std::string frescoS() {
    LecturaGuard g(m.s.mu);
    return scriptStock(catalogoVenta(m.s.D, agg(m.s.D), true));
  }
  // What the stock script gives each entry of the catalogue in force, by its
  // name as the page shows it (a variant's "nombre · label"): its stock, then
  // its bags'.
  std::map<std::string, std::vector<double>> stockPorEntrada() {
    std::vector<ProductoPagina> prods;
    {
      LecturaGuard g(m.s.mu);
      prods = catalogoVenta(m.s.D, agg(m.s.D), true).prods;
    }
    const nlohmann::json j = jsonDe(keptS());
    std::map<std::string, std::vector<double>> out;
    const auto& st = j.at("S");
    EXPECT_EQ(st.size(), prods.size());
    for (size_t i = 0; i < prods.size() && i < st.size(); ++i) {
      const std::string n =
          prods[i].etiqueta.empty() ? prods[i].nombre : prods[i].nombre + " · " + prods[i].etiqueta;
      if (st[i].is_array())
        out[n] = st[i].get<std::vector<double>>();
      else
        out[n] = {st[i].get<double>()};
    }
    return out;
  }
  // The JSON a script hands to its function.
  static nlohmann::json jsonDe(const std::string& js) {
    const size_t a = js.find("})(") + 3, b = js.rfind(");");
    return nlohmann::json::parse(js.substr(a, b - a));
  }
  // Saves a row through the generic save as its dialog posts it.
  void guardar(std::string_view tabla, const CamposV& campos) {
    Campos f;
    for (const auto& [k, v] : campos) f.add(k, v);
    SalidaGuardar r = guardarRegistro(m.s, usuario("admin"), tabla, f, {});
    ASSERT_TRUE(r.err.empty()) << r.err;
  }
  std::string revDe(std::string_view tabla, std::string_view id) {
    LecturaGuard g(m.s.mu);
    for (const Row& r : m.s.D.rows(tabla))
      if (r.get("id") == id) return r.get("_rev");
    return "";
  }
  std::unique_ptr<Respuesta> pedir(const std::string& rol, const std::string& archivo,
                                   bool gzip = false, const std::string& siNo = "",
                                   bool stock = false) {
    Pedido p = Pedido::desde("GET", (stock ? "/venta/stock/" : "/venta/catalogo/") + archivo);
    p.params["archivo"] = archivo;
    if (!siNo.empty()) p.cabeceras.emplace_back("If-None-Match", siNo);
    auto w = std::make_unique<Respuesta>();
    w->aceptarGzip(gzip);
    (stock ? stockGet : catalogoGet)(*m.a, *w, p, usuario(rol));
    return w;
  }
  std::unique_ptr<Respuesta> pedirS(const std::string& rol, const std::string& archivo,
                                    bool gzip = false, const std::string& siNo = "") {
    return pedir(rol, archivo, gzip, siNo, true);
  }
};

bool tiene(const std::string& s, std::string_view trozo) {
  return s.find(trozo) != std::string::npos;
}

TEST_F(CatalogoDeVenta, KeptEqualsFreshAfterEveryChangeAndTheAddressMovesOnlyWithIt) {
  struct Paso {
    const char* nombre;
    std::function<void()> hacer;
    bool mueve;                                         // the catalogue's address changes
    bool mueveStock;                                    // the stock script's address changes
    std::string_view trozo;                             // in the catalogue's script afterwards
    std::string_view trozoStock;                        // in the stock script afterwards
    std::pair<std::string, std::vector<double>> stock;  // an entry's stock afterwards
  } pasos[] = {
      {"nothing",
       [] {},
       false,
       false,
       "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1500,\"co\":1000,",
       "",
       {"Yerba", {10}}},
      {"a sale takes stock",
       [&] {
         auto w = vender("cajero", {{.n = "Yerba", .q = 2, .p = 1500}});
         ASSERT_EQ(w->status(), 303);
       },
       false,
       true,
       "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1500,\"co\":1000,",
       "",
       {"Yerba", {8}}},
      {"a sale of a variant takes its stock",
       [&] { vender("cajero", {{.n = "Remera", .q = 1, .p = 3000, .vl = "M"}}); },
       false,
       true,
       "\"c\":\"REM-M\",\"p\":3000,\"co\":2000,",
       "",
       {"Remera · M", {2}}},
      {"the best sellers follow the sales",
       [] {},
       false,
       false,
       "",
       "\"Top\":[\"Yerba\",\"Remera\"]",
       {"Maní", {5, 2}}},
      {"a price change",
       [&] {
         guardar("productos", {{"id", "1"},
                               {"_rev", revDe("productos", "1")},
                               {"nombre", "Yerba"},
                               {"codigo", "779001"},
                               {"costo", "1000"},
                               {"iva", "10,5 %"},
                               {"precio_manual", "1700"},
                               {"stock_inicial", "10"}});
       },
       true,
       true,
       "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1700,\"co\":1000,",
       "",
       {"Yerba", {8}}},
      {"a new product",
       [&] {
         guardar("productos", {{"nombre", "Fideos"}, {"costo", "100"}});
       },
       true,
       true,
       "{\"n\":\"Fideos\",\"c\":\"\",\"p\":150,\"co\":100,",
       "",
       {"Fideos", {0}}},
      {"a new customer with a discount",
       [&] {
         guardar("clientes", {{"nombre", "Carla"}, {"descuento", "5"}});
       },
       true,
       false,
       "\"carla\":5",
       "",
       {"Remera · L", {1}}},
      {"a supplier is none of their business",
       [&] {
         guardar("proveedores", {{"nombre", "Distribuidora Sur"}});
       },
       false,
       false,
       "",
       "",
       {"Yerba", {8}}},
  };
  for (const auto& p : pasos) {
    const std::string antes = etag(true), antesSin = etag(false), antesS = etagS();
    p.hacer();
    EXPECT_EQ(etag(true) != antes, p.mueve) << p.nombre;
    EXPECT_EQ(etag(false) != antesSin, p.mueve) << p.nombre;
    EXPECT_EQ(etagS() != antesS, p.mueveStock) << p.nombre;
    const std::string js = kept(true), st = keptS();
    EXPECT_EQ(js, fresco(true)) << p.nombre;
    EXPECT_EQ(kept(false), fresco(false)) << p.nombre;
    EXPECT_EQ(st, frescoS()) << p.nombre;
    EXPECT_TRUE(tiene(js, p.trozo)) << p.nombre << "\n" << js;
    EXPECT_TRUE(tiene(st, p.trozoStock)) << p.nombre << "\n" << st;
    EXPECT_EQ(stockPorEntrada()[p.stock.first], p.stock.second) << p.nombre;
    {
      LecturaGuard g(m.s.mu);
      const ResumenCatalogo guardado = resumenCatalogo(m.s), fresco = resumenCatalogo(m.s.D);
      EXPECT_EQ(guardado.cats, fresco.cats) << p.nombre;
      EXPECT_EQ(guardado.vacio, fresco.vacio) << p.nombre;
    }
    // Both scripts name the same entries.
    EXPECT_EQ(jsonDe(js).at("datos").at("E"), jsonDe(st).at("E")) << p.nombre;
    // The stock is the stock script's alone.
    EXPECT_FALSE(tiene(js, "\"s\":")) << p.nombre;
    EXPECT_FALSE(tiene(js, "\"Top\"")) << p.nombre;
  }
  // The new price is signed for today.
  EXPECT_TRUE(
      tiene(kept(true), "\"p\":1700,\"co\":1000,\"fi\":\"" + firmaPrecio("Yerba", 1700) + "\""));
}

TEST_F(CatalogoDeVenta, TheDayMovesTheAddressAndTheSignatures) {
  const std::string hoy = etag(false);
  EXPECT_TRUE(tiene(kept(false), "\"fi\":\"" + firmaPrecio("Yerba", 1500) + "\""));
  const std::string hoyS = etagS();
  platform::ScopedClock manana{platform::fromLocal(2025, 6, 16, 9, 0, 0)};
  EXPECT_NE(etag(false), hoy);
  EXPECT_NE(etagS(), hoyS);  // the best sellers' period moves with it
  EXPECT_EQ(keptS(), frescoS());
  const std::string js = kept(false);
  EXPECT_TRUE(tiene(js, "\"fi\":\"" + firmaPrecio("Yerba", 1500) + "\"")) << js;
  EXPECT_EQ(js, fresco(false));
}

TEST_F(CatalogoDeVenta, ARoleWithoutCostsNeverGetsThem) {
  const std::string conCostos = etag(true);
  EXPECT_NE(conCostos, etag(false));
  EXPECT_TRUE(tiene(kept(true), "\"co\":1000"));
  for (const char* rol : {"cajero", "vendedor"}) {
    // Even at the address of the form with costs.
    auto w = pedir(rol, conCostos + ".js");
    EXPECT_EQ(w->status(), 200) << rol;
    EXPECT_EQ(w->get("Cache-Control"), "private, no-cache") << rol;
    EXPECT_EQ(w->get("ETag"), "\"" + etag(false) + "\"") << rol;
    const std::string body = w->escrito();
    EXPECT_TRUE(tiene(body, "\"n\":\"Yerba\"")) << rol;
    EXPECT_FALSE(tiene(body, "\"co\":1")) << rol;
    EXPECT_FALSE(tiene(body, "\"co\":2")) << rol;
    EXPECT_FALSE(tiene(body, "\"co\":3")) << rol;
    EXPECT_FALSE(tiene(body, "\"co\":4")) << rol;
    // A 304 for the other form's tag would leave costs in its cache: none.
    EXPECT_EQ(pedir(rol, conCostos + ".js", false, "\"" + conCostos + "\"")->status(), 200);
  }
  EXPECT_EQ(pedir("deposito", etag(false) + ".js")->status(), 403);
  EXPECT_TRUE(tiene(pedir("gerente", conCostos + ".js")->escrito(), "\"co\":1000"));
  // The stock script has one form, for whoever may sell.
  const std::string st = etagS() + ".js";
  EXPECT_EQ(pedirS("cajero", st)->escrito(), pedirS("gerente", st)->escrito());
  EXPECT_EQ(pedirS("deposito", st)->status(), 403);
}

TEST_F(CatalogoDeVenta, CacheAnswers) {
  const std::string e = etag(false), actual = e + ".js";
  const std::string js = kept(false);
  auto w = pedir("cajero", actual);
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Cache-Control"), "private, max-age=31536000, immutable");
  EXPECT_EQ(w->get("ETag"), "\"" + e + "\"");
  EXPECT_EQ(w->get("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(w->escrito(), js);
  // An older page's address gets the catalogue in force, to be asked again.
  w = pedir("cajero", "0123456789abcdef.js");
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Cache-Control"), "private, no-cache");
  EXPECT_TRUE(tiene(w->escrito(), js));
  EXPECT_EQ(pedir("cajero", "0123456789abcdef.js", false, "\"" + e + "\"")->status(), 304);
  EXPECT_EQ(pedir("cajero", actual, false, "\"" + e + "\"")->status(), 304);
  EXPECT_EQ(pedir("cajero", actual, false, "\"otra\"")->status(), 200);
  // The stock script answers alike.
  const std::string es = etagS(), actualS = es + ".js";
  w = pedirS("cajero", actualS);
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Cache-Control"), "private, max-age=31536000, immutable");
  EXPECT_EQ(w->get("ETag"), "\"" + es + "\"");
  EXPECT_EQ(w->get("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_EQ(w->escrito(), keptS());
  w = pedirS("cajero", "0123456789abcdef.js");
  EXPECT_EQ(w->get("Cache-Control"), "private, no-cache");
  EXPECT_EQ(w->escrito(), keptS());
  EXPECT_EQ(pedirS("cajero", actualS, false, "\"" + es + "\"")->status(), 304);
  // After a sale the stock's old tag is stale, the catalogue's still holds.
  vender("cajero", {{.n = "Yerba", .q = 1, .p = 1500}});
  EXPECT_EQ(pedirS("cajero", actualS, false, "\"" + es + "\"")->status(), 200);
  EXPECT_EQ(pedir("cajero", actual, false, "\"" + e + "\"")->status(), 304);
  w = pedirS("cajero", etagS() + ".js", true);
  EXPECT_EQ(w->get("Content-Encoding"), "gzip");
  EXPECT_EQ(jsonDe(inflar(w->escrito())), jsonDe(keptS()));
  EXPECT_EQ(stockPorEntrada()["Yerba"], std::vector<double>{9});
  // And a change of the catalogue makes its old tag stale.
  guardar("productos", {{"nombre", "Fideos"}, {"costo", "100"}});
  EXPECT_EQ(pedir("cajero", actual, false, "\"" + e + "\"")->status(), 200);
}

TEST_F(CatalogoDeVenta, ThePageCarriesOnlyTheReference) {
  auto w = m.get(tok.at("cajero"), "/venta");
  ASSERT_EQ(w->status(), 200);
  const std::string html = w->escrito();
  EXPECT_TRUE(tiene(html, "</script><script src=\"/venta/catalogo/" + etag(false) +
                              ".js\"></script><script src=\"/venta/stock/" + etagS() + ".js\">"))
      << html.substr(0, 600);
  EXPECT_FALSE(tiene(html, "Yerba"));
  EXPECT_FALSE(tiene(html, "Ana López"));
  EXPECT_FALSE(tiene(html, "\"Prods\""));
  EXPECT_FALSE(tiene(html, "\"Stock\""));
  // The category buttons and the empty-catalogue notice stay in the page.
  EXPECT_FALSE(tiene(html, "id=\"sinprods\""));
  EXPECT_TRUE(tiene(m.get(tok.at("gerente"), "/venta")->escrito(),
                    "/venta/catalogo/" + etag(true) + ".js"));
}

TEST(ScriptCatalogo, NamesStayTextAndTheCustomersGetTheirList) {
  CatalogoVenta c;
  c.prods.push_back(ProductoPagina{.nombre = "</script><b>&\u2028", .precio = 10});
  c.clientes = {"<svg onload=x>", "Ana"};
  c.cliDesc = {{"ana", 5}};
  c.top = {"</script>"};
  const std::string js = scriptCatalogo(c);
  EXPECT_FALSE(tiene(js, "</"));
  EXPECT_FALSE(tiene(js, "\u2028"));
  EXPECT_FALSE(tiene(js, "<svg"));
  EXPECT_TRUE(
      tiene(js,
            "{\"cli\":[\"\\u003csvg onload=x\\u003e\",\"Ana\"],\"datos\":{\"E\":\"\",\"Prods\":["
            "{\"n\":\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\\u2028\",\"c\":\"\","
            "\"p\":10,\"co\":0,\"fi\":\"\",\"sv\":false,\"v\":\"\"}],"
            "\"CliDesc\":{\"ana\":5}}}"))
      << js;
  const std::string st = scriptStock(c);
  EXPECT_FALSE(tiene(st, "</"));
  EXPECT_FALSE(tiene(st, "\u2028"));
  EXPECT_TRUE(tiene(st, "\"S\":[0],\"Top\":[\"\\u003c/script\\u003e\"]}")) << st;
}

// The stock goes by position, an entry with bags their stock after its own,
// beside the fingerprint of the entries: names, labels and bags in order.
TEST(ScriptCatalogo, TheStockGoesByPositionForTheEntriesItWasMadeFor) {
  CatalogoVenta c;
  c.prods = {ProductoPagina{.nombre = "A", .stock = 1},
             ProductoPagina{.nombre = "A", .stock = 2.5, .bolsas = {BolsaPagina{.stock = 3}}},
             ProductoPagina{.nombre = "B", .stock = -1, .variantes = 1},
             ProductoPagina{.nombre = "B", .stock = 4, .deProducto = 3, .etiqueta = "M"}};
  c.top = {"A"};
  c.huella = "0123456789abcdef";
  EXPECT_TRUE(tiene(scriptStock(c),
                    "({\"E\":\"0123456789abcdef\",\"S\":[1,[2.5,3],-1,4],\"Top\":[\"A\"]});"))
      << scriptStock(c);
  EXPECT_TRUE(tiene(scriptCatalogo(c), "\"datos\":{\"E\":\"0123456789abcdef\",\"Prods\":["));
}

// The fingerprint moves with what the position of a stock depends on.
TEST(ScriptCatalogo, TheFingerprintFollowsTheEntries) {
  Data d;
  d.rowsMut("productos") = {Row{{"nombre", "A"}}, Row{{"nombre", "B"}}};
  auto huella = [&] { return catalogoVenta(d, agg(d), true).huella; };
  const std::string h = huella();
  EXPECT_EQ(h.size(), 16u);
  d.rowsMut("productos")[1].set("costo", "10");
  EXPECT_EQ(huella(), h);  // a price is none of its business
  d.rowsMut("productos")[1].set("nombre", "C");
  EXPECT_NE(huella(), h);
  d.rowsMut("productos")[1].set("nombre", "B");
  EXPECT_EQ(huella(), h);
  d.rowsMut("variantes") = {Row{{"producto", "B"}, {"valor1", "M"}}};
  d.rowsMut("productos")[1].set("atr1", "Talle");
  EXPECT_NE(huella(), h);
}

}  // namespace
}  // namespace tarvelo::prueba
