#include "setup/rutas.h"

#include "setup/asistente.h"

namespace tarvelo {

void registrarRutasSetupAsistente(App& a, Router& r) {
  r.manejar("GET", "/asistente",
            [&a](Respuesta& w, Pedido& p, const User& u) { asistenteGet(a, w, p, u); });
}

}  // namespace tarvelo
