/*
 * Maps the wizard's paths to the handlers of setup/asistente.h, each wrapped with the App by
 * conApp.
 */
#include "setup/rutas.h"

#include "setup/asistente.h"

namespace tarvelo {

void registrarRutasAsistente(App& a, Router& r) {
  r.manejar("GET", "/asistente", conApp(a, asistenteGet));
  // This post and the products one bring their own body limit and refusal handler; the other
  // routes pass none.
  r.manejar("POST", "/asistente/empresa", conApp(a, asistenteEmpresa),
            LimiteCuerpo{.bytes = kLimiteEmpresa, .excedido = empresaExcedida});
  r.manejar("POST", "/asistente/grilla", conApp(a, asistenteGrilla));
  r.manejar("POST", "/asistente/productos", conApp(a, asistenteProductos),
            LimiteCuerpo{.bytes = kLimiteProductos, .excedido = productosExcedidos});
  r.manejar("POST", "/asistente/copia", conApp(a, asistenteCopia));
  r.manejar("POST", "/asistente/saltar", conApp(a, asistenteSaltar));
}

}  // namespace tarvelo
