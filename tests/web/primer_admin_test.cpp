/*
 * Posts forms to /setup and checks the page that comes back, the store in memory, the saved file
 * and the open sessions. Each test builds its own fixture with a temporary folder and no users,
 * which is the state in which the form does its work. A good post makes the administrator, saves
 * and opens a session, then redirects. A refused or failed post answers 200 with the error in the
 * page and must leave the store as it was. The example loader is set through a function outside
 * the fixture, so its destructor clears it.
 */
#include "web/primer_admin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "fixture_web.h"
#include "platform/clock.h"
#include "store/formats.h"
#include "web/formato_web.h"
#include "web/login.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The folder gets its write permission back when it goes (a test takes it away).
struct PrimerUso : prueba::MarcoEnCarpeta {
  PrimerUso() : MarcoEnCarpeta("tarvelo-setup-") {
    // The tests for failed saves compare against defaultConfig() again, so the store has to start
    // from exactly those values.
    s.D.Config = defaultConfig();
    registrarRutasPrimerAdmin(*a, *r);
  }
  // The loader is not a member of the fixture. Left set, it would run in a later test and call a
  // lambda whose captured locals are gone.
  ~PrimerUso() { fijarCargaEjemplo(nullptr); }
  std::unique_ptr<Respuesta> post(const std::string& cuerpo) {
    return pedir("POST", "/setup", {}, cuerpo);
  }
  // Gives the text of the error box as it stands in the page, still HTML-escaped, or an empty
  // string when there is no box.
  static std::string error(const Respuesta& w) {
    std::string h = w.escrito();
    auto i = h.find("<div class=\"err\" role=\"alert\">");
    if (i == std::string::npos) return "";
    // 30 is the length of the opening tag searched for above, so i lands on the first character of
    // the message. Change both together.
    i += 30;
    return h.substr(i, h.find("</div>", i) - i);
  }
};

const char* kCompleta =
    "Completá el nombre del negocio, el usuario y una clave de al menos 6 letras o números.";

// Each row breaks one rule: a five-character password, a name that is only a blank, an empty user,
// a second password sent empty, and one that differs in its last digit. An empty clave2 counts as
// a mismatch, while a missing one does not.
TEST(Setup, RefusalsKeepTheFieldsAndChangeNothing) {
  struct {
    const char* cuerpo;
    const char* err;
  } casos[] = {
      {"negocio=K&usuario=ana&clave=12345&clave2=12345", kCompleta},
      {"negocio=+&usuario=ana&clave=123456&clave2=123456", kCompleta},
      {"negocio=K&usuario=&clave=123456", kCompleta},
      {"negocio=K&usuario=ana&clave=123456&clave2=",
       "Las dos claves no son iguales. Escribilas de nuevo."},
      {"negocio=K&usuario=ana&clave=123456&clave2=123457",
       "Las dos claves no son iguales. Escribilas de nuevo."},
  };
  for (const auto& c : casos) {
    PrimerUso m;
    auto w = m.post(c.cuerpo);
    EXPECT_EQ(w->status(), 200) << c.cuerpo;
    // The page escapes the message, so the expected text needs the same escaping before they can
    // be equal.
    EXPECT_EQ(PrimerUso::error(*w), escaparHTML(c.err)) << c.cuerpo;
    // One row sends an empty user and has no value to find again in the form.
    if (std::string_view(c.cuerpo).find("usuario=ana") != std::string_view::npos)
      EXPECT_NE(w->escrito().find("value=\"ana\""), std::string::npos) << c.cuerpo;
    EXPECT_EQ(w->escrito().find("123456\""), std::string::npos);  // passwords never sent back
    EXPECT_TRUE(m.s.D.Users.empty());
    // The fixture writes no file by itself, so a file here would mean the refusal came after a
    // save.
    EXPECT_FALSE(fs::exists(m.s.path));
  }
}

