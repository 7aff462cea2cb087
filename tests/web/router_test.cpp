/*
 * Sends requests through the router that the Marco fixture holds and checks what comes back: the
 * handler reached, a redirect, a refusal or a page. A typical test adds a user, opens a session
 * for it, passes the token in the zqx cookie and reads status, headers and body. Tests bind small
 * handlers to routes, so a known body proves that the guard let the request through. Helpers for
 * hosts, redirects, tokens and peer addresses are called directly, and session state is read under
 * the smu mutex.
 */
#include <gtest/gtest.h>

#include <set>

#include "marco.h"
#include "web/errores.h"

namespace tarvelo {
namespace {

using prueba::Marco;

// Binds every route of the table to a handler that names itself, so a test
// can see which route a request reached and with which wildcard values.
struct Rutas : Marco {
  // Without a user the guard would send guarded paths to /setup, and a lesser role could be
  // refused. An admin session leaves routing as the one thing the answers depend on.
  Rutas() {
    usuario("admin", "admin");
    tok = sesion("admin");
    for (const auto& d : rutasGuardadas()) {
      // The catch-all keeps its own not-found handler. Binding it here would turn the expected 404
      // answers into a 200 with a handler name.
      if (d.patron == "/") continue;
      std::string nombre = d.handler;
      r->manejar(d.metodo, d.patron, [nombre](Respuesta& w, Pedido& p, const User&) {
        std::string out = nombre;
        // Values come out ordered by name, not by place in the path: /t/productos/xlsx gives
        // "fmt=xlsx table=productos".
        for (const auto& [k, v] : p.params) out += " " + k + "=" + v;
        w.texto(200, "text/plain", out);
      });
    }
  }
  // Reduces an answer to one comparable string: the handler's text on 200, otherwise the status
  // number. A redirect or refusal then shows up as "303" or "403" in a failure message instead of
  // as a page of HTML.
  std::string a_donde(const std::string& m, const std::string& dest) {
    auto w = pedir(m, dest, {{"Cookie", "zqx=" + tok}});
    if (w->status() == 404) return "404";
    return std::to_string(w->status()) == "200" ? w->escrito() : std::to_string(w->status());
  }
  std::string tok;
};

// Literal segments win over wildcards: /t/productos/importar reaches importGet, while
// /t/productos/xlsx falls to the wildcard route. HEAD is served by the GET handler, and %20
// reaches the handler as a space.
TEST(Router, MostSpecificRouteWins) {
  Rutas m;
  struct {
    const char *metodo, *destino, *espera;
  } casos[] = {
      {"GET", "/t/productos/importar", "importGet table=productos"},
      {"GET", "/t/productos/xlsx", "tableOut fmt=xlsx table=productos"},
      {"POST", "/t/productos/importar", "importPost table=productos"},
      {"GET", "/t/productos", "list table=productos"},
      {"GET", "/", "home"},
      {"HEAD", "/", "home"},
      {"GET", "/cierres/2023/t/ventas/csv", "cierreOut anio=2023 fmt=csv table=ventas"},
      {"GET", "/presupuestos/12/pdf", "presuPDF nro=12"},
      {"GET", "/t/pro%20ductos", "list table=pro ductos"},
      // Known paths with another method, and unknown paths, reach the not-found page.
      {"PUT", "/login", "404"},
      {"GET", "/x", "404"},
      {"POST", "/t/productos", "404"},
      {"GET", "/t/productos/save/extra", "404"},
      {"DELETE", "/", "404"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(m.a_donde(c.metodo, c.destino), c.espera) << c.metodo << " " << c.destino;
}

// No user exists here, yet the answer is 301 and not the 303 to /setup, so cleaning happens before
// the guard. The query survives the redirect, ".." cannot climb above the root, and /a/b/.. keeps
// a final slash.
TEST(Router, UncleanPathsRedirectToTheirCleanForm) {
  Marco m;
  struct {
    const char *destino, *location;
  } casos[] = {
      {"//t//productos", "/t/productos"},
      {"/t/./productos?ok=1", "/t/productos?ok=1"},
      {"/t/x/../productos", "/t/productos"},
      {"/a/b/..", "/a/"},
      {"/..", "/"},
  };
  for (const auto& c : casos) {
    auto w = m.pedir("GET", c.destino);
    EXPECT_EQ(w->status(), 301) << c.destino;
    EXPECT_EQ(w->get("Location"), c.location) << c.destino;
  }
  // A trailing slash alone does not make a path unclean, so it causes no redirect.
  EXPECT_EQ(rutaLimpia("/t/productos/"), "/t/productos/");
}

TEST(Router, TableListsEveryRouteOnceWithItsHandlersName) {
  // One set spans both tables, so a method and pattern listed as guarded and again as public also
  // counts as a duplicate.
  std::set<std::pair<std::string, std::string>> vistas;
  for (const auto* tabla : {&rutasGuardadas(), &rutasPublicas()})
    for (const RutaDef& d : *tabla) {
      EXPECT_TRUE(vistas.insert({d.metodo, d.patron}).second)
          << "listed twice: " << d.metodo << " " << d.patron;
      EXPECT_FALSE(d.handler.empty()) << d.metodo << " " << d.patron;
      EXPECT_TRUE(d.patron.starts_with("/")) << d.patron;
    }
  // The catch-all is guarded (the not-found page shows the menu) and comes last.
  ASSERT_FALSE(rutasGuardadas().empty());
  // An empty method stands for any method, which is how DELETE / ends at the not-found page.
  EXPECT_EQ(rutasGuardadas().back().metodo, "");
  EXPECT_EQ(rutasGuardadas().back().patron, "/");
  Marco m;
  // manejar accepts only rows of the guarded table, so a mistyped pattern fails when it is bound
  // instead of leaving a route that nothing reaches.
  EXPECT_THROW(m.r->manejar("GET", "/no/esta/en/la/tabla", nullptr), std::logic_error);
  EXPECT_THROW(m.r->manejar("GET", "/ping", nullptr), std::logic_error);  // public, not guarded
}

// An unknown path is included because the catch-all is guarded too. The stale cookie must not
// change the outcome, and the public /ping still answers.
TEST(Guard, NoUsersSendsEveryGuardedPathToSetup) {
  Marco m;
  for (auto [metodo, destino] : std::vector<std::pair<std::string, std::string>>{
           {"GET", "/t/productos"}, {"GET", "/no-existe"}, {"POST", "/salir"}, {"GET", "/"}}) {
    auto w = m.pedir(metodo, destino, {{"Cookie", "zqx=viejo"}});
    EXPECT_EQ(w->status(), 303) << destino;
    EXPECT_EQ(w->get("Location"), "/setup") << destino;
  }
  auto ping = m.pedir("GET", "/ping");
  EXPECT_EQ(ping->status(), 200);
  EXPECT_EQ(ping->escrito(), "TARVELO");
}

TEST(Guard, WithoutSessionGoesToLoginAndShowsAClosedSessionsNoticeOnce) {
  Marco m;
  m.usuario("ana", "vendedor");
  auto w = m.pedir("GET", "/t/productos");
  EXPECT_EQ(w->get("Location"), "/login");

  // A session whose user was deactivated leaves a one-shot notice.
  std::string tok = m.sesion("ana");
  // The flag is changed straight in the data, so the session is still open and the guard itself
  // has to notice on the next request.
  m.s.D.Users[0].Activo = false;
  w = m.pedir("GET", "/t/productos", {{"Cookie", "zqx=" + tok}});
  EXPECT_EQ(
      w->get("Location"),
      "/login?err=" + escaparQuery("Tu usuario está desactivado. Si necesitás entrar, pedile a "
                                   "un administrador que lo vuelva a activar."));
  w = m.pedir("GET", "/t/productos", {{"Cookie", "zqx=" + tok}});
  EXPECT_EQ(w->get("Location"), "/login");
}

TEST(Guard, ReplacedUserIsToldItNoLongerExists) {
  Marco m;
  m.usuario("ana", "vendedor");
  std::string tok = m.sesion("ana");
  // The name still matches, so only a comparison of IDs can tell that the session belongs to
  // someone else.
  m.s.D.Users[0].ID = 99;  // deleted and made again: another ID
  auto w = m.pedir("GET", "/", {{"Cookie", "zqx=" + tok}});
  EXPECT_NE(w->get("Location").find("/login?err=Tu+usuario+ya+no+existe."), std::string::npos);
}

TEST(Guard, PageKeysAndDownloadsFollowTheRole) {
  Marco m;
  m.usuario("c", "consulta");
  std::string tok = m.sesion("c");
  m.r->manejar("GET", "/caja",
               [](Respuesta& w, Pedido&, const User&) { w.texto(200, "text/plain", "caja"); });
  m.r->manejar("GET", "/clientes/cuenta",
               [](Respuesta& w, Pedido&, const User&) { w.texto(200, "text/plain", "cuenta"); });
  auto pedir = [&](const std::string& d) { return m.pedir("GET", d, {{"Cookie", "zqx=" + tok}}); };
  EXPECT_EQ(pedir("/caja")->escrito(), "caja");
  // An empty pdf value asks for the page, while pdf=1 asks for a download. The same route is
  // therefore allowed here and refused in the loop below.
  EXPECT_EQ(pedir("/clientes/cuenta?nombre=Sur&pdf=")->escrito(), "cuenta");
  for (const char* d : {"/caja/xlsx", "/ticket/7", "/t/clientes/csv", "/presupuestos/12/pdf",
                        "/clientes/cuenta?nombre=Sur&pdf=1"}) {
    auto w = pedir(d);
    EXPECT_EQ(w->status(), 403) << d;
    EXPECT_NE(w->escrito().find("No tenés permiso"), std::string::npos) << d;
  }
  auto w = pedir("/backup");  // page key "config" is refused before the download test
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"), "/?err=No+ten%C3%A9s+permiso+para+entrar+ah%C3%AD.");
}

// guardada takes patterns that the table lacks, so the download flag comes as an argument. When it
// is left out the route counts as a page, and the same role gets in.
TEST(Guard, ARouteAddedOutsideTheTableCarriesItsDownloadFlag) {
  Marco m;
  m.usuario("c", "consulta");
  std::string tok = m.sesion("c");
  auto texto = [](Respuesta& w, Pedido&, const User&) { w.texto(200, "text/plain", "x"); };
  m.r->guardada("GET", "/listado/{fmt}", "", texto, Descarga::si);
  m.r->guardada("GET", "/listado", "", texto);
  auto pedir = [&](const std::string& d) { return m.pedir("GET", d, {{"Cookie", "zqx=" + tok}}); };
  EXPECT_EQ(pedir("/listado/xlsx")->status(), 403);
  EXPECT_EQ(pedir("/listado")->escrito(), "x");
}

// The refusal has to look at the decoded path: /%63aja/xlsx is /caja/xlsx, and
// /presupuestos/12/%70df ends in pdf.
TEST(Guard, DownloadsStayRefusedWhenThePathIsPercentEncodedOrAskedByHead) {
  Marco m;
  m.usuario("c", "consulta");
  std::string tok = m.sesion("c");
  m.r->manejar("GET", "/caja/{fmt}",
               [](Respuesta& w, Pedido&, const User&) { w.texto(200, "text/plain", "xlsx"); });
  struct Caso {
    const char* metodo;
    const char* destino;
  };
  for (auto [metodo, destino] :
       {Caso{"GET", "/%63aja/xlsx"}, Caso{"GET", "/%74icket/7"}, Caso{"GET", "/%74/clientes/csv"},
        Caso{"GET", "/presupuestos/12/%70df"}, Caso{"GET", "/%62ackup"},
        Caso{"HEAD", "/caja/xlsx"}}) {
    auto w = m.pedir(metodo, destino, {{"Cookie", "zqx=" + tok}});
    EXPECT_NE(w->escrito(), "xlsx") << metodo << " " << destino;
    // The exact status is left open because refusals differ: a download gets 403, while /backup is
    // redirected with 303.
    EXPECT_NE(w->status(), 200) << metodo << " " << destino;
    // A 404 would mean that the path matched no route, and the case would then say nothing about
    // permissions.
    EXPECT_NE(w->status(), 404) << metodo << " " << destino;
  }
}

TEST(Guard, CrossOriginPostsAreRefusedOnGuardedAndPublicRoutes) {
  Marco m;
  m.usuario("admin", "admin");
  std::string tok = m.sesion("admin");
  // Shared by both handlers. It shows that a refused request never ran its handler, which the
  // status alone would not prove.
  bool corrio = false;
  m.r->manejar("POST", "/config", [&](Respuesta& w, Pedido&, const User&) {
    corrio = true;
    w.texto(200, "text/plain", "ok");
  });
  m.r->publica("POST", "/login", [&](Respuesta& w, Pedido&) {
    corrio = true;
    w.texto(200, "text/plain", "ok");
  });
  struct {
    const char* origin;
    bool pasa;
  } casos[] = {
      {"", true},
      {"http://127.0.0.1:8080", true},
      {"https://127.0.0.1:8080", true},  // the scheme is not compared
      {"http://127.0.0.1:9090", false},
      {"http://evil.example", false},
      {"null", false},
  };
  for (const char* ruta : {"/config", "/login"}) {
    for (const auto& c : casos) {
      // Reset for each request, or one accepted case would make the refused ones after it look as
      // if they had run.
      corrio = false;
      std::vector<std::pair<std::string, std::string>> cab = {{"Cookie", "zqx=" + tok}};
      // The empty case sends no Origin header at all, rather than one with an empty value.
      if (*c.origin) cab.emplace_back("Origin", c.origin);
      auto w = m.pedir("POST", ruta, cab);
      EXPECT_EQ(corrio, c.pasa) << ruta << " " << c.origin;
      EXPECT_EQ(w->status(), c.pasa ? 200 : 403) << ruta << " " << c.origin;
      if (!c.pasa) EXPECT_NE(w->escrito().find("Eso no vino del sistema"), std::string::npos);
    }
  }
  // No Origin but the browser says the request is cross-site.
  corrio = false;
  auto w = m.pedir("POST", "/login", {{"Sec-Fetch-Site", "cross-site"}});
  EXPECT_FALSE(corrio);
  EXPECT_EQ(w->status(), 403);
}

// The whole name must match, ignoring case, with an optional numeric port.
// "127.0.0.1.evil.example" fails although it begins with a listed name, and "::1" fails without
// its brackets although the list holds it bare.
TEST(Router, ForeignHostNamesAreRefused) {
  struct {
    const char* host;
    bool ok;
  } casos[] = {
      {"127.0.0.1:8080", true},
      {"localhost:8080", true},
      {"LOCALHOST", true},
      {"[::1]:8080", true},
      {"192.168.0.10:8080", true},
      {"evil.example", false},
      {"127.0.0.1.evil.example", false},
      {"", false},
      {"localhost:80a", false},
      {"::1", false},
  };
  std::vector<std::string> nombres = {"localhost", "127.0.0.1", "::1", "192.168.0.10"};
  for (const auto& c : casos) EXPECT_EQ(hostEn(c.host, nombres), c.ok) << c.host;
  Marco m;
  auto w = m.pedir("GET", "/ping", {});
  EXPECT_EQ(w->status(), 200);
  // Built by hand to control the Host header. Even the public /ping is refused under a foreign
  // name.
  Pedido p = Pedido::desde("GET", "/ping");
  p.cabeceras = {{"Host", "rebind.example:8080"}};
  Respuesta r;
  m.r->servir(r, p);
  EXPECT_EQ(r.status(), 403);
  EXPECT_NE(r.escrito(), "TARVELO");
}

// An existing query is kept and extended: a=1 with both messages becomes a, err, ok. An empty
// message adds no parameter.
TEST(Redir, MessagesGoIntoTheQuerySortedAndEscaped) {
  Pedido p = Pedido::desde("POST", "/x");
  struct {
    const char *url, *ok, *err, *location;
  } casos[] = {
      {"/x?a=1", "Listo", "Ojo: no", "/x?a=1&err=Ojo%3A+no&ok=Listo"},
      {"/t/ventas", "Borrado.", "", "/t/ventas?ok=Borrado."},
      {"/config?tab=1", "", "Mal", "/config?tab=1&err=Mal"},
      {"/t/ventas", "", "", "/t/ventas"},
  };
  for (const auto& c : casos) {
    Respuesta w;
    redir(w, p, c.url, c.ok, c.err);
    EXPECT_EQ(w.status(), 303);
    EXPECT_EQ(w.get("Location"), c.location);
  }
  Respuesta w;
  redirAviso(w, p, "/t/ventas", "Guardado.", "Stock bajo");
  // Here warn comes ahead of ok, and the whole string is compared, so the order counts.
  EXPECT_EQ(w.get("Location"), "/t/ventas?warn=Stock+bajo&ok=Guardado.");
  Respuesta w2;
  redirAviso(w2, p, "/t/ventas", "Guardado.", "");
  EXPECT_EQ(w2.get("Location"), "/t/ventas?ok=Guardado.");
}

TEST(Respuestas, CarrySecurityHeadersAndImagesAreCached) {
  Marco m;
  auto w = m.pedir("GET", "/setup");
  EXPECT_EQ(w->get("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(w->get("X-Frame-Options"), "DENY");
  EXPECT_EQ(w->get("Cache-Control"), "no-store");
  for (const char* img : {"/favicon.ico", "/marca.png"}) {
    auto i = m.pedir("GET", img);
    EXPECT_EQ(i->status(), 200) << img;
    EXPECT_EQ(i->get("Cache-Control"), "public, max-age=86400") << img;
  }
  // A PNG file starts with the byte 0x89, so the letters are read from index 1.
  EXPECT_EQ(m.pedir("GET", "/marca.png")->escrito().substr(1, 3), "PNG");
  auto logo = m.pedir("GET", "/logo-negocio");
  EXPECT_EQ(logo->status(), 404);
  EXPECT_EQ(logo->escrito(), "404 page not found\n");
  m.s.D.Config.empresa.Logo = "/9j/4AAQ";  // base64 of a JPEG's first bytes
  logo = m.pedir("GET", "/logo-negocio");
  EXPECT_EQ(logo->status(), 200);
  EXPECT_EQ(logo->get("Content-Type"), "image/jpeg");
  // The logo can be replaced in the configuration, so browsers must revalidate it, unlike the
  // fixed images that are kept for a day.
  EXPECT_EQ(logo->get("Cache-Control"), "no-cache");
  // Text that does not decode is answered like a missing logo, not as a server error.
  m.s.D.Config.empresa.Logo = "no es base64!";
  EXPECT_EQ(m.pedir("GET", "/logo-negocio")->status(), 404);
}

// The request at 11 h 59 min succeeds and must not extend the session: two minutes and a second of
// clock time after it would still be valid if use renewed it.
TEST(Sesiones, ExpireTwelveHoursAfterLoginWhateverTheUse) {
  Marco m;
  m.usuario("ana", "vendedor");
  auto t0 = platform::fromLocal(2025, 3, 1, 8, 0, 0);
  std::string tok;
  {
    platform::ScopedClock c(t0);
    tok = m.sesion("ana");
  }
  auto pedido = [&] {
    Pedido p = Pedido::desde("GET", "/");
    p.cabeceras = {{"Cookie", "zqx=" + tok}};
    return userFrom(*m.a, p);
  };
  {
    platform::ScopedClock c(t0 + std::chrono::hours(11) + std::chrono::minutes(59));
    EXPECT_TRUE(pedido().has_value());
  }
  {
    platform::ScopedClock c(t0 + std::chrono::hours(12) + std::chrono::seconds(1));
    EXPECT_FALSE(pedido().has_value());
  }
  std::lock_guard g(m.a->smu);
  // The failed lookup itself removed the entry, since nothing else ran after the expiry.
  EXPECT_TRUE(m.a->sess.empty());
  EXPECT_TRUE(m.a->echados.empty());  // expiry leaves no notice
}

TEST(Sesiones, TokensAndCookie) {
  std::string a = token(), b = token();
  EXPECT_NE(a, b);
  // 48 hexadecimal digits carry 24 bytes.
  EXPECT_EQ(a.size(), 48u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Max-Age is 43200 seconds, that is 12 × 3600, the same twelve hours after which the server
  // drops the session.
  EXPECT_EQ(cookieSesion("t"), "zqx=t; Path=/; Max-Age=43200; HttpOnly; SameSite=Lax");
  EXPECT_EQ(cookieBorrada(), "zqx=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
  Marco m;
  m.usuario("Ana", "vendedor");
  m.sesion("Ana");
  m.sesion("ANA");
  std::string propia = m.sesion("ana");
  // Three sessions exist under different spellings of one name. The two others are closed and
  // counted, and the token passed in is spared.
  EXPECT_EQ(cerrarSesiones(*m.a, "aNa", propia), 2);
  std::lock_guard g(m.a->smu);
  // sesionesDe is handed the guard, so smu has to be locked before the call. It is taken only
  // after cerrarSesiones has returned.
  EXPECT_EQ(sesionesDe(*m.a, g, "ANA"), std::vector<std::string>{propia});
}

// The port and the IPv6 brackets are stripped. Any 127.x.x.x address is local, a link-local fe80
// address is not, and a value without a port gives an empty address that is not local.
TEST(Sesiones, PeerAddress) {
  struct {
    const char *remoto, *ip;
    bool local;
  } casos[] = {
      {"127.0.0.1:5000", "127.0.0.1", true},
      {"127.8.0.2:1", "127.8.0.2", true},
      {"[::1]:5000", "::1", true},
      {"192.168.0.4:80", "192.168.0.4", false},
      {"nada", "", false},
      {"[fe80::1]:9", "fe80::1", false},
  };
  for (const auto& c : casos) {
    Pedido p;
    p.remoto = c.remoto;
    EXPECT_EQ(ipDe(p), c.ip) << c.remoto;
    EXPECT_EQ(esLocal(p), c.local) << c.remoto;
  }
}

}  // namespace
}  // namespace tarvelo
