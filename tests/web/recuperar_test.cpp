// The recovery page and form through the router, over a store saved in a
// temporary folder, with codes signed by a key the test makes.
#include "web/recuperar.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "fixture_web.h"
#include "platform/clock.h"
#include "store/cambios.h"
#include "store/formats.h"
#include "tests/web/recuperar_firma.h"
#include "web/equipo.h"
#include "web/recuperar_codigo.h"
#include "web/recuperar_llave.h"

namespace tarvelo {
namespace {

constexpr std::string_view kMach = "3F2A-09BC-77D1-E40F";

struct Recuperar : prueba::MarcoEnCarpeta {
  prueba::LlavesPrueba k;
  // Holds the clock at 2025-03-14 10:30 for the whole test, so today() cannot change between
  // signing a code and checking it.
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 14, 10, 30)};

  Recuperar() : MarcoEnCarpeta("tarvelo-recuperar-") {
    fijarCodigoComputadora(std::string(kMach));
    std::string pub = k.publica();
    // The lambda keeps its own copy of the public key, so it does not depend on the lifetime of k.
    fijarLlaveParaPruebas([pub] { return pub; });
    registrarRutasRecuperar(*a, *r);
    // Two administrators and a seller: the second administrator shows what must stay untouched,
    // the seller who may not use the form.
    usuario("jefe", "admin");
    usuario("otra", "admin");
    usuario("vende", "vendedor");
  }
  ~Recuperar() {
    // The key and the computer code are set outside the fixture and would otherwise carry over
    // into the next test.
    fijarLlaveParaPruebas(nullptr);
    fijarCodigoComputadora("");
  }

  // Signs with the same computer code and date the handler reads, so the result is valid until the
  // clock or the code changes.
  std::string codigo() const { return k.codigo(codigoComputadora(), today()); }

  // Every field is escaped, so line breaks, blanks and plus signs inside a pasted code reach the
  // handler as they were.
  std::unique_ptr<Respuesta> enviar(const std::string& usuario, const std::string& cod,
                                    const std::string& clave, const std::string& clave2) {
    return pedir("POST", "/olvide", {{"Origin", "http://127.0.0.1:8080"}},
                 "usuario=" + escaparQuery(usuario) + "&codigo=" + escaparQuery(cod) +
                     "&clave=" + escaparQuery(clave) + "&clave2=" + escaparQuery(clave2));
  }
  // The name has to exist: the pointer from findUser is used without a test.
  const User& u(const std::string& n) { return *findUser(s.D, n); }
  // Gives an empty string when the file does not exist.
  std::string archivo() const {
    std::ifstream f(s.path);
    std::stringstream b;
    b << f.rdbuf();
    return b.str();
  }
};

// The full redirect a refusal must give. As tests compare it whole, it also proves that neither
// the code nor the passwords travel back in the address.
std::string aRecuperar(std::string_view usuario, std::string_view err) {
  return "/olvide?usuario=" + escaparQuery(usuario) + "&err=" + escaparQuery(err);
}

TEST(OlvideGet, RequestMailWithTheComputerCodeAndTheName) {
  Recuperar m;
  // The angle brackets show both escapings: &lt;Sol&gt; in the page text and %3CSol%3E in the mail
  // link.
  m.s.D.Config.negocio = "Kiosco <Sol>";
  auto w = m.pedir("GET", "/olvide?usuario=jefe");
  ASSERT_EQ(w->status(), 200);
  std::string b = w->escrito();
  EXPECT_NE(b.find("<title>Me olvidé la clave"), std::string::npos);
  EXPECT_NE(b.find("¿Te olvidaste la clave?"), std::string::npos);
  EXPECT_NE(b.find("id=\"olv-mach\" style=\"font-family:ui-monospace,Menlo,Consolas,monospace;"
                   "white-space:nowrap\">3F2A-09BC-77D1-E40F</b>"),
            std::string::npos);
  EXPECT_NE(b.find("Código de la computadora: 3F2A-09BC-77D1-E40F\n"), std::string::npos);
  // The prefilled name, the body with it, and the mail link, all escaped.
  EXPECT_NE(b.find("value=\"jefe\""), std::string::npos);
  EXPECT_NE(b.find("Negocio: Kiosco &lt;Sol&gt;\nUsuario: jefe\n"), std::string::npos);
  EXPECT_NE(b.find("href=\"mailto:"), std::string::npos);
  EXPECT_NE(b.find("?subject=C%C3%B3digo%20de%20desbloqueo%20de%20Tarvelo%20-%20Kiosco%20%3CSol%3E"
                   "&amp;body=Hola%2C%20me"),
            std::string::npos);
  EXPECT_NE(b.find("Usuario%3A%20jefe%0A"), std::string::npos);
  EXPECT_NE(b.find("placeholder=\"Pegá acá el código que empieza con DES-\""), std::string::npos);
  EXPECT_NE(b.find("action=\"/olvide\""), std::string::npos);
}