TEST(Setup, CreatesTheAdministratorOpensItsSessionAndGreets) {
  // In a form body a plus sign is a blank. The business arrives as " Kiosco Sol " and the user as
  // " ana maria ", and both are stored trimmed with the inner blank kept.
  PrimerUso m;
  // No clave2 at all passes; six blanks are a password as typed.
  auto w = m.post("negocio=+Kiosco+Sol+&usuario=+ana+maria+&nombre=&clave=++++++");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"),
            "/asistente?ok=" + escaparQuery("¡Listo, ana maria! Tu cuenta ya está creada. La "
                                            "próxima vez entrás con el usuario \"ana maria\" y tu "
                                            "clave."));
  ASSERT_EQ(m.s.D.Users.size(), 1u);
  const User& u = m.s.D.Users[0];
  EXPECT_EQ(u.ID, 1);
  EXPECT_EQ(u.Usuario, "ana maria");
  // The form sent nombre empty, so the user name fills it.
  EXPECT_EQ(u.Nombre, "ana maria");
  EXPECT_EQ(u.Rol, "admin");
  EXPECT_TRUE(u.Activo);
  EXPECT_FALSE(u.ClaveCorta);
  // The password is the one field that is not trimmed: trimming would turn the six blanks into
  // nothing and fail the length rule.
  EXPECT_TRUE(check(u, "      "));
  EXPECT_EQ(m.s.D.Config.negocio, "Kiosco Sol");
  EXPECT_EQ(m.s.D.Config.asistente, 1);
  EXPECT_TRUE(m.s.D.Config.cat_prod.empty());
  EXPECT_TRUE(m.s.D.Config.cat_demo.empty());
  // Reads the folder again into a second store, which proves the user reached the disk and not
  // just memory.
  auto leido = openStoreAt(m.dir.string());
  ASSERT_TRUE(leido.ok()) << leido.error();
  EXPECT_EQ((*leido)->D.Users, m.s.D.Users);
  // No category list at all: null in the file, and still none when read back
  // (the built-in list must not come back on the next start).
  auto doc = nlohmann::json::parse(std::ifstream(m.s.path));
  EXPECT_TRUE(doc["config"]["cat_prod"].is_null()) << doc["config"]["cat_prod"];
  EXPECT_FALSE(doc["config"].contains("cat_demo"));
  EXPECT_TRUE((*leido)->D.Config.cat_prod.empty());
  std::string c = w->get("Set-Cookie");
  // smu guards the session map, so hold it while reading sess.
  std::lock_guard g(m.a->smu);
  EXPECT_EQ(m.a->sess.size(), 1u);
  EXPECT_EQ(m.a->sess.begin()->second.user, "ana maria");
  // The map key is the session token, and the cookie has to carry that same token for the next
  // request to be recognised.
  EXPECT_EQ(c, cookieSesion(m.a->sess.begin()->first));
}

TEST(Setup, OnceAUserExistsBothRoutesSendToLogin) {
  PrimerUso m;
  m.usuario("jefa", "admin");
  EXPECT_EQ(m.pedir("GET", "/setup")->get("Location"), "/login");
  auto w = m.post("negocio=K&usuario=otro&clave=123456&clave2=123456");
  EXPECT_EQ(w->get("Location"), "/login");
  // Errors are not shown either.
  EXPECT_EQ(m.post("negocio=&usuario=&clave=1")->get("Location"), "/login");
  // Neither the valid post nor the bad one may add a user beside jefa.
  EXPECT_EQ(m.s.D.Users.size(), 1u);
}

TEST(Setup, ExampleOnlyWithOneAndItsCategoriesKeptForRemoval) {
  {
    PrimerUso m;
    // The value here is "on", not "1", so it does not ask for the example.
    m.post("negocio=K&usuario=ana&clave=123456&ejemplo=on");
    EXPECT_TRUE(m.s.D.Config.cat_prod.empty());
  }
  {
    PrimerUso m;
    int llamadas = 0;
    fijarCargaEjemplo([&](Store& s) {
      ++llamadas;
      EXPECT_EQ(s.D.Users.size(), 1u);  // the administrator comes first
      // Stands in for the categories an example brings. The handler has to copy them to cat_demo
      // after the loader returns, since that list tells later which ones came with the example.
      s.D.Config.cat_prod = {"Almacén", "Bebidas"};
      return Status::Ok();
    });
    m.post("negocio=K&usuario=ana&clave=123456&ejemplo=1");
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(m.s.D.Config.cat_demo, (std::vector<std::string>{"Almacén", "Bebidas"}));
  }
  {
    PrimerUso m;
    fijarCargaEjemplo([](Store& s) {
      // The loader leaves a row behind before it fails, so the handler must undo partial work as
      // well as the administrator it had already added.
      s.D.Tables["productos"].push_back(Row{});
      return Status::Invalid("no se pudo cargar el ejemplo");
    });
    auto w = m.post("negocio=K&usuario=ana&clave=123456&ejemplo=1");
    EXPECT_EQ(PrimerUso::error(*w), "no se pudo cargar el ejemplo");
    EXPECT_TRUE(m.s.D.Users.empty());
    EXPECT_TRUE(m.s.D.Tables["productos"].empty());
  }
}

