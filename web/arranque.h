// What main does to serve: open the store, build the application and its
// router, listen, print where. Start-up proper (single instance, the log,
// background tasks, opening the browser) builds on this.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/result.h"
#include "web/app.h"
#include "web/router.h"
#include "web/servidor.h"

namespace tarvelo {

// A subsystem's route registration.
using RegistrarRutas = std::function<void(App&, Router&)>;

struct Sistema {
  std::unique_ptr<Store> store;
  std::unique_ptr<App> app;
  std::unique_ptr<Router> router;
  std::shared_ptr<Servidor> servidor;
};

// The port: the flag when not empty, else KELVO_PUERTO when not empty, else "8080".
std::string puertoElegido(const std::string& flag);

// Opens the store of dataDir(), builds App and Router (with each registration
// in order) and listens on the port. Errors are the Spanish texts to show.
Result<std::unique_ptr<Sistema>> levantar(const std::string& port,
                                          const std::vector<RegistrarRutas>& registros);

}  // namespace tarvelo