TEST(OlvideGet, WorksBeforeAnyUserAndSaysCompletaloWithoutAName) {
  Recuperar m;
  // Without users and without a name in the address, the page must still open and put (completalo)
  // where the name goes.
  m.s.D.Users.clear();
  auto w = m.pedir("GET", "/olvide");
  ASSERT_EQ(w->status(), 200);
  EXPECT_NE(w->escrito().find("Usuario: (completalo)\n"), std::string::npos)
      << w->escrito().substr(w->escrito().find("olv-texto"), 600);
}

TEST(OlvideGet, WithoutTheMakersKeyTheFormIsOffAndSaysSo) {
  Recuperar m;
  fijarLlaveParaPruebas([] { return std::string(); });
  std::string b = m.pedir("GET", "/olvide")->escrito();
  EXPECT_NE(b.find("no tiene activada la recuperación con código de desbloqueo"),
            std::string::npos);
  EXPECT_EQ(b.find("action=\"/olvide\""), std::string::npos);
  // Hiding the form is not enough, since a post can be sent without it. The code is properly
  // signed, so the missing key is the only reason to refuse.
  auto w = m.enviar("jefe", m.codigo(), "nueva123", "nueva123");
  EXPECT_EQ(w->get("Location"), aRecuperar("jefe", kErrSinLlave));
  EXPECT_FALSE(check(m.u("jefe"), "nueva123"));
}

TEST(OlvidePost, ResetsThePasswordLiftsTheBlockAndClosesTheSessions) {
  Recuperar m;
  m.u("jefe");
  // Set by hand so the test can see the reset clear it.
  findUser(m.s.D, "jefe")->ClaveCorta = true;
  std::string tok = m.sesion("jefe");
  std::string tokOtra = m.sesion("otra");
  // Five failed logins just now, filed under the lower-case name. The reset has to remove this
  // entry, or the new password would meet the old block.
  m.a->fails["jefe"] = FailInfo{5, platform::now()};
  std::string c = m.codigo();
  // Pasted from a mail: wrapped and indented; the name typed in capitals with blanks.
  std::string pegado = "  " + c.substr(0, 40) + "\r\n  " + c.substr(40) + "\n";
  auto w = m.enviar(" JEFE ", pegado, "nueva123", "nueva123");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"), "/login?ok=" + escaparQuery(kOkRecuperada));

  // The name was posted as " JEFE ", so the handler has to trim it and ignore case to reach this
  // user.
  EXPECT_TRUE(check(m.u("jefe"), "nueva123"));
  EXPECT_FALSE(m.u("jefe").ClaveCorta);
  // The store keeps the hash, not the code. It equals the hash of the unwrapped c because blanks
  // are dropped before hashing.
  EXPECT_EQ(m.s.D.Desbloqueos, std::vector<std::string>{hashDesbloqueo(c)});
  ASSERT_FALSE(m.s.D.Cambios.empty());
  // The change log says how the password was changed but holds neither the old nor the new one.
  EXPECT_EQ(prueba::campos(m.s.D.Cambios.back()),
            (std::vector<std::string>{"jefe", "Usuarios", "jefe", "Clave", "",
                                      "cambiada con un código de desbloqueo del fabricante"}));
  // Saved: the used code is in the file.
  EXPECT_NE(m.archivo().find(hashDesbloqueo(c)), std::string::npos);

  std::lock_guard g(m.a->smu);
  EXPECT_EQ(m.a->fails.count("jefe"), 0u);
  EXPECT_EQ(m.a->sess.count(tok), 0u);
  // The closed session's token is kept with a message for whoever still holds it. This must be an
  // ASSERT, because the lookup on the next line would create an empty entry if the token were
  // missing.
  ASSERT_EQ(m.a->echados.count(tok), 1u);
  EXPECT_EQ(m.a->echados[tok].msg, kAvisoRecuperada);
  EXPECT_EQ(m.a->sess.count(tokOtra), 1u);  // another administrator keeps hers
}

