// Help and about pages through the router, and the navigation of every role
// checked against the route table and the page rights.
#include "web/ayuda.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "marco.h"
#include "store/permisos.h"
#include "web/ayuda_rutas.h"
#include "web/equipo.h"
#include "web/nav.h"

namespace tarvelo {
namespace {

struct Info : prueba::Marco {
  Info() {
    fijarCodigoComputadora("3F2A-09BC-77D1-E40F");
    registrarRutasAyuda(*a, *r);
    for (const auto& rd : roles()) usuario("u_" + rd.Key, rd.Key);
  }
  ~Info() { fijarCodigoComputadora(""); }
  std::unique_ptr<Respuesta> como(const std::string& rol, const std::string& destino) {
    std::string tok = sesion("u_" + rol);
    return pedir("GET", destino, {{"Cookie", "zqx=" + tok}});
  }
};

std::vector<std::string> claves(const std::vector<Sec>& l) {
  std::vector<std::string> out;
  for (const auto& s : l) out.push_back(s.Key);
  return out;
}

TEST(Manual, SectionsInOrderAndTheUpdateOneOnlyForAdministrators) {
  const std::vector<std::string> todas = {
      "menu",   "inicio",    "productos", "venta",    "presupuestos", "precios",
      "marca",  "codigos",   "caja",      "clientes", "compras",      "ajustes",
      "suelto", "variantes", "panel",     "contador", "iva",          "usuarios",
      "red",    "exportar",  "backup",    "cierres",  "actualizar"};
  EXPECT_EQ(claves(manual()), todas);
  EXPECT_EQ(claves(seccionesAyuda("admin")), todas);
  auto sinAct = todas;
  sinAct.pop_back();
  for (const auto& rd : roles())
    if (rd.Key != "admin") EXPECT_EQ(claves(seccionesAyuda(rd.Key)), sinAct) << rd.Key;
}

// The bodies go out unescaped: a stray or unclosed tag would break the page.
TEST(Manual, EveryBodyHasBalancedTags) {
  const std::set<std::string> vacias = {"br"};
  std::regex tag("<(/?)([a-z0-9]+)[^>]*>");
  for (const auto& s : manual()) {
    EXPECT_FALSE(s.Title.empty()) << s.Key;
    std::vector<std::string> pila;
    for (std::sregex_iterator it(s.Body.begin(), s.Body.end(), tag), fin; it != fin; ++it) {
      std::string nombre = (*it)[2];
      if (vacias.count(nombre)) continue;
      if ((*it)[1].length() == 0) {
        pila.push_back(nombre);
      } else {
        ASSERT_FALSE(pila.empty()) << s.Key << ": </" << nombre << "> sobra";
        ASSERT_EQ(pila.back(), nombre) << s.Key;
        pila.pop_back();
      }
    }
    EXPECT_TRUE(pila.empty()) << s.Key << ": <" << (pila.empty() ? "" : pila.back()) << "> abierto";
  }
}

TEST(AyudaPage, IndexLinksEveryFoldedSectionAndTheFirstIsOpen) {
  Info m;
  for (const char* rol : {"vendedor", "admin"}) {
    auto w = m.como(rol, "/ayuda");
    ASSERT_EQ(w->status(), 200) << rol;
    std::string b = w->escrito();
    EXPECT_NE(b.find("<title>Ayuda y manuales"), std::string::npos);
    EXPECT_NE(b.find("Guías cortas para usar cada parte del sistema."), std::string::npos);
    auto secs = seccionesAyuda(rol);
    for (size_t i = 0; i < secs.size(); ++i) {
      const auto& s = secs[i];
      EXPECT_NE(b.find("href=\"#" + s.Key + "\""), std::string::npos) << s.Key;
      std::string abre = "<details class=\"card\" id=\"" + s.Key + "\"";
      size_t p = b.find(abre);
      ASSERT_NE(p, std::string::npos) << s.Key;
      EXPECT_EQ(b.compare(p + abre.size(), 5, " open") == 0, i == 0) << s.Key;
    }
    EXPECT_EQ(b.find("id=\"actualizar\"") != std::string::npos, std::string(rol) == "admin");
    // The body is HTML as written, not escaped text.
    EXPECT_NE(b.find("<code>F2</code>"), std::string::npos);
  }
}

TEST(AcercaPage, EveryRoleReachesItAndOnlyAdministratorsSeeTheComputerCode) {
  Info m;
  m.s.D.Config.negocio = "Almacén <Don Pepe>";
  for (const auto& rd : roles()) {
    auto w = m.como(rd.Key, "/acerca");
    ASSERT_EQ(w->status(), 200) << rd.Key;
    std::string b = w->escrito();
    EXPECT_NE(b.find("Acerca de Tarvelo"), std::string::npos);
    EXPECT_NE(b.find("Versión 1.24"), std::string::npos);
    EXPECT_NE(b.find("<td>Almacén &lt;Don Pepe&gt;</td>"), std::string::npos);
    EXPECT_NE(b.find("De dónde viene el nombre"), std::string::npos);
    EXPECT_NE(b.find("href=\"/ayuda\""), std::string::npos);
    bool admin = rd.Key == "admin";
    EXPECT_EQ(b.find("Código de equipo") != std::string::npos, admin) << rd.Key;
    EXPECT_EQ(b.find("3F2A-09BC-77D1-E40F") != std::string::npos, admin) << rd.Key;
  }
}

// The route of the table a link of the navigation reaches (GET), or nullptr.
const RutaDef* rutaDe(std::string_view url) {
  std::string path(url.substr(0, url.find('?')));
  auto partes = [](std::string_view p) {
    std::vector<std::string> out;
    size_t i = 1;
    while (i <= p.size()) {
      size_t j = p.find('/', i);
      if (j == std::string_view::npos) j = p.size();
      out.emplace_back(p.substr(i, j - i));
      i = j + 1;
    }
    return out;
  };
  const RutaDef* mejor = nullptr;
  int mejorLit = -1;
  for (const auto& d : rutasGuardadas()) {
    if (d.metodo != "GET" || d.patron == "/") continue;
    if (d.patron == "/{$}") {
      if (path == "/") return &d;
      continue;
    }
    auto a = partes(d.patron), b = partes(path);
    if (a.size() != b.size()) continue;
    int lit = 0;
    bool ok = true;
    for (size_t i = 0; i < a.size() && ok; ++i) {
      if (a[i].front() == '{') continue;
      ok = a[i] == b[i];
      ++lit;
    }
    if (ok && lit > mejorLit) mejor = &d, mejorLit = lit;
  }
  return mejor;
}

TEST(Navegacion, EveryLinkOfEveryRoleIsARouteTheRoleMayOpen) {
  for (const auto& rd : roles()) {
    Page p;
    p.Active = "inicio";
    nav(p, rd.Key);
    std::vector<NavItem> todos = p.Secs;
    for (const auto& s : secciones()) {
      auto it = itemsDe(rd.Key, s.Key);
      todos.insert(todos.end(), it.begin(), it.end());
    }
    for (const auto& it : todos) {
      const RutaDef* d = rutaDe(it.URL);
      ASSERT_NE(d, nullptr) << rd.Key << ": " << it.URL << " no es una ruta";
      EXPECT_TRUE(d->pagina.empty() || canPage(rd.Key, d->pagina))
          << rd.Key << ": " << it.URL << " (" << d->pagina << ")";
      if (d->patron == "/t/{table}")
        EXPECT_TRUE(can(rd.Key, it.URL.substr(3), "view")) << rd.Key << ": " << it.URL;
    }
  }
}

TEST(Navegacion, SistemaOffersHelpAndAboutToEveryRoleAndTheLogToAdministrators) {
  Info m;
  for (const auto& rd : roles()) {
    std::set<std::string> urls;
    for (const auto& it : itemsDe(rd.Key, "sistema")) urls.insert(it.URL);
    EXPECT_TRUE(urls.count("/ayuda")) << rd.Key;
    EXPECT_TRUE(urls.count("/acerca")) << rd.Key;
    EXPECT_EQ(urls.count("/cambios") == 1, rd.Key == "admin") << rd.Key;
    // The pages answer, and the change log only to whom the guard lets in.
    EXPECT_EQ(m.como(rd.Key, "/ayuda")->status(), 200) << rd.Key;
    auto w = m.como(rd.Key, "/cambios");
    if (rd.Key == "admin") {
      EXPECT_EQ(w->status(), 200);
    } else {
      EXPECT_EQ(w->status(), 303) << rd.Key;
      EXPECT_EQ(w->get("Location").rfind("/?err=", 0), 0u) << rd.Key;
    }
  }
}

}  // namespace
}  // namespace tarvelo
