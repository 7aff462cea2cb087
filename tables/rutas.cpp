#include "tables/rutas.h"

#include <mutex>

#include "tables/dialogo.h"
#include "tables/lista.h"
#include "tables/ventas_agrupadas.h"
#include "web/sesiones.h"

namespace tarvelo {

void registrarRutasTablas(App& a, Router& r) {
  // The lists the page hands work to; set before serving, read-only afterwards.
  instalarDialogos();
  instalarVentasAgrupadas();
  r.manejar("GET", "/t/{table}",
            [&a](Respuesta& w, Pedido& p, const User& u) { list(a, w, p, u); });
#ifdef TARVELO_TEST_HOOKS
  // Test builds only: opens a session for an existing user without a password,
  // so the browser tests of the lists need not go through the login page.
  r.publica("POST", "/_prueba/tablas/entrar", [&a](Respuesta& w, Pedido& p) {
    std::string u = p.query.get("usuario");
    {
      const int64_t uid = uidDe(a, u);
      std::lock_guard<std::mutex> g(a.smu);
      entrar(a, w, p, u, uid);
    }
    w.redirigir(303, "/t/productos");
  });
#endif
}

}  // namespace tarvelo
