#include "setup/rutas.h"

#include "setup/asistente.h"

namespace tarvelo {

void registrarRutasSetupAsistente(App& a, Router& r) {
  auto h = [&a](void (*f)(App&, Respuesta&, Pedido&, const User&)) {
    return [&a, f](Respuesta& w, Pedido& p, const User& u) { f(a, w, p, u); };
  };
  r.manejar("GET", "/asistente", h(asistenteGet));
  r.manejar("POST", "/asistente/empresa", h(asistenteEmpresa),
            LimiteCuerpo{.bytes = kLimiteEmpresa, .excedido = empresaExcedida});
  r.manejar("POST", "/asistente/grilla", h(asistenteGrilla));
  r.manejar("POST", "/asistente/productos", h(asistenteProductos),
            LimiteCuerpo{.bytes = kLimiteProductos, .excedido = productosExcedidos});
  r.manejar("POST", "/asistente/copia", h(asistenteCopia));
  r.manejar("POST", "/asistente/saltar", h(asistenteSaltar));
}

}  // namespace tarvelo
