// tarvelo: the shop's server. Reads the flags, opens the data folder and
// serves until it is told to stop.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "store/store.h"
#include "web/app.h"
#include "web/arranque.h"
#include "web/flags.h"
#include "web/login.h"
#include "web/setup.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  auto f = leerFlags(std::vector<std::string>(argv + 1, argv + argc));
  if (f.ayuda) {
    std::cerr << usoFlags();
    return 0;
  }
  if (!f.error.empty()) {
    std::cerr << f.error << "\n" << usoFlags();
    return 2;
  }
  if (f.version) {
    std::cout << kProducto << " " << kVersion << "\n";
    return 0;
  }
  if (!f.datos.empty()) setenv("KELVO_DATA", f.datos.c_str(), 1);
  std::string port = puertoElegido(f.puerto);

  // Block the stop signals before any thread starts, so only sigwait sees them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  auto sis = levantar(port, {registrarRutasLogin, registrarRutasSetup});
  if (!sis) {
    std::cout << "ERROR: " << sis.error() << std::endl;
    return 1;
  }
  std::cout << "Tarvelo funcionando en http://127.0.0.1:" << port << std::endl;
  int sig = 0;
  sigwait(&set, &sig);
  detenerServidor(*(*sis)->servidor);
  return 0;
}
