/*
 * Exercises user administration over a real data folder: adding, changing and deleting users,
 * lifting blocks, closing sessions and listing who is connected. Requests go through the router
 * with a session token, and the outcome is read from the ok or err message in the redirect. The
 * tests then look behind it, at the users and change log in s.D, the failure counts in fails and
 * the sessions in sess. Because saves reach the disk, a test can make them fail and check that
 * memory is put back as it was.
 */
#include "web/usuarios.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixture_web.h"
#include "store/cambios.h"
#include "store/folding.h"
#include "web/cuenta.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::err;
using prueba::ok;

// The frame over a real data folder, with the user routes bound.
struct Usuarios : prueba::MarcoEnCarpeta {
  // Both sets of routes are needed: the tests also use /perfil, which a plain seller can open, to
  // find out whether a session is still alive.
  Usuarios() : MarcoEnCarpeta("tarvelo-usuarios-") {
    registrarRutasUsuarios(*a, *r);
    registrarRutasCuenta(*a, *r);
  }
  // A directory where the temporary file goes: every save fails from now on.
  void romperGuardado() { fs::create_directory(dir / "datos.json.tmp"); }
  // Saves work again after this, so a test can show that an earlier failure left nothing blocked.
  void arreglarGuardado() { fs::remove_all(dir / "datos.json.tmp"); }

  // Gives the stored user itself, so writing through the pointer changes the data without a save
  // or a log entry. It is nullptr when the name is absent. Ask again after a request that adds or
  // deletes users instead of keeping the pointer.
  User* u(const std::string& n) { return findUser(s.D, n); }
};

TEST(ClaveValida, CountsLettersBetweenTheBlanksAndAsksMoreOfAnAdministrator) {
  const std::string corta4 =
      "La clave tiene que tener al menos 4 letras o números, sin contar los espacios.";
  const std::string corta6 =
      "La clave tiene que tener al menos 6 letras o números (es un administrador), sin contar "
      "los espacios.";
  // The minimum is 6 for admin and 4 for the other roles here: "abcde" is refused for admin and
  // accepted for gerente. Outer blanks are dropped before counting, so "   ab   " counts 2, while
  // "ab cd" counts 5.
  struct {
    const char *clave, *rol;
    std::string espera;
  } casos[] = {
      {"abc", "vendedor", corta4},
      {"abcd", "vendedor", ""},
      {"abcde", "admin", corta6},
      {"abcdef", "admin", ""},
      {"   ab   ", "vendedor", corta4},  // eight characters, two
                                         // letters
      {"ñáéí", "cajero", ""},            // Unicode characters, not bytes
      {"ñá", "cajero", corta4},          // four bytes
      {"ab cd", "vendedor", ""},         // inner blanks count
      {"abcde", "gerente", ""},
  };
  for (const auto& c : casos) {
    Status no = claveValida(c.clave, c.rol);
    // A valid password gives an empty message, so the empty expectation serves for both the text
    // and ok().
    EXPECT_EQ(no.message(), c.espera) << c.clave;
    EXPECT_EQ(no.ok(), c.espera.empty()) << c.clave;
  }
}

// Under a minute, and for a negative time such as a clock set back would give, the person counts
// as active now. 119 s is still 1 minute, and from 60 minutes on the text changes to hours and
// minutes: 125 min reads 2 h 5 min.
TEST(HaceCuanto, WholeMinutesRoundedDown) {
  struct {
    std::chrono::nanoseconds d;
    const char* espera;
  } casos[] = {
      {0s, "lo está usando ahora"},
      {59s, "lo está usando ahora"},
      {-5s, "lo está usando ahora"},
      {60s, "sin usarlo hace 1 minuto"},
      {119s, "sin usarlo hace 1 minuto"},
      {2min, "sin usarlo hace 2 minutos"},
      {59min + 59s, "sin usarlo hace 59 minutos"},
      {60min, "sin usarlo hace 1 h 0 min"},
      {125min, "sin usarlo hace 2 h 5 min"},
  };
  for (const auto& c : casos) EXPECT_EQ(haceCuanto(c.d), c.espera);
}

