#include "reports/rutas.h"

#include "reports/caja.h"
#include "reports/contador.h"
#include "reports/home.h"
#include "reports/merma.h"
#include "reports/panel.h"

namespace tarvelo {

void registrarRutasReportes(App& a, Router& r) {
  r.manejar("GET", "/{$}", [&a](Respuesta& w, Pedido& p, const User& u) { home(a, w, p, u); });
  r.manejar("GET", "/caja", [&a](Respuesta& w, Pedido& p, const User& u) { caja(a, w, p, u); });
  r.manejar("GET", "/contador",
            [&a](Respuesta& w, Pedido& p, const User& u) { contador(a, w, p, u); });
  r.manejar("GET", "/contador/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { contadorOut(a, w, p, u); });
  r.manejar("GET", "/merma", [&a](Respuesta& w, Pedido& p, const User& u) { merma(a, w, p, u); });
  r.manejar("GET", "/merma/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { mermaOut(a, w, p, u); });
  r.manejar("GET", "/panel", [&a](Respuesta& w, Pedido& p, const User& u) { panel(a, w, p, u); });
}

}  // namespace tarvelo