TEST(Setup, AFailedSaveIsReportedAndUndone) {
  PrimerUso m;
  fs::create_directories(m.dir / "datos.json");  // a folder where the file should go
  auto w = m.post("negocio=K&usuario=ana&clave=123456&clave2=123456");
  EXPECT_EQ(w->status(), 200);
  // Only the start is compared, because the rest of the message depends on the system's own error.
  EXPECT_EQ(PrimerUso::error(*w).rfind("No se pudo guardar: ", 0), 0u) << PrimerUso::error(*w);
  EXPECT_TRUE(w->get("Set-Cookie").empty());
  EXPECT_TRUE(m.s.D.Users.empty());
  // The handler changes the settings before it saves, so a failed save has to bring back the old
  // name, assistant flag and categories.
  EXPECT_EQ(m.s.D.Config.negocio, defaultConfig().negocio);
  EXPECT_EQ(m.s.D.Config.asistente, 0);
  EXPECT_EQ(m.s.D.Config.cat_prod, defaultConfig().cat_prod);
}

TEST(Setup, TheHiddenExtraFolderIsTakenOnlyWhenItPassesTheFolderTest) {
  {
    PrimerUso m;
    // A relative folder does not stop the setup: the administrator is still made, the setting
    // stays empty and the redirect carries a warning. The %28 is the bracket that opens the
    // reason.
    auto w = m.post("negocio=K&usuario=ana&clave=123456&backup_extra=carpeta+relativa");
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(m.s.D.Config.backup_extra, "");
    EXPECT_NE(
        w->get("Location").find("warn=No+se+pudo+copiar+a+la+carpeta+extra+que+indicaste+%28"),
        std::string::npos)
        << w->get("Location");
  }
  {
    PrimerUso m;
    // The test does not create this folder, yet a copy is expected in it, so the setup has to make
    // the missing levels.
    fs::path extra = m.dir / "pen" / "Copias Tarvelo";
    auto w =
        m.post("negocio=K&usuario=ana&clave=123456&backup_extra=+" + escaparQuery(extra.string()));
    EXPECT_EQ(w->get("Location").find("warn="), std::string::npos) << w->get("Location");
    EXPECT_EQ(m.s.D.Config.backup_extra, extra.string());
    // The first extra copy already holds the administrator.
    std::string dia = today();
    // The date loses its dashes for the file name: 2025-03-14 gives tarvelo-20250314.json.
    dia.erase(std::remove(dia.begin(), dia.end(), '-'), dia.end());
    std::ifstream in(extra / ("tarvelo-" + dia + ".json"));
    std::string copia((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(copia.find("\"usuario\": \"ana\""), std::string::npos) << copia.substr(0, 300);
  }
}

TEST(Setup, TwoSetupsAtOnceMakeOneAdministrator) {
  PrimerUso m;
  std::vector<std::thread> ts;
  // Sized before the threads start, so each one writes to its own element and the vector never
  // moves.
  std::vector<int> estados(4);
  for (int i = 0; i < 4; ++i)
    ts.emplace_back([&, i] {
      estados[i] = m.post("negocio=K&usuario=u" + std::to_string(i) + "&clave=123456")->status();
    });
  for (auto& t : ts) t.join();
  // The test for an empty user list and the insertion must be one locked step. Otherwise two posts
  // could both see no users and both create one.
  ASSERT_EQ(m.s.D.Users.size(), 1u);
  EXPECT_EQ(m.s.D.Users[0].ID, 1);
  std::lock_guard g(m.a->smu);
  EXPECT_EQ(m.a->sess.size(), 1u);
}

}  // namespace
}  // namespace tarvelo
