// The change-log page through the router: what an administrator sees, the
// search, the empty texts and the escaping of logged values.
#include "web/cambios_pagina.h"

#include <gtest/gtest.h>

#include "marco.h"
#include "web/ayuda_rutas.h"

namespace tarvelo {
namespace {

struct Registro : prueba::Marco {
  std::string tok;
  Registro() {
    registrarRutasAyuda(*a, *r);
    usuario("jefe", "admin");
    tok = sesion("jefe");
  }
  void entrada(std::string usuario, std::string tabla, std::string registro, std::string campo,
               std::string antes, std::string despues) {
    Cambio c;
    c.ID = std::to_string(s.D.Cambios.size() + 1);
    c.Cuando = "2025-03-14 10:" + std::string(s.D.Cambios.size() < 10 ? "0" : "") +
               std::to_string(s.D.Cambios.size() % 60) + ":00";
    c.Usuario = std::move(usuario);
    c.Tabla = std::move(tabla);
    c.Registro = std::move(registro);
    c.Campo = std::move(campo);
    c.Antes = std::move(antes);
    c.Despues = std::move(despues);
    s.D.Cambios.push_back(std::move(c));
  }
  std::string ver(const std::string& destino) {
    auto w = pedir("GET", destino, {{"Cookie", "zqx=" + tok}});
    EXPECT_EQ(w->status(), 200) << destino;
    return w->escrito();
  }
};

size_t filas(const std::string& b) {
  size_t n = 0, p = b.find("<tbody>");
  while ((p = b.find("<tr><td data-l=\"Cuándo\">", p)) != std::string::npos) ++n, ++p;
  return n;
}

TEST(CambiosPage, EmptyLogAndNoMatchSayDifferentThings) {
  Registro m;
  std::string b = m.ver("/cambios");
  EXPECT_NE(b.find("Todavía no hay cambios registrados."), std::string::npos);
  EXPECT_EQ(b.find("No hay cambios que coincidan"), std::string::npos);
  m.entrada("jefe", "Productos", "Yerba", "Precio", "100", "120");
  b = m.ver("/cambios?q=harina");
  EXPECT_NE(b.find("No hay cambios que coincidan con la búsqueda."), std::string::npos);
  EXPECT_EQ(b.find("Todavía no hay cambios"), std::string::npos);
  EXPECT_NE(b.find("value=\"harina\""), std::string::npos);
}

TEST(CambiosPage, NewestFirstSearchIgnoresAccentsAndCaseAndNeedsEveryWord) {
  Registro m;
  m.entrada("jefe", "Productos", "Azúcar Ledesma", "Precio", "100", "120");
  m.entrada("ana", "Clientes", "Martín Gómez", "Teléfono", "", "351 555");
  m.entrada("jefe", "Productos", "Azucar Chango", "Costo", "80", "90");
  std::string b = m.ver("/cambios");
  EXPECT_EQ(filas(b), 3u);
  EXPECT_LT(b.find("Azucar Chango"), b.find("Martín Gómez"));
  EXPECT_LT(b.find("Martín Gómez"), b.find("Azúcar Ledesma"));
  for (const char* q : {"AZUCAR", "azúcar", "  azucar  "}) {
    b = m.ver(std::string("/cambios?q=") + escaparQuery(q));
    EXPECT_EQ(filas(b), 2u) << q;
    EXPECT_EQ(b.find("Martín"), std::string::npos) << q;
  }
  b = m.ver("/cambios?q=" + escaparQuery("ledesma azucar"));
  EXPECT_EQ(filas(b), 1u);
  EXPECT_NE(b.find("Azúcar Ledesma"), std::string::npos);
  // The search box shows the text as typed, blanks included.
  b = m.ver("/cambios?q=" + escaparQuery(" gomez "));
  EXPECT_NE(b.find("value=\" gomez \""), std::string::npos);
  EXPECT_EQ(filas(b), 1u);
}

TEST(CambiosPage, LoggedValuesAreEscaped) {
  Registro m;
  m.entrada("jefe", "Productos", "<script>x</script>", "Nombre", "a&b", "\"c\"");
  std::string b = m.ver("/cambios");
  EXPECT_EQ(b.find("<script>x</script>"), std::string::npos);
  EXPECT_NE(b.find("&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(b.find("a&amp;b"), std::string::npos);
}

TEST(CambiosPage, ShowsAtMostTheNewest500) {
  Registro m;
  for (int i = 0; i < 501; ++i)
    m.entrada("jefe", "Productos", "Item " + std::to_string(i) + "x", "Precio", "1", "2");
  std::string b = m.ver("/cambios");
  EXPECT_EQ(filas(b), 500u);
  EXPECT_NE(b.find(">Item 500x<"), std::string::npos);
  EXPECT_EQ(b.find(">Item 0x<"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
