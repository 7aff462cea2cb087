/*
 * Chooses the port and brings the system up in dependency order: store, application, router, extra
 * routes and finally the listening server, returning them together in one Sistema or an error
 * text.
 */
#include "web/arranque.h"

#include <cstdlib>

namespace tarvelo {

std::string puertoElegido(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* e = std::getenv("KELVO_PUERTO"); e && *e) return e;
  return "8080";
}

Result<std::unique_ptr<Sistema>> levantar(const std::string& port,
                                          const std::vector<RegistrarRutas>& registros) {
  using R = Result<std::unique_ptr<Sistema>>;
  auto sis = std::make_unique<Sistema>();
  auto st = openStore();
  if (!st) return R::fail("No se pudo abrir la carpeta de datos:\n" + st.error());
  sis->store = std::move(*st);
  sis->app = newApp(*sis->store, port);
  sis->router = routes(*sis->app);
  // The extra routes go in before the server starts, so no request meets a half-filled router.
  for (const auto& reg : registros) reg(*sis->app, *sis->router);
  auto srv = iniciarServidor(*sis->router, port);
  if (!srv)
    return R::fail("No se pudo iniciar Tarvelo: el puerto " + port +
                   " ya lo está usando otro programa de esta computadora.\n\n" + srv.error());
  sis->servidor = *srv;
  return sis;
}

}  // namespace tarvelo
