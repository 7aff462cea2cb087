// Test builds only: switches under /_prueba/ that the browser tests use to move
// the server's clock and to add users without the user pages. Never compiled
// into a release (TARVELO_TEST_HOOKS).
#include <chrono>
#include <mutex>

#include "store/candado.h"
#include "store/users.h"
#include "web/login.h"

namespace tarvelo {

#ifdef TARVELO_TEST_HOOKS
namespace {

std::mutex relojMu;
std::chrono::seconds corrimiento{0};

}  // namespace

void registrarPruebasLogin(App& a, Router& r) {
  // POST /_prueba/reloj: avanzar=N moves the clock N seconds further; volver=1
  // puts the system clock back. Answers the offset in seconds.
  r.publica("POST", "/_prueba/reloj", [](Respuesta& w, Pedido& p) {
    std::lock_guard g(relojMu);
    if (p.form().get("volver") == "1") {
      corrimiento = std::chrono::seconds{0};
      platform::setClock(nullptr);
    } else {
      corrimiento += std::chrono::seconds{std::stoll("0" + p.form().get("avanzar"))};
      auto c = corrimiento;
      platform::setClock([c] { return std::chrono::system_clock::now() + c; });
    }
    w.texto(200, "text/plain; charset=utf-8", std::to_string(corrimiento.count()));
  });
  // POST /_prueba/usuario: adds a user (usuario, clave, rol, nombre; activo=0
  // for an inactive one) and saves. Answers its ID.
  r.publica("POST", "/_prueba/usuario", [&a](Respuesta& w, Pedido& p) {
    const Campos& f = p.form();
    std::string rolKey = f.get("rol").empty() ? "vendedor" : f.get("rol");
    User u = newUser(f.get("usuario"), f.get("nombre"), rolKey, f.get("clave"));
    u.Activo = f.get("activo") != "0";
    EscrituraGuard g(a.s.mu);
    int64_t id = 0;
    for (const auto& x : a.s.D.Users) id = std::max(id, x.ID);
    u.ID = id + 1;
    a.s.D.Users.push_back(u);
    if (Status e = save(a.s); !e.ok()) {
      w.texto(500, "text/plain; charset=utf-8", e.message());
      return;
    }
    w.texto(200, "text/plain; charset=utf-8", std::to_string(u.ID));
  });
}
#else
void registrarPruebasLogin(App&, Router&) {}
#endif

}  // namespace tarvelo
