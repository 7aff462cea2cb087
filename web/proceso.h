// What the running process offers its pages and subsystems: the addresses at
// which the shop's other computers reach it, the clean stop, the server of the
// process (for the updater) and the slot of the update refresh.
//
// The start-up (app/arranque.h) fills these in before it serves; afterwards
// they are only read, and every function here is safe from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/red.h"
#include "web/servidor.h"

namespace tarvelo {

// The addresses at which the shop's other computers reach this server: at most
// two "http://A.B.C.D:port", 192.168.x and 10.x before 172.16-31.x.
std::vector<std::string> lanURLs(const std::string& port);
// The same over a given interface list.
std::vector<std::string> lanURLsDe(const std::vector<platform::InterfazRed>& ifs,
                                   const std::string& port);

// Asks the running program to stop cleanly (as SIGTERM does). Before the
// start-up serves, it does nothing.
void pedirFin();
// Stops cleanly 400 ms from now (POST /salir answers its page first).
void salirPronto();

// The server of the process, kept for the updater, which closes it before it
// ends the process; null before start-up has one.
std::shared_ptr<Servidor> servidorDelProceso();
// Set by the start-up once it listens; from then on pedirFin stops the process.
void fijarServidorDelProceso(std::shared_ptr<Servidor> srv);

// The update refresh of the maintenance subsystem, run 20 s after start and
// every 6 hours; nothing runs until it is set (before the start-up serves).
void fijarRefrescoActualizaciones(std::function<void()> f);
// The refresh set so far (empty function when none).
std::function<void()> refrescoActualizaciones();

}  // namespace tarvelo