TEST(UserAdd, ChecksTheFormAndNumbersTheNewUser) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  m.usuario("beto", "cajero");
  std::string tok = m.sesion("admin");
  // A user name of blanks counts as missing, role names must match exactly ("Vendedor" is
  // refused), a tab counts as a space, and "Ana" clashes with the existing "ana".
  struct {
    const char *usuario, *rol, *clave, *err;
  } malos[] = {
      {"", "vendedor", "abcd", "Completá usuario, rol y clave."},
      {"   ", "vendedor", "abcd", "Completá usuario, rol y clave."},
      {"juan", "jefe", "abcd", "Completá usuario, rol y clave."},
      {"juan", "Vendedor", "abcd", "Completá usuario, rol y clave."},
      {"ana maria", "vendedor", "abcd",
       "El usuario va sin espacios (por ejemplo, \"juan\" o \"juan.perez\")."},
      {"ana\tmaria", "vendedor", "abcd",
       "El usuario va sin espacios (por ejemplo, \"juan\" o \"juan.perez\")."},
      {"juan", "admin", "abcde",
       "La clave tiene que tener al menos 6 letras o números (es un administrador), sin contar "
       "los espacios."},
      {"Ana", "vendedor", "abcd", "Ese usuario ya existe."},
  };
  for (const auto& c : malos) {
    auto w = m.post(tok, "/usuarios/add",
                    {{"usuario", c.usuario}, {"nombre", ""}, {"rol", c.rol}, {"clave", c.clave}});
    // rfind with position 0 tests for a prefix: the error must return to the users page with its
    // message in the query.
    EXPECT_EQ(w->get("Location").rfind("/usuarios?", 0), 0u);
    EXPECT_EQ(err(*w), c.err) << c.usuario;
  }
  EXPECT_EQ(m.s.D.Users.size(), 3u);
  // Refused forms leave no trace in the change log either.
  EXPECT_TRUE(m.s.D.Cambios.empty());

  // Deleting the highest number frees it for the next user.
  auto w = m.post(tok, "/usuarios/upd", {{"usuario", "beto"}, {"op", "borrar"}});
  ASSERT_EQ(err(*w), "");
  w = m.post(tok, "/usuarios/add",
             {{"usuario", "  juan  "}, {"nombre", "  "}, {"rol", "deposito"}, {"clave", "abcd"}});
  EXPECT_EQ(ok(*w), "Usuario creado.");
  User* j = m.u("juan");
  ASSERT_TRUE(j);
  // The three users took 1, 2 and 3. With beto's 3 gone the highest is 2, so juan gets 3. A number
  // can thus pass to another person, and an ID alone does not identify someone across time.
  EXPECT_EQ(j->ID, 3);
  EXPECT_EQ(j->Usuario, "juan");
  EXPECT_EQ(j->Nombre, "juan");  // no name: the user name
  EXPECT_EQ(j->Rol, "deposito");
  EXPECT_TRUE(j->Activo);
  EXPECT_TRUE(check(*j, "abcd"));
  // The entry holds who did it, the section, the record, the field, and the values before and
  // after. A new user has no earlier value.
  EXPECT_EQ(prueba::campos(m.s.D.Cambios.back()),
            (std::vector<std::string>{"admin", "Usuarios", "juan", "Alta", "",
                                      "juan · " + roleName("deposito")}));
  // It was saved at once.
  auto leido = openStoreAt(m.dir.string());
  // The folder is opened a second time, so this sees what reached the disk and not what is in
  // memory.
  ASSERT_TRUE(leido.ok());
  EXPECT_TRUE(findUser((*leido)->D, "juan"));
}

