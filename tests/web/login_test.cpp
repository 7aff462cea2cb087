/*
 * Drives sign-in, sign-out and the second-session confirmation through the router. A test adds
 * users, posts the form from a chosen computer and reads the outcome from the redirect, the
 * message in its err parameter and the session cookie. Time comes from a clock the fixture owns,
 * so waits and expiries are tested by moving it. The wrong-password pause is a setting that
 * outlives the fixture, so it is cleared on the way in and set again on the way out. Code that
 * looks at the session table holds its mutex.
 */
#include "web/login.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fixture_web.h"
#include "store/candado.h"
#include "web/primer_admin.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The frame with the login routes, over a store in a temporary folder, with
// the wrong-password pause taken out and a clock the test moves.
struct Login : prueba::MarcoEnCarpeta {
  // t0 stays put while ahora moves; reloj reads ahora whenever the time is asked for, so a change
  // takes effect at the next request.
  platform::TimePoint t0 = platform::fromLocal(2025, 3, 14, 10, 0, 0);
  platform::TimePoint ahora = t0;
  platform::ScopedClock reloj{[this] { return ahora; }};
  Login() : MarcoEnCarpeta("tarvelo-login-") {
    registrarRutasEntrada(*a, *r);
    registrarRutasPrimerAdmin(*a, *r);
    fijarEsperaClaveMala(0ms);
  }
  ~Login() { fijarEsperaClaveMala(700ms); }
  void con(const std::string& nombre, const std::string& rolKey, const std::string& clave,
           bool activo = true) {
    User u = newUser(nombre, nombre, rolKey, clave);
    u.ID = static_cast<int64_t>(s.D.Users.size()) + 1;
    u.Activo = activo;
    s.D.Users.push_back(u);
  }
  std::unique_ptr<Respuesta> post(const std::string& cuerpo, const std::string& ip = "127.0.0.1",
                                  const std::string& cookie = "") {
    Pedido p = Pedido::desde("POST", "/login");
    p.cabeceras = {{"Host", "127.0.0.1:8080"}};
    if (!cookie.empty()) p.cabeceras.emplace_back("Cookie", "zqx=" + cookie);
    p.remoto = ip + ":5000";
    p.fijarCuerpo(cuerpo);
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
  std::unique_ptr<Respuesta> entra(const std::string& u, const std::string& c,
                                   const std::string& ip = "127.0.0.1") {
    return post("usuario=" + escaparQuery(u) + "&clave=" + escaparQuery(c), ip);
  }
  // Reads to the end of the address, so err must be the last parameter; without it the result is
  // empty.
  static std::string err(const Respuesta& w) {
    auto l = w.get("Location");
    auto i = l.find("err=");
    return i == std::string::npos ? "" : decodificarQuery(l.substr(i + 4));
  }
  // The value between "zqx=" and the first semicolon. A reply that sets no session cookie gives an
  // empty text, which the tests read as not signed in.
  static std::string cookie(const Respuesta& w) {
    std::string c = w.get("Set-Cookie");
    return c.starts_with("zqx=") ? c.substr(4, c.find(';') - 4) : "";
  }
};

std::string bloqueado(int min) {
  return "Ese usuario quedó bloqueado por 5 claves equivocadas seguidas. Probá de nuevo en " +
         std::to_string(min) + " minutos.";
}

TEST(Login, FiveWrongAttemptsBlockTheNameForFiveMinutes) {
  Login m;
  m.con("vera", "vendedor", "vera123");
  // Capitals and surrounding spaces change nothing: the two spellings add up to five failures for
  // one name.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Login::err(*m.entra(i % 2 ? "VERA" : " vera ", "mal")),
              "Usuario o clave incorrectos.");
  // Right password, same second: blocked, the password is not looked at.
  EXPECT_EQ(Login::err(*m.entra("vera", "vera123")), bloqueado(5));
  // Thirty seconds are left and the message says 1, so the minutes are rounded up.
  m.ahora = m.t0 + 4min + 30s;
  EXPECT_EQ(Login::err(*m.entra("vera", "vera123")), bloqueado(1));
  // Blocked attempts do not move the wait: 5 min after the fifth it is free.
  m.ahora = m.t0 + 5min + 1s;
  auto w = m.entra("vera", "vera123");
  EXPECT_EQ(w->get("Location"), "/");
  EXPECT_FALSE(Login::cookie(*w).empty());
}

