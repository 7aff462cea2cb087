/*
 * Binds the post that records returns, forwarding to devolver with the App held by reference.
 */
#include "sales/rutas_devolver.h"

#include "sales/devolver.h"

namespace tarvelo {

void registrarRutasDevolver(App& a, Router& r) {
  r.manejar("POST", "/ventas/devolver",
            [&a](Respuesta& w, Pedido& p, const User& u) { devolver(a, w, p, u); });
}

}  // namespace tarvelo