// Three operations could remove the last active administrator, and each has its own refusal. The
// posted name "ADMIN" also shows that the user is found whatever the case.
TEST(UserUpd, TheLastActiveAdministratorStays) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  m.usuario("viejo", "admin");
  m.u("viejo")->Activo = false;  // an inactive administrator does not count
  std::string tok = m.sesion("admin");
  struct {
    const char *op, *rol, *err;
  } casos[] = {
      {"rol", "vendedor", "Tiene que quedar al menos un administrador."},
      {"toggle", "", "No podés desactivar a este usuario."},
      {"borrar", "", "No podés borrar a este usuario."},
  };
  for (const auto& c : casos) {
    auto w = m.post(tok, "/usuarios/upd", {{"usuario", "ADMIN"}, {"op", c.op}, {"rol", c.rol}});
    EXPECT_EQ(err(*w), c.err) << c.op;
  }
  EXPECT_EQ(m.u("admin")->Rol, "admin");
  EXPECT_TRUE(m.u("admin")->Activo);
  // The refusals must come before anything is changed or logged.
  EXPECT_TRUE(m.s.D.Cambios.empty());

  // With a second active administrator the first may be demoted by the other;
  // nobody may deactivate or delete themselves.
  auto w = m.post(tok, "/usuarios/upd", {{"usuario", "viejo"}, {"op", "toggle"}});
  EXPECT_EQ(ok(*w), "viejo puede volver a entrar.");
  // viejo is active again, so the last-administrator rule no longer applies. What refuses these
  // two is that the user acts on their own account.
  for (const char* op : {"toggle", "borrar"}) {
    w = m.post(tok, "/usuarios/upd", {{"usuario", "admin"}, {"op", op}});
    EXPECT_NE(err(*w), "") << op;
  }
  std::string tokViejo = m.sesion("viejo");
  w = m.post(tokViejo, "/usuarios/upd", {{"usuario", "admin"}, {"op", "rol"}, {"rol", "gerente"}});
  EXPECT_EQ(ok(*w), "admin ahora es " + roleName("gerente") + ".");
  EXPECT_EQ(m.u("admin")->Rol, "gerente");
  // viejo is now the last one.
  w = m.post(tokViejo, "/usuarios/upd", {{"usuario", "viejo"}, {"op", "rol"}, {"rol", "cajero"}});
  EXPECT_EQ(err(*w), "Tiene que quedar al menos un administrador.");
}

TEST(UserUpd, RoleChangesAndOtherOps) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("otro", "admin");
  // Set by hand so that the demotion further down has something to clear.
  m.u("otro")->ClaveCorta = true;
  std::string tok = m.sesion("admin");
  size_t n = m.s.D.Cambios.size();

  auto w = m.post(tok, "/usuarios/upd", {{"usuario", "otro"}, {"op", "rol"}, {"rol", "admin"}});
  EXPECT_EQ(w->get("Location"), "/usuarios");  // same role: no message, nothing logged
  EXPECT_EQ(m.s.D.Cambios.size(), n);

  w = m.post(tok, "/usuarios/upd", {{"usuario", "otro"}, {"op", "rol"}, {"rol", "jefe"}});
  EXPECT_EQ(err(*w), "Rol no válido.");
  w = m.post(tok, "/usuarios/upd", {{"usuario", "nadie"}, {"op", "toggle"}});
  EXPECT_EQ(err(*w), "Usuario inexistente.");
  w = m.post(tok, "/usuarios/upd", {{"usuario", "otro"}, {"op", "volar"}});
  EXPECT_EQ(err(*w), "No se entendió qué cambiar.");
  // Three refused requests and one without effect: the log must be as long as before them.
  EXPECT_EQ(m.s.D.Cambios.size(), n);

  w = m.post(tok, "/usuarios/upd", {{"usuario", "otro"}, {"op", "rol"}, {"rol", "vendedor"}});
  EXPECT_EQ(ok(*w), "otro ahora es " + roleName("vendedor") + ".");
  EXPECT_FALSE(m.u("otro")->ClaveCorta);  // a demoted administrator loses the flag
  // A reference into the log, so read it before another entry is added.
  const Cambio& c = m.s.D.Cambios.back();
  EXPECT_EQ(c.Campo, "Rol");
  EXPECT_EQ(c.Antes, roleName("admin"));
  EXPECT_EQ(c.Despues, roleName("vendedor"));
  EXPECT_EQ(c.Registro, "otro");

  // The rule follows the role the user has now: otro is a seller since the change above, so the
  // expected message is the one for 4 letters, not 6.
  w = m.post(tok, "/usuarios/upd", {{"usuario", "otro"}, {"op", "clave"}, {"clave", "abc"}});
  EXPECT_EQ(err(*w), claveValida("abc", "vendedor").message());
}

