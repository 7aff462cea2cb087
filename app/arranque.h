// Start-up of the program and what runs beside the server for its whole life.
//
// ejecutar is main: the flags, the data folder and its log, the single copy
// per port (a second start only opens the browser on the running one), the
// store, the computer code, the application with every subsystem's routes,
// listening, the start lines, the background tasks (six-hourly backup, update
// refresh, browser opener) and the clean stop: on SIGTERM/SIGINT or after
// pedirFin, the server stops taking requests, those under way finish, and
// the process ends holding the store's write lock, so no save is cut in half.
//
// What pages need of the running process (its addresses, the clean stop) is
// web/proceso.h, which this start-up fills in. Background tasks take the store
// lock themselves (copiaPeriodica).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"
#include "web/app.h"
#include "web/proceso.h"
#include "web/router.h"
#include "web/servidor.h"

namespace tarvelo {

// A subsystem's route registration.
using RegistrarRutas = std::function<void(App&, Router&)>;

// The port: the flag when not empty, else KELVO_PUERTO when not empty, else "8080".
std::string puertoElegido(const std::string& flag);

// Whether our own server answers GET /ping at 127.0.0.1:port with exactly
// "TARVELO", within 700 ms in all. Any failure (refused, time-out, a port text
// that is no port, another answer) gives false.
bool alreadyRunning(const std::string& port);
bool alreadyRunning(const std::string& port, std::chrono::milliseconds limite);

// The -abrir path: up to `intentos` tries, `espera` apart, to find the running
// server and open the browser on it; else the "todavía no terminó de iniciar"
// message. Always status 0.
int abrirCuandoEste(const std::string& port, int intentos, std::chrono::milliseconds espera);

// The message M of a port that cannot be listened on.
std::string mensajePuerto(const std::string& port);

// The whole start-up; gives the exit status (it returns only on the short
// paths and failures; a served run ends the process itself).
int ejecutar(const std::vector<std::string>& args, const std::vector<RegistrarRutas>& registros);

}  // namespace tarvelo
