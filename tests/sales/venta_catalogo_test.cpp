// The sale screen's catalogue kept per revision: the kept one equals a fresh
// one after every kind of change that reaches it, its address moves exactly
// when it may, a role without costs never gets them, and the script's cache
// answers; the page carries only the reference.
#include "sales/venta_catalogo.h"

#include <gtest/gtest.h>

#include <functional>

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
                                   bool gzip = false, const std::string& siNo = "") {
    Pedido p = Pedido::desde("GET", "/venta/catalogo/" + archivo);
    p.params["archivo"] = archivo;
    if (!siNo.empty()) p.cabeceras.emplace_back("If-None-Match", siNo);
    auto w = std::make_unique<Respuesta>();
    w->aceptarGzip(gzip);
    catalogoGet(*m.a, *w, p, usuario(rol));
    return w;
  }
};

bool tiene(const std::string& s, std::string_view trozo) {
  return s.find(trozo) != std::string::npos;
}

TEST_F(CatalogoDeVenta, KeptEqualsFreshAfterEveryChangeAndTheAddressMovesOnlyWithIt) {
  struct Paso {
    const char* nombre;
    std::function<void()> hacer;
    bool mueve;              // the catalogue's address changes
    std::string_view trozo;  // in the script afterwards
  } pasos[] = {
      {"nothing", [] {}, false, "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1500,\"s\":10,"},
      {"a sale takes stock",
       [&] {
         auto w = vender("cajero", {{.n = "Yerba", .q = 2, .p = 1500}});
         ASSERT_EQ(w->status(), 303);
       },
       true, "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1500,\"s\":8,"},
      {"a sale of a variant takes its stock",
       [&] { vender("cajero", {{.n = "Remera", .q = 1, .p = 3000, .vl = "M"}}); }, true,
       "\"s\":2,\"co\":2000,"},
      {"the best sellers follow the sales", [] {}, false, "\"Top\":[\"Yerba\",\"Remera\"]"},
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
       true, "{\"n\":\"Yerba\",\"c\":\"779001\",\"p\":1700,\"s\":8,"},
      {"a new product",
       [&] {
         guardar("productos", {{"nombre", "Fideos"}, {"costo", "100"}});
       },
       true, "{\"n\":\"Fideos\",\"c\":\"\",\"p\":150,\"s\":0,"},
      {"a new customer with a discount",
       [&] {
         guardar("clientes", {{"nombre", "Carla"}, {"descuento", "5"}});
       },
       true, "\"carla\":5"},
      {"a supplier is none of its business",
       [&] {
         guardar("proveedores", {{"nombre", "Distribuidora Sur"}});
       },
       false, ""},
  };
  for (const auto& p : pasos) {
    const std::string antes = etag(true), antesSin = etag(false);
    p.hacer();
    EXPECT_EQ(etag(true) != antes, p.mueve) << p.nombre;
    EXPECT_EQ(etag(false) != antesSin, p.mueve) << p.nombre;
    const std::string js = kept(true);
    EXPECT_EQ(js, fresco(true)) << p.nombre;
    EXPECT_EQ(kept(false), fresco(false)) << p.nombre;
    EXPECT_TRUE(tiene(js, p.trozo)) << p.nombre << "\n" << js;
  }
  // The new price is signed for today.
  EXPECT_TRUE(tiene(
      kept(true), "\"p\":1700,\"s\":8,\"co\":1000,\"fi\":\"" + firmaPrecio("Yerba", 1700) + "\""));
}

TEST_F(CatalogoDeVenta, TheDayMovesTheAddressAndTheSignatures) {
  const std::string hoy = etag(false);
  EXPECT_TRUE(tiene(kept(false), "\"fi\":\"" + firmaPrecio("Yerba", 1500) + "\""));
  platform::ScopedClock manana{platform::fromLocal(2025, 6, 16, 9, 0, 0)};
  EXPECT_NE(etag(false), hoy);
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
  // After a sale the old tag is stale.
  vender("cajero", {{.n = "Yerba", .q = 1, .p = 1500}});
  EXPECT_EQ(pedir("cajero", actual, false, "\"" + e + "\"")->status(), 200);
  w = pedir("cajero", etag(false) + ".js", true);
  EXPECT_EQ(w->get("Content-Encoding"), "gzip");
  EXPECT_TRUE(tiene(inflar(w->escrito()), "\"p\":1500,\"s\":9,"));
}

TEST_F(CatalogoDeVenta, ThePageCarriesOnlyTheReference) {
  auto w = m.get(tok.at("cajero"), "/venta");
  ASSERT_EQ(w->status(), 200);
  const std::string html = w->escrito();
  EXPECT_TRUE(tiene(html, "</script><script src=\"/venta/catalogo/" + etag(false) + ".js\">"))
      << html.substr(0, 600);
  EXPECT_FALSE(tiene(html, "Yerba"));
  EXPECT_FALSE(tiene(html, "Ana López"));
  EXPECT_FALSE(tiene(html, "\"Prods\""));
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
  EXPECT_TRUE(tiene(js,
                    "{\"cli\":[\"\\u003csvg onload=x\\u003e\",\"Ana\"],\"datos\":{\"Prods\":["
                    "{\"n\":\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\\u2028\",\"c\":\"\","
                    "\"p\":10,\"s\":0,\"co\":0,\"fi\":\"\",\"sv\":false,\"v\":\"\"}],"
                    "\"Top\":[\"\\u003c/script\\u003e\"],\"CliDesc\":{\"ana\":5}}}"))
      << js;
}

}  // namespace
}  // namespace tarvelo::prueba
