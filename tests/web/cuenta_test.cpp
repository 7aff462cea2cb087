#include "web/cuenta.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "fixture_web.h"
#include "platform/fin.h"
#include "store/candado.h"
#include "web/usuarios.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::param;

struct Cuenta : prueba::MarcoEnCarpeta {
  Cuenta() : MarcoEnCarpeta("tarvelo-cuenta-") { registrarRutasCuenta(*a, *r); }
  ~Cuenta() { ponerFinPrograma({}); }
};

TEST(Perfil, ShowsWhoIAmAndTheMinimumOfMyRole) {
  Cuenta m;
  m.usuario("ana", "vendedor");
  m.s.D.Users[0].Nombre = "Ana Paz";
  auto w = m.get(m.sesion("ana"), "/perfil");
  ASSERT_EQ(w->status(), 200);
  std::string h = w->escrito();
  EXPECT_NE(h.find("<b>Ana Paz</b> (usuario ana) · " + roleName("vendedor")), std::string::npos);
  EXPECT_NE(h.find("Clave nueva (mín. 4)"), std::string::npos);
  EXPECT_NE(h.find("Mostrar lo que escribo"), std::string::npos);
}

TEST(PerfilPost, RefusesWhatTheRulesRefuseAndChangesNothing) {
  Cuenta m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  struct {
    const char* quien;
    std::vector<std::pair<std::string, std::string>> campos;
    std::string err;
  } casos[] = {
      {"ana",
       {{"actual", "mala"}, {"nueva", "abcd"}, {"nueva2", "abcd"}},
       "La clave actual no es correcta."},
      {"ana",
       {{"actual", "clave123"}, {"nueva", "abc"}, {"nueva2", "abc"}},
       "La clave nueva tiene que tener al menos 4 letras o números."},
      {"admin",
       {{"actual", "clave123"}, {"nueva", "abcde"}, {"nueva2", "abcde"}},
       "La clave nueva tiene que tener al menos 6 letras o números."},
      {"ana",
       {{"actual", "clave123"}, {"nueva", "abcd"}, {"nueva2", "abce"}},
       "Las dos claves nuevas no son iguales. No se cambió nada: escribilas de nuevo."},
      // Six characters as typed, two once the blanks at the ends are gone.
      {"ana",
       {{"actual", "clave123"}, {"nueva", "  ab  "}, {"nueva2", "  ab  "}},
       claveValida("ab", "vendedor").message()},
  };
  for (const auto& c : casos) {
    std::string tok = m.sesion(c.quien), otra = m.sesion(c.quien);
    Data antes = m.s.D;
    auto w = m.post(tok, "/perfil", c.campos);
    EXPECT_EQ(w->get("Location").rfind("/perfil?", 0), 0u);
    EXPECT_EQ(param(*w, "err"), c.err);
    EXPECT_TRUE(m.s.D == antes);
    EXPECT_EQ(m.get(otra, "/perfil")->status(), 200);  // nothing closed
  }
}

TEST(PerfilPost, ChangeClosesMyOtherSessionsWithoutANotice) {
  Cuenta m;
  m.usuario("admin", "admin");
  setPw(m.s.D.Users[0], "corta");
  ASSERT_TRUE(m.s.D.Users[0].ClaveCorta);
  std::string aca = m.sesion("admin"), alla = m.sesion("ADMIN");
  auto w = m.post(aca, "/perfil", {{"actual", "corta"}, {"nueva", "larga1"}, {"nueva2", "larga1"}});
  EXPECT_EQ(param(*w, "ok"), "Clave cambiada. Se cerró tu sesión en las otras computadoras.");
  EXPECT_EQ(m.get(alla, "/perfil")->get("Location"), "/login");
  auto pag = m.get(aca, "/perfil");
  ASSERT_EQ(pag->status(), 200);
  EXPECT_EQ(pag->escrito().find(avisoClaveCorta()), std::string::npos);
  const User& u = m.s.D.Users[0];
  EXPECT_FALSE(u.ClaveCorta);
  EXPECT_TRUE(check(u, "larga1"));
  ASSERT_EQ(m.s.D.Cambios.size(), 1u);
  EXPECT_EQ(m.s.D.Cambios[0].Registro, "admin");
  EXPECT_EQ(m.s.D.Cambios[0].Campo, "Clave");
  EXPECT_EQ(m.s.D.Cambios[0].Despues, "cambiada por la misma persona");

  // Alone now; a form without the repeat field passes.
  w = m.post(aca, "/perfil", {{"actual", "larga1"}, {"nueva", "otra12"}});
  EXPECT_EQ(param(*w, "ok"), "Clave cambiada.");
}

TEST(Salir, AnAdministratorGetsThePageAndTheProgramEndsAfterTheWait) {
  Cuenta m;
  m.usuario("admin", "admin");
  m.usuario("ana", "vendedor");
  std::atomic<int> fines{0};
  std::atomic<int64_t> ms{-1};
  auto desde = std::chrono::steady_clock::now();
  ponerFinPrograma([&](App&) {
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               desde)
             .count();
    ++fines;
  });
  auto w = m.post(m.sesion("ana"), "/salir", {});
  EXPECT_EQ(w->get("Location").rfind("/?err=", 0), 0u);
  desde = std::chrono::steady_clock::now();
  w = m.post(m.sesion("admin"), "/salir", {});
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(w->escrito().find("<h1>Programa cerrado.</h1>"), std::string::npos);
  EXPECT_NE(w->escrito().find("Ya podés cerrar esta pestaña. Para volver a usarlo, abrí Tarvelo "
                              "desde el acceso directo."),
            std::string::npos);
  EXPECT_EQ(fines, 0);  // the answer comes first
  for (int i = 0; i < 300 && fines == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(fines, 1);
  EXPECT_GE(ms, 400);
}

TEST(SalirDeathTest, TheProcessEndsWithZeroOnlyAfterASaveInCourseIsDone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the start and ends without running
  // destructors, so it works in a folder the parent made, named through the
  // environment it inherits, and the parent removes it.
  const char* heredada = std::getenv("TARVELO_PRUEBA_SALIR");
  std::optional<prueba::CarpetaTemporal> propia;
  if (!heredada) {
    propia.emplace("tarvelo-cuenta-");
    ::setenv("TARVELO_PRUEBA_SALIR", propia->dir.c_str(), 1);
  }
  fs::path dir = heredada ? fs::path(heredada) : propia->dir;
  fs::path marca = dir / "salir.marca";
  EXPECT_EXIT(
      {
        platform::fijarGuardiaFin({});  // this child is meant to end
        prueba::Marco m;
        m.s.dir = dir.string();
        m.s.path = (dir / "datos.json").string();
        registrarRutasCuenta(*m.a, *m.r);
        m.usuario("admin", "admin");
        std::string tok = m.sesion("admin");
        // A long write under the store's lock, begun before the wait is over.
        std::thread([&] {
          EscrituraGuard g(m.s.mu);
          std::this_thread::sleep_for(900ms);
          std::ofstream(marca) << "listo";
        }).detach();
        m.pedir("POST", "/salir", {{"Cookie", "zqx=" + tok}});
        std::this_thread::sleep_for(10s);
        std::exit(3);
      },
      testing::ExitedWithCode(0), "");
  ::unsetenv("TARVELO_PRUEBA_SALIR");
  std::ifstream in(marca);
  std::string t;
  in >> t;
  EXPECT_EQ(t, "listo");
}

}  // namespace
}  // namespace tarvelo
