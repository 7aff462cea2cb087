// The HTTP server: POCO's threaded server over our Router.
//
// iniciarServidor listens on every local address at the port and serves in
// the background until cortarServidor (or the end of the process). Each
// connection runs on a thread of the pool; the router is shared read-only.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/status.h"
#include "web/router.h"

namespace tarvelo {

// Sizes of the server, for a shop's handful of computers.
inline constexpr int kHilosServidor = 48;
inline constexpr int kColaServidor = 200;
inline constexpr int kSegundosLectura = 10;    // a header (or body piece) must come within this
inline constexpr int kSegundosKeepAlive = 15;  // an idle kept-alive connection is closed after this

class Servidor;

// Listens on ":" + port (every address; host "127.0.0.1" for tests with
// soloLocal) and starts serving. Fails with the system's error text.
Result<std::shared_ptr<Servidor>> iniciarServidor(Router& router, const std::string& port,
                                                  bool soloLocal = false);
// The port actually listened on (useful when asked for port 0).
int puertoDe(const Servidor& s);
// Stops accepting and closes the server at once, cutting the requests under way.
void cortarServidor(Servidor& s);
// Stops accepting and lets the requests under way finish (no new request is
// taken on a kept-alive connection); true when they all did within espera.
bool pararServidorTrasPedidos(Servidor& s, std::chrono::milliseconds espera);

}  // namespace tarvelo