TEST(Login, UnknownNamesAreCountedAndTheServerAdminIsNeverBlocked) {
  Login m;
  m.con("jefa", "admin", "jefa1234");
  // A name nobody has is blocked like a real one, so the reply does not tell whether it exists.
  for (int i = 0; i < 5; ++i) m.entra("Nadie", "x");
  EXPECT_EQ(Login::err(*m.entra("nadie", "x")), bloqueado(5));
  // Seven failures pass the limit of five, yet the administrator at the server's own address still
  // gets in.
  for (int i = 0; i < 7; ++i) m.entra("jefa", "mal");
  EXPECT_EQ(m.entra("jefa", "jefa1234")->get("Location"), "/");
  // From another computer the same administrator is blocked.
  for (int i = 0; i < 5; ++i) m.entra("jefa", "mal", "192.168.0.7");
  EXPECT_EQ(Login::err(*m.entra("jefa", "jefa1234", "192.168.0.7")), bloqueado(5));
}

TEST(Login, InactiveShortAndRightPasswords) {
  Login m;
  m.con("baja", "vendedor", "baja123", false);
  m.con("corta", "admin", "12345");
  m.con("larga", "admin", "123456");
  EXPECT_EQ(Login::err(*m.entra("baja", "baja123")),
            "Tu usuario está desactivado. Si necesitás entrar, pedile a un administrador que lo "
            "vuelva a activar.");
  // The deactivated notice needs the right password; with a wrong one the reply is the ordinary
  // one.
  EXPECT_EQ(Login::err(*m.entra("baja", "mal")), "Usuario o clave incorrectos.");
  // Five characters count as short and six do not: the first user goes to the profile page with
  // the flag set and saved.
  EXPECT_EQ(m.entra("corta", "12345")->get("Location"), "/perfil");
  EXPECT_TRUE(m.s.D.Users[1].ClaveCorta);
  EXPECT_NE(std::ifstream(m.s.path).peek(), EOF);  // saved
  EXPECT_EQ(m.entra("larga", "123456")->get("Location"), "/");
  EXPECT_FALSE(m.s.D.Users[2].ClaveCorta);
}

TEST(Login, ASecondLoginAsksAndTheConfirmationServesOnceWithinTwoMinutes) {
  Login m;
  m.con("ana", "cajero", "ana1234");
  std::string primera = Login::cookie(*m.entra("ana", "ana1234", "192.168.0.20"));
  ASSERT_FALSE(primera.empty());
  m.ahora += 3min;
  // Same user from another address: the page asks, with status 200 and no cookie, and the name
  // matches in capitals.
  auto w = m.entra("ANA", "ana1234", "192.168.0.30");
  EXPECT_EQ(w->status(), 200);
  EXPECT_TRUE(Login::cookie(*w).empty());
  std::string h = w->escrito();
  EXPECT_NE(h.find("en <b>otra computadora (192.168.0.20)</b>, usada hace 3 minutos."),
            std::string::npos);
  // The searched text is 24 characters long and the token after it 48, hence the substr figures.
  auto i = h.find("name=\"pendiente\" value=\"");
  ASSERT_NE(i, std::string::npos);
  std::string tok = h.substr(i + 24, 48);

  // Without forzar=1 it goes back to the form and the confirmation is spent.
  EXPECT_EQ(m.post("pendiente=" + tok)->get("Location"), "/login");
  EXPECT_EQ(Login::err(*m.post("pendiente=" + tok + "&forzar=1")),
            "Esa confirmación venció. Ingresá de nuevo.");

  h = m.entra("ana", "ana1234", "192.168.0.30")->escrito();
  tok = h.substr(h.find("name=\"pendiente\" value=\"") + 24, 48);
  auto ok = m.post("pendiente=" + tok + "&forzar=1", "192.168.0.30");
  EXPECT_EQ(ok->get("Location"), "/");
  std::string nueva = Login::cookie(*ok);
  {
    // sess is read under smu, and sesionesDe takes the guard as an argument, so the lock has to be
    // held before the call. Confirming drops the first session and leaves the new one alone.
    std::lock_guard g(m.a->smu);
    EXPECT_EQ(m.a->sess.count(primera), 0u);
    EXPECT_EQ(sesionesDe(*m.a, g, "ana"), std::vector<std::string>{nueva});
  }
  // A confirmation older than two minutes has expired.
  h = m.entra("ana", "ana1234")->escrito();
  tok = h.substr(h.find("name=\"pendiente\" value=\"") + 24, 48);
  m.ahora += 2min + 1s;
  EXPECT_EQ(Login::err(*m.post("pendiente=" + tok + "&forzar=1")),
            "Esa confirmación venció. Ingresá de nuevo.");
}