TEST(OlvidePost, ACodeServesOnceAlsoUnderAnotherAdministratorsName) {
  Recuperar m;
  std::string c = m.codigo();
  ASSERT_EQ(m.enviar("jefe", c, "nueva123", "nueva123")->get("Location").rfind("/login?ok=", 0),
            0u);
  EXPECT_EQ(m.enviar("jefe", c, "otra4567", "otra4567")->get("Location"),
            aRecuperar("jefe", kErrUsado));
  // The signed message has no user name in it, so the code still verifies for otra; only the list
  // of used hashes stops it. The added line break must not make it look new.
  EXPECT_EQ(m.enviar("otra", c + "\n", "otra4567", "otra4567")->get("Location"),
            aRecuperar("otra", kErrUsado));
  EXPECT_TRUE(check(m.u("jefe"), "nueva123"));
  EXPECT_FALSE(check(m.u("otra"), "otra4567"));
  EXPECT_EQ(m.s.D.Desbloqueos.size(), 1u);
}

TEST(OlvidePost, RefusalsInOrderChangeNothing) {
  Recuperar m;
  // An administrator who is switched off is refused with the same message as a seller or an
  // unknown name.
  findUser(m.s.D, "otra")->Activo = false;
  std::string c = m.codigo();
  std::string ayer = m.k.codigo(codigoComputadora(), "2025-03-13");
  std::string otraCompu = m.k.codigo("0000-0000-0000-0000", today());
  prueba::LlavesPrueba ajena;
  std::string firmaAjena = ajena.codigo(codigoComputadora(), today());
  // Most rows break one rule and keep the rest valid. "five letters" breaks two, a short password
  // and a malformed code, and expects the password error, which fixes that order. "  abcd  " has
  // eight characters but only four once trimmed. "cut short" drops the last of the 90 characters.
  struct Caso {
    const char* nombre;
    std::string usuario, codigo, clave, clave2, err;
  } casos[] = {
      {"no name", "  ", c, "nueva123", "nueva123", std::string(kErrFaltan)},
      {"no code", "jefe", " \n ", "nueva123", "nueva123", std::string(kErrFaltan)},
      {"passwords differ", "jefe", c, "nueva123", "nueva124", std::string(kErrDistintas)},
      // Too short once trimmed, checked before the code.
      {"five letters", "jefe", "DES-x", "abcde", "abcde",
       "La clave tiene que tener al menos 6 letras o números (es un administrador), sin contar "
       "los espacios."},
      {"blanks around", "jefe", c, "  abcd  ", "  abcd  ",
       "La clave tiene que tener al menos 6 letras o números (es un administrador), sin contar "
       "los espacios."},
      {"unknown user", "nadie", c, "nueva123", "nueva123", std::string(kErrNoAdmin)},
      {"a seller", "vende", c, "nueva123", "nueva123", std::string(kErrNoAdmin)},
      {"inactive admin", "otra", c, "nueva123", "nueva123", std::string(kErrNoAdmin)},
      {"yesterday's code", "jefe", ayer, "nueva123", "nueva123", std::string(kErrNoSirve)},
      {"another computer", "jefe", otraCompu, "nueva123", "nueva123", std::string(kErrNoSirve)},
      {"another key", "jefe", firmaAjena, "nueva123", "nueva123", std::string(kErrNoSirve)},
      {"cut short", "jefe", c.substr(0, 89), "nueva123", "nueva123", std::string(kErrNoSirve)},
  };
  // The three password hashes joined into one string, so a change to any of them shows in a single
  // comparison after the loop.
  std::string rastro = m.u("vende").Hash + m.u("jefe").Hash + m.u("otra").Hash;
  for (const auto& x : casos) {
    auto w = m.enviar(x.usuario, x.codigo, x.clave, x.clave2);
    // The handler trims the name before sending it back, so two blanks return as an empty value.
    std::string nombre = x.usuario == "  " ? "" : x.usuario;
    EXPECT_EQ(w->get("Location"), aRecuperar(nombre, x.err)) << x.nombre;
  }
  EXPECT_EQ(m.u("vende").Hash + m.u("jefe").Hash + m.u("otra").Hash, rastro);
  EXPECT_TRUE(m.s.D.Desbloqueos.empty());
  EXPECT_TRUE(m.s.D.Cambios.empty());
  // The fixture never saves, so the absence of the file shows that no refusal got as far as
  // writing.
  EXPECT_FALSE(std::filesystem::exists(m.s.path));
}

