// tarvelo: the shop's server. Every subsystem's routes are listed here; the
// start-up itself is web/arranque.h.
#include "catalogue/rutas.h"
#include "reports/rutas.h"
#include "sales/rutas_presupuestos.h"
#include "setup/rutas.h"
#include "tables/guardar.h"
#include "tables/rutas.h"
#include "web/arranque.h"
#include "web/ayuda_rutas.h"
#include "web/cuenta.h"
#include "web/hubs.h"
#include "web/login.h"
#include "web/recuperar.h"
#include "web/setup.h"
#include "web/usuarios.h"

// The handler is set before ejecutar is called, so it is already in place when the routes are
// registered and requests can arrive. It ignores the App it receives and only asks for the end
// through pedirFin; the process finishes when ejecutar returns, and that result is its exit
// status.
int main(int argc, char** argv) {
  using namespace tarvelo;
  // POST /salir ends the program through the same clean stop as SIGTERM.
  ponerFinPrograma([](App&) { pedirFin(); });
  // The program's own name is dropped: called with two arguments, argc is 3 and the vector holds
  // just those two. The list hands over functions without calling them here. A new subsystem needs
  // its header included above and its function added to this list.
  return ejecutar(std::vector<std::string>(argv + 1, argv + argc), {
                                                                       registrarRutasLogin,
                                                                       registrarRutasSetup,
                                                                       registrarRutasCuenta,
                                                                       registrarRutasUsuarios,
                                                                       registrarRutasHubs,
                                                                       registrarRutasTablas,
                                                                       registrarRutasGuardar,
                                                                       registrarRutasCatalogo,
                                                                       registrarRutasRecuperar,
                                                                       registrarRutasInfo,
                                                                       registrarRutasReportes,
                                                                       registrarRutasSetupAsistente,
                                                                       registrarRutasPresupuestos,
                                                                   });
}
