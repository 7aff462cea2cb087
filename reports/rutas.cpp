/*
 * Binds two GET routes to their page functions; the lambdas keep the App by reference, so it must
 * outlive them.
 */
#include "reports/rutas.h"

#include "reports/caja.h"
#include "reports/home.h"

namespace tarvelo {

void registrarRutasReportes(App& a, Router& r) {
  r.manejar("GET", "/{$}", [&a](Respuesta& w, Pedido& p, const User& u) { home(a, w, p, u); });
  r.manejar("GET", "/caja", [&a](Respuesta& w, Pedido& p, const User& u) { caja(a, w, p, u); });
}

}  // namespace tarvelo