TEST(Conflicto, WhereAndHowLongAgo) {
  Login m;
  struct {
    const char *ipSesion, *ipCliente, *donde;
  } casos[] = {
      {"192.168.0.5", "192.168.0.5", "esta computadora"},
      {"127.0.0.1", "192.168.0.5", "la computadora donde está instalado el sistema"},
      {"::1", "", "la computadora donde está instalado el sistema"},
      {"192.168.0.5", "192.168.0.6", "otra computadora (192.168.0.5)"},
      {"", "192.168.0.6", "otra computadora"},
  };
  for (const auto& c : casos) {
    std::lock_guard g(m.a->smu);
    m.a->sess.clear();
    m.a->sess["t"] = SessInfo{"ana", 1, m.ahora + 12h, m.ahora, c.ipSesion};
    EXPECT_EQ(conflicto(*m.a, g, "ANA", "tok", c.ipCliente).Donde, c.donde) << c.ipSesion;
  }
  // The newest session of the name is the one described.
  {
    std::lock_guard g(m.a->smu);
    // The last case's session is still there, one second older, so u wins for ana. v is newer
    // still but belongs to another name.
    m.a->sess["u"] = SessInfo{"ana", 1, m.ahora + 12h, m.ahora + 1s, "10.0.0.9"};
    m.a->sess["v"] = SessInfo{"otro", 2, m.ahora + 12h, m.ahora + 5s, "10.0.0.7"};
    EXPECT_EQ(conflicto(*m.a, g, "ana", "tok", "").Donde, "otra computadora (10.0.0.9)");
    EXPECT_EQ(conflicto(*m.a, g, "nadie", "tok", "").Hace, "");
  }
  struct {
    std::chrono::seconds desde;
    const char* hace;
  } tiempos[] = {{0s, "usada recién"},
                 {59s, "usada recién"},
                 {60s, "usada hace 1 minuto"},
                 {59min, "usada hace 59 minutos"},
                 {61min, "usada hace 1 h 1 min"},
                 {120min + 59s, "usada hace 2 h 0 min"}};
  // Whole minutes, cut and not rounded: 120 min 59 s is 2 h 0 min.
  for (const auto& t : tiempos) EXPECT_EQ(haceTexto(t.desde), t.hace) << t.desde.count();
}

TEST(Login, LogoutAndTheFormWithoutUsers) {
  Login m;
  EXPECT_EQ(m.pedir("GET", "/login")->get("Location"), "/setup");
  m.con("ana", "cajero", "ana1234");
  EXPECT_EQ(m.pedir("GET", "/login")->status(), 200);
  std::string tok = Login::cookie(*m.entra("ana", "ana1234"));
  // A live token, an unknown one and none at all get the same answer. The first pass already
  // removes the session, and the others must not fail on that.
  for (std::string c : {tok, std::string("desconocido"), std::string()}) {
    std::vector<std::pair<std::string, std::string>> cab;
    if (!c.empty()) cab.emplace_back("Cookie", "zqx=" + c);
    auto w = m.pedir("POST", "/logout", cab);
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(w->get("Location"), "/login");
    EXPECT_EQ(w->get("Set-Cookie"), "zqx=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
  }
  std::lock_guard g(m.a->smu);
  EXPECT_TRUE(m.a->sess.empty());
}

}  // namespace
}  // namespace tarvelo
