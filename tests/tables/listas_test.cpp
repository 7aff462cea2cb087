// The pickers' name lists served as a script of their own: what the script
// holds and how its names are escaped, when its address changes, the cache
// answers, and the list page that carries only the reference.
#include "tables/listas.h"

#include <gtest/gtest.h>

#include "tests/inflar.h"
#include "tests/tables/lista_fixture.h"

namespace tarvelo::prueba {
namespace {

class Listas : public ::testing::Test, public TiendaLista {
 protected:
  void SetUp() override {
    agregar("productos", Row{{"nombre", "Yerba"}, {"unidad", "Unidad"}});
    agregar("clientes", Row{{"nombre", "Ana"}});
    EscrituraGuard g(s.mu);  // the rows above count as a change
  }
  std::shared_ptr<const ListasScript> vigentes() {
    LecturaGuard g(s.mu);
    return listasVigentes(s);
  }
  std::unique_ptr<Respuesta> pedir(const std::string& archivo, bool gzip = false,
                                   const std::string& siNo = "") {
    Pedido p = Pedido::desde("GET", "/listas/" + archivo);
    p.params["archivo"] = archivo;
    if (!siNo.empty()) p.cabeceras.emplace_back("If-None-Match", siNo);
    auto w = std::make_unique<Respuesta>();
    w->aceptarGzip(gzip);
    listasGet(*a, *w, p, usuario("cajero"));
    return w;
  }
};

TEST_F(Listas, ScriptHoldsEveryKindWithItsNamesEscaped) {
  agregar("clientes", Row{{"nombre", "</script><b>&\u2028x"}});
  { EscrituraGuard g(s.mu); }
  const std::string& js = vigentes()->js;
  EXPECT_NE(js.find("\"cli\":[\"\\u003c/script\\u003e\\u003cb\\u003e\\u0026\\u2028x\",\"Ana\"]"),
            std::string::npos)
      << js;
  EXPECT_NE(js.find("\"prod\":[\"Yerba\"]"), std::string::npos) << js;
  EXPECT_EQ(js.find("</"), std::string::npos);
  EXPECT_EQ(js.find("\u2028"), std::string::npos);
}

TEST_F(Listas, AddressFollowsTheNamesOnly) {
  const std::string e0 = vigentes()->etag;
  EXPECT_EQ(vigentes()->etag, e0);
  {
    EscrituraGuard g(s.mu);
    s.D.rowsMut("clientes")[0].set("telefono", "555");
  }
  EXPECT_EQ(vigentes()->etag, e0) << "the same names, the same address";
  {
    EscrituraGuard g(s.mu);
    addRow(s.D, "clientes", Row{{"nombre", "Beto"}});
  }
  const std::string e1 = vigentes()->etag;
  EXPECT_NE(e1, e0);
  EXPECT_NE(vigentes()->js.find("\"Ana\",\"Beto\""), std::string::npos);
  LecturaGuard g(s.mu);
  EXPECT_EQ(direccionListas(s), "/listas/" + e1 + ".js");
}

TEST_F(Listas, CacheAnswers) {
  const auto l = vigentes();
  const std::string actual = l->etag + ".js";
  auto w = pedir(actual);
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Cache-Control"), "private, max-age=31536000, immutable");
  EXPECT_EQ(w->get("ETag"), "\"" + l->etag + "\"");
  EXPECT_EQ(w->get("Content-Type"), "text/javascript; charset=utf-8");
  EXPECT_NE(w->escrito().find(l->js), std::string::npos);
  // An older page's address gets the names in force, to be asked again.
  w = pedir("0123456789abcdef.js");
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Cache-Control"), "private, no-cache");
  EXPECT_NE(w->escrito().find(l->js), std::string::npos);
  w = pedir("0123456789abcdef.js", false, "\"" + l->etag + "\"");
  EXPECT_EQ(w->status(), 304);
  EXPECT_EQ(pedir(actual, false, "\"otra\"")->status(), 200);
  // Compressed once per revision, for a browser that accepts it.
  w = pedir(actual, true);
  EXPECT_EQ(w->get("Content-Encoding"), "gzip");
  EXPECT_EQ(inflar(l->gz), l->js);
  EXPECT_NE(w->escrito().find(l->gz), std::string::npos);
}

TEST_F(Listas, ListPageCarriesOnlyTheReference) {
  const std::string p = pagina("clientes");
  std::string dir;
  {
    LecturaGuard g(s.mu);
    dir = direccionListas(s);
  }
  EXPECT_NE(p.find("<script src=\"" + dir + "\"></script>"), std::string::npos);
  EXPECT_EQ(p.find("<datalist"), std::string::npos);
  // No dialog, no lists.
  EXPECT_EQ(pagina("clientes", "", "cajero").find("/listas/"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba
