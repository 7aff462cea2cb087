#include "setup/config.h"

namespace tarvelo {

void registrarRutasConfig(App& a, Router& r) {
  auto h = [&a](void (*f)(App&, Respuesta&, Pedido&, const User&)) -> Guardado {
    return [&a, f](Respuesta& w, Pedido& p, const User& u) { f(a, w, p, u); };
  };
  r.manejar("GET", "/config", h(configGet));
  r.manejar("POST", "/config", h(configPost));
  r.manejar("GET", "/backup", h(backup));
  r.manejar("POST", "/config/iva", h(configIVA));
  r.manejar("POST", "/config/extras", h(configExtras));
  r.manejar("POST", "/config/empresa", h(configEmpresa),
            LimiteCuerpo{.bytes = kLimiteEmpresa, .excedido = h(empresaDemasiadoGrande)});
}

}  // namespace tarvelo