TEST(UserUpd, ChangesThatEndSomeonesWorkCloseTheirSessionsWithANotice) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  std::string tok = m.sesion("admin");
  // The order matters, as each case starts from the state the previous one left: password changed,
  // deactivated, activated again, deleted.
  struct {
    std::vector<std::pair<std::string, std::string>> campos;
    std::string ok, aviso;
  } casos[] = {
      {{{"usuario", "ana"}, {"op", "clave"}, {"clave", "nueva1"}},
       "Clave de ana cambiada. Si estaba conectado, tiene que entrar de nuevo con la clave nueva.",
       "Te cambiaron la clave: entrá de nuevo con la clave nueva."},
      {{{"usuario", "ana"}, {"op", "toggle"}},
       "ana quedó desactivado: si estaba conectado, se le cerró la sesión.",
       "Tu usuario está desactivado. Si necesitás entrar, pedile a un administrador que lo "
       "vuelva a activar."},
      {{{"usuario", "ana"}, {"op", "toggle"}}, "ana puede volver a entrar.", ""},
      {{{"usuario", "ana"}, {"op", "borrar"}},
       "ana fue borrado: si estaba conectado, se le cerró la sesión.",
       "Tu usuario ya no existe. Si necesitás entrar, pedile a un administrador que te cree uno."},
  };
  for (const auto& c : casos) {
    // New sessions for each case, since the previous one may have closed the old ones. The two
    // spellings belong to one person, and both must be affected. In the reactivation case they are
    // opened while ana is still inactive and become usable through the change.
    std::string t1 = m.sesion("ana"), t2 = m.sesion("ANA");
    auto w = m.post(tok, "/usuarios/upd", c.campos);
    EXPECT_EQ(ok(*w), c.ok);
    for (const auto& t : {t1, t2}) {
      auto g = m.get(t, "/perfil");
      if (c.aviso.empty()) {
        EXPECT_EQ(g->status(), 200) << c.ok;
      } else {
        EXPECT_EQ(g->get("Location"), "/login?err=" + escaparQuery(c.aviso)) << c.ok;
        // The first visit used up the notice, so the second goes to the plain login page.
        EXPECT_EQ(m.get(t, "/perfil")->get("Location"), "/login");  // once only
      }
    }
  }
  EXPECT_EQ(m.u("ana"), nullptr);
  std::vector<std::string> campos;
  // Flattens each entry to field:before>after. A password change records only the word "cambiada",
  // with nothing of either password.
  for (const auto& c : m.s.D.Cambios) campos.push_back(c.Campo + ":" + c.Antes + ">" + c.Despues);
  EXPECT_EQ(campos, (std::vector<std::string>{"Clave:>cambiada", "Estado:Activo>Desactivado",
                                              "Estado:Desactivado>Activo",
                                              "Baja:ana · " + roleName("vendedor") + ">borrado"}));

  // One's own password here closes nothing.
  auto w =
      m.post(tok, "/usuarios/upd", {{"usuario", "admin"}, {"op", "clave"}, {"clave", "otra12"}});
  EXPECT_EQ(ok(*w), "Clave de admin cambiada.");
  // The other sessions of a user end when someone else changes the password, but the administrator
  // who changes their own here keeps working.
  EXPECT_EQ(m.get(tok, "/perfil")->status(), 200);
}

TEST(UserSaveFailure, NothingStaysHalfDoneAndThePageSaysSo) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  std::string tok = m.sesion("admin"), tokAna = m.sesion("ana");
  // A full change log: a new entry pushes the oldest out, and the undo must bring it back.
  for (size_t i = 0; i < kMaxCambios; ++i)
    logCambio(m.s.D, m.s.D.Users[0], "Productos", "x", "y", "", std::to_string(i));
  // A full copy taken once the log is full and before saving is broken. Later comparisons against
  // it cover users, password data and the log together.
  Data antes = m.s.D;
  m.romperGuardado();
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> casos = {
      {"/usuarios/add", {{"usuario", "juan"}, {"rol", "vendedor"}, {"clave", "abcd"}}},
      {"/usuarios/upd", {{"usuario", "ana"}, {"op", "rol"}, {"rol", "cajero"}}},
      {"/usuarios/upd", {{"usuario", "ana"}, {"op", "clave"}, {"clave", "nueva1"}}},
      {"/usuarios/upd", {{"usuario", "ana"}, {"op", "toggle"}}},
      {"/usuarios/upd", {{"usuario", "ana"}, {"op", "borrar"}}},
      {"/perfil", {{"actual", "clave123"}, {"nueva", "nueva123"}, {"nueva2", "nueva123"}}},
  };
  for (const auto& [ruta, campos] : casos) {
    // All of these are sent by admin, so the /perfil case changes admin's own password and the
    // others act on ana or a new user.
    auto w = m.post(tok, ruta, campos);
    EXPECT_EQ(err(*w).rfind("No se pudo guardar: ", 0), 0u) << ruta << " " << err(*w);
    EXPECT_EQ(ok(*w), "");
    // Equality includes the order of the log, so removing the new entry is not enough: the one it
    // pushed out has to be back in its place.
    EXPECT_TRUE(m.s.D == antes) << ruta;
  }
  EXPECT_TRUE(check(*m.u("ana"), "clave123"));
  // Closing sessions must wait until the save has worked, or a failed change would still throw her
  // out.
  EXPECT_EQ(m.get(tokAna, "/perfil")->status(), 200);  // her session was not closed
  EXPECT_EQ(m.get(tok, "/perfil")->status(), 200);

  // Unblocking: the count comes back when the entry could not be recorded.
  m.a->fails["ana"] = FailInfo{5, platform::now()};
  auto w = m.post(tok, "/usuarios/desbloquear", {{"usuario", "ana"}});
  EXPECT_EQ(err(*w).rfind("No se pudo guardar: ", 0), 0u);
  EXPECT_EQ(m.a->fails["ana"].n, 5);
  EXPECT_TRUE(m.s.D == antes);

  m.arreglarGuardado();
  w = m.post(tok, "/usuarios/upd", {{"usuario", "ana"}, {"op", "rol"}, {"rol", "cajero"}});
  EXPECT_EQ(ok(*w), "ana ahora es " + roleName("cajero") + ".");
  // A successful change adds its entry and drops the oldest, so the length stays at the limit.
  EXPECT_EQ(m.s.D.Cambios.size(), kMaxCambios);
}

