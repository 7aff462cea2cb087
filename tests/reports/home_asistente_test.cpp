// The home page's first step: an administrator whose first-run wizard is
// pending is sent to it, unless the request brings a message to show once.
#include <gtest/gtest.h>

#include "reports/home.h"
#include "tests/web/marco.h"

namespace tarvelo::prueba {
namespace {

TEST(HomeAsistente, OnlyAnAdministratorWithTheWizardPendingAndNoMessageIsSentThere) {
  struct Caso {
    const char* rol;
    int64_t paso;
    const char* destino;
    bool alAsistente;
  } casos[] = {
      {"admin", 1, "/", true},
      {"admin", 3, "/?warn=x", true},
      {"admin", 2, "/?ok=", true},  // an empty ok is no message
      {"admin", 2, "/?ok=Guardado", false},
      {"admin", 0, "/", false},
      {"gerente", 1, "/", false},
      {"Admin", 1, "/", false},
  };
  for (const auto& k : casos) {
    Marco m;
    m.s.D.Config.asistente = k.paso;
    User u;
    u.Usuario = "ana";
    u.Rol = k.rol;
    u.Activo = true;
    Pedido p = Pedido::desde("GET", k.destino);
    Respuesta w;
    home(*m.a, w, p, u);
    if (k.alAsistente) {
      EXPECT_EQ(w.status(), 303) << k.rol << " " << k.destino;
      EXPECT_EQ(w.get("Location"), "/asistente") << k.rol << " " << k.destino;
    } else {
      EXPECT_NE(w.status(), 303) << k.rol << " " << k.paso << " " << k.destino;
    }
  }
}

}  // namespace
}  // namespace tarvelo::prueba
