// tarvelo: the shop's server. The start-up is app/arranque.h; the routes of
// every subsystem are listed in app/rutas.cpp.
#include "app/arranque.h"
#include "app/rutas.h"
#include "platform/memoria.h"
#include "web/cuenta.h"
#include "web/proceso.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  platform::limitarArenasMemoria();
  // POST /salir ends the program through the same clean stop as SIGTERM.
  ponerFinPrograma([](App&) { pedirFin(); });
  return ejecutar(std::vector<std::string>(argv + 1, argv + argc), rutasDelPrograma());
}