TEST(Conectados, ListsLiveSessionsSeenInTheLastHalfHourOncePerUser) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("zoe", "vendedor");
  m.usuario("beto", "cajero");
  m.u("beto")->Nombre = "Alberto";
  m.usuario("ida", "cajero");
  auto t0 = platform::now();
  std::string z1 = m.sesion("zoe"), z2 = m.sesion("zoe"), b = m.sesion("BETO"), i = m.sesion("ida");
  // Two hours ahead of the logins: enough room to place the last-seen times, and well inside the
  // twelve hours a session lasts.
  auto now = t0 + 2h;
  // Too old by itself. zoe appears only through her second session, and one row must come out for
  // the two.
  m.a->sess[z1].seen = now - 45min;
  m.a->sess[z2].seen = now - 30min;  // exactly 30 minutes still counts
  m.a->sess[b].seen = now - 5min;
  m.a->sess[i].seen = now - 31min;  // valid session, but idle too long
  std::vector<Conectado> l;
  {
    // The block releases smu before it is locked again at the end of the test.
    std::lock_guard g(m.a->smu);
    l = listaConectados(*m.a, g, now);
  }
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].Usuario, "beto");
  EXPECT_EQ(l[0].Nombre, "Alberto");
  EXPECT_EQ(l[0].Hace, "sin usarlo hace 5 minutos");
  EXPECT_EQ(l[1].Usuario, "zoe");
  EXPECT_EQ(l[1].Hace, "sin usarlo hace 30 minutos");
  // An expired session counts no more.
  m.a->sess[b].exp = now - 1s;
  std::lock_guard g(m.a->smu);
  EXPECT_EQ(listaConectados(*m.a, g, now).size(), 1u);
}

TEST(UsuariosPage, ShowsBlocksWithTheMinutesLeftAndWhoIsConnected) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  m.usuario("beto", "cajero");
  m.usuario("ciro", "cajero");
  std::string tok = m.sesion("admin");
  m.sesion("beto");
  auto now = platform::now();
  // Five failures block for five minutes, so one minute later 4 are left. The remaining time is
  // rounded up, which also absorbs the moments that pass before the page is built.
  m.a->fails["ana"] = FailInfo{5, now - 1min};
  // After 4 min 30 s, half a minute is left and the page says 1 min, never 0 for someone still
  // blocked.
  m.a->fails["beto"] = FailInfo{6, now - 4min - 30s};
  m.a->fails["ciro"] = FailInfo{3, now};  // counted, not blocked
  auto w = m.get(tok, "/usuarios");
  ASSERT_EQ(w->status(), 200);
  std::string h = w->escrito();
  // Cuts out the table row of one user, so that a text found in another person's row cannot
  // satisfy a check. It returns an empty string when there is no such row.
  auto fila = [&](const std::string& u) {
    auto p = h.find("<tr data-usuario=\"" + u + "\"");
    return p == std::string::npos ? std::string() : h.substr(p, h.find("</tr>", p) - p);
  };
  EXPECT_NE(fila("ana").find("en 4 min"), std::string::npos);
  EXPECT_NE(fila("beto").find("en 1 min"), std::string::npos);
  EXPECT_EQ(fila("ciro").find("BLOQUEADO"), std::string::npos);
  EXPECT_NE(fila("beto").find("Cerrar sesión"), std::string::npos);
  EXPECT_EQ(fila("admin").find("Cerrar sesión"), std::string::npos);  // connected, but it is me
  EXPECT_EQ(fila("admin").find("Borrar"), std::string::npos);
  EXPECT_NE(fila("ana").find("Borrar"), std::string::npos);
  // ana has no session. The closing tag is part of the search, so the match is on the whole label.
  EXPECT_EQ(fila("ana").find("Conectado</span>"), std::string::npos);
}

