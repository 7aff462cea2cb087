/*
 * Binds the settings addresses to their handlers, each wrapped by conApp; the company form alone
 * sets its own body limit, with a separate handler for when it is exceeded.
 */
#include "setup/config.h"

namespace tarvelo {

void registrarRutasConfig(App& a, Router& r) {
  r.manejar("GET", "/config", conApp(a, configGet));
  r.manejar("POST", "/config", conApp(a, configPost));
  r.manejar("GET", "/backup", conApp(a, backup));
  r.manejar("POST", "/config/iva", conApp(a, configIVA));
  r.manejar("POST", "/config/extras", conApp(a, configExtras));
  r.manejar("POST", "/config/empresa", conApp(a, configEmpresa),
            LimiteCuerpo{.bytes = kLimiteEmpresa, .excedido = conApp(a, empresaDemasiadoGrande)});
}

}  // namespace tarvelo