// The check and the change share one hold of the write lock: posts racing
// with one code leave exactly one reset.
TEST(OlvidePost, SimultaneousPostsOfOneCodeResetOnce) {
  Recuperar m;
  std::string c = m.codigo();
  std::vector<std::string> donde(4);
  std::vector<std::thread> hilos;
  for (size_t i = 0; i < donde.size(); ++i)
    hilos.emplace_back([&, i] {
      // Odd threads post as jefe and even ones as otra, so the race also runs across two users.
      // Each password, such as clave0xx, is long enough to pass, which leaves the used code as the
      // only reason to lose.
      donde[i] = m.enviar(i % 2 ? "jefe" : "otra", c, "clave" + std::to_string(i) + "xx",
                          "clave" + std::to_string(i) + "xx")
                     ->get("Location");
    });
  // Join before reading donde or the store, as the threads write to both.
  for (auto& h : hilos) h.join();
  int ok = 0;
  // Adds one for each address that begins with the success redirect.
  for (const auto& d : donde) ok += d.rfind("/login?ok=", 0) == 0;
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(m.s.D.Desbloqueos.size(), 1u);
}

TEST(OlvidePost, TodaysCodeIsRefusedTheNextDay) {
  Recuperar m;
  std::string c = m.codigo();
  // One second past midnight. The code was signed before this clock took over, so it still carries
  // 2025-03-14 while the handler now checks against 2025-03-15.
  platform::ScopedClock manana(platform::fromLocal(2025, 3, 15, 0, 0, 1));
  EXPECT_EQ(m.enviar("jefe", c, "nueva123", "nueva123")->get("Location"),
            aRecuperar("jefe", kErrNoSirve));
}

TEST(OlvidePost, KeepsTheNewest30UsedCodes) {
  Recuperar m;
  // Fills the list to its limit with viejo0 to viejo29. The new hash makes 31, so viejo0 leaves
  // from the front and viejo1 becomes the first.
  for (int i = 0; i < 30; ++i) m.s.D.Desbloqueos.push_back("viejo" + std::to_string(i));
  std::string c = m.codigo();
  ASSERT_EQ(m.enviar("jefe", c, "nueva123", "nueva123")->get("Location").rfind("/login?ok=", 0),
            0u);
  ASSERT_EQ(m.s.D.Desbloqueos.size(), 30u);
  EXPECT_EQ(m.s.D.Desbloqueos.front(), "viejo1");
  EXPECT_EQ(m.s.D.Desbloqueos.back(), hashDesbloqueo(c));
}

TEST(OlvidePost, AFailedSaveIsReported) {
  Recuperar m;
  // The parent folder does not exist, so the save fails after the code and the password have
  // passed their checks.
  m.s.path = (m.dir / "no-existe" / "datos.json").string();
  m.s.dir = (m.dir / "no-existe").string();
  std::string tok = m.sesion("jefe");
  auto w = m.enviar("jefe", m.codigo(), "nueva123", "nueva123");
  std::string loc = w->get("Location");
  // Compares the beginning only, since the reason after the colon comes from the system.
  EXPECT_EQ(loc.rfind("/olvide?usuario=jefe&err=" + escaparQuery("No se pudo guardar: "), 0), 0u)
      << loc;
  std::lock_guard g(m.a->smu);
  // Sessions may be closed only once the save has worked; otherwise a failed reset would still
  // throw the user out.
  EXPECT_EQ(m.a->sess.count(tok), 1u);  // nothing was closed
}

}  // namespace
}  // namespace tarvelo