TEST(Desbloquear, LiftsAnyCountAndLogsIt) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  m.u("ana")->Nombre = "Ana Paz";
  std::string tok = m.sesion("admin");
  // Three failures do not block yet, but the count can still be cleared.
  m.a->fails["ana"] = FailInfo{3, platform::now()};
  auto w = m.post(tok, "/usuarios/desbloquear", {{"usuario", " ANA "}});
  EXPECT_EQ(ok(*w), "Listo: Ana Paz ya puede volver a entrar con su clave.");
  // The entry is removed, not set to zero. It is keyed by the lower-case name, and the posted "
  // ANA " had to be trimmed and folded to find it.
  EXPECT_EQ(m.a->fails.count("ana"), 0u);
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  EXPECT_EQ(m.s.D.Cambios[0].Campo, "Bloqueo por claves equivocadas");
  EXPECT_EQ(m.s.D.Cambios[0].Antes, "bloqueado");
  EXPECT_EQ(m.s.D.Cambios[0].Despues, "desbloqueado");
  w = m.post(tok, "/usuarios/desbloquear", {{"usuario", "ana"}});
  EXPECT_EQ(ok(*w), "Ana Paz no estaba bloqueado.");
  // With nothing to lift the answer is still an ok message, but no second entry is logged.
  EXPECT_EQ(m.s.D.Cambios.size(), 1u);
  w = m.post(tok, "/usuarios/desbloquear", {{"usuario", "nadie"}});
  EXPECT_EQ(err(*w), "Usuario inexistente.");
}

TEST(Desconectar, ClosesEveryBrowserOfThePersonOnce) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.u("admin")->Nombre = "La Jefa";
  m.usuario("ana", "vendedor");
  m.u("ana")->Nombre = "Ana Paz";
  std::string tok = m.sesion("admin");
  std::string t1 = m.sesion("ana"), t2 = m.sesion("ana");
  auto w = m.post(tok, "/usuarios/desconectar", {{"usuario", "ana "}});
  EXPECT_EQ(ok(*w), "Listo: se cerró la sesión de Ana Paz.");
  const std::string aviso =
      "Te cerró la sesión La Jefa desde Usuarios. Si necesitás seguir, volvé a ingresar.";
  // One request closed both browsers, and each gets its own notice, which names the administrator
  // by Nombre and not by user name.
  for (const auto& t : {t1, t2})
    EXPECT_EQ(m.get(t, "/perfil")->get("Location"), "/login?err=" + escaparQuery(aviso));
  w = m.post(tok, "/usuarios/desconectar", {{"usuario", "ana"}});
  EXPECT_EQ(err(*w), "Esa persona ya no estaba conectada.");
  // The check on oneself ignores case as well, and it answers with an error instead of closing the
  // session in use.
  w = m.post(tok, "/usuarios/desconectar", {{"usuario", "Admin"}});
  EXPECT_EQ(err(*w), "Para cerrar tu propia sesión tocá \"Salir\", arriba a la derecha.");
  // Closing someone's session is not logged, unlike lifting a block.
  EXPECT_TRUE(m.s.D.Cambios.empty());
}

TEST(UsuariosRoutes, OnlyAnAdministratorGetsIn) {
  Usuarios m;
  m.usuario("admin", "admin");
  m.usuario("g", "gerente");
  std::string tok = m.sesion("g");
  EXPECT_EQ(m.get(tok, "/usuarios")->get("Location"),
            "/?err=" + escaparQuery("No tenés permiso para entrar ahí."));
  auto w = m.post(tok, "/usuarios/upd", {{"usuario", "admin"}, {"op", "borrar"}});
  // The redirect goes to the home page and not to /usuarios, so the refusal came from the guard.
  // The handler would have refused this deletion too, with its own message, because admin is the
  // last administrator.
  EXPECT_EQ(w->get("Location").rfind("/?err=", 0), 0u);
  EXPECT_TRUE(m.u("admin"));
}

}  // namespace
}  // namespace tarvelo
