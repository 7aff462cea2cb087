// The HTTP server: one thread that holds every connection while it waits,
// and a pool of threads that only ever serve complete requests.
//
// iniciarServidor listens on every local address at the port (or on
// 127.0.0.1 alone with soloLocal) and serves in the background until
// cortarServidor (or the end of the process). The reactor thread accepts,
// reads each request's head and, for bodies up to kCuerpoEnMemoria, its body
// too, all without a pool thread; only then is the request queued for the
// pool. So a client that sends slowly, or not at all, or keeps an idle
// kept-alive connection, costs a socket and a little memory, never a thread.
//
// Limits, all per request or per client address (the host part of the peer):
// - the head must come whole within kSegundosLectura of its first byte, and
//   the body within that plus a second per kBytesPorSegundo of its length; a
//   request that misses its deadline is closed (a cut body is answered 400);
// - at most kConexionesPorDireccion connections per address and
//   kConexionesMax in all: more are closed as they come;
// - at most kPedidosPorDireccion requests of one address in the pool at once,
//   and of those at most kLecturasPorDireccion pages (GET, HEAD): the others
//   wait their turn, so one address cannot take every thread (a third of them
//   stays for the others). Pages cost memory and processor while they are
//   made; writes mostly wait in their thread for the file, in groups
//   (store/grupo.h), and the more of them one address may have in the pool
//   the more go to the file in one write;
// - an answer given before the body was read (a redirect, a refusal) first
//   reads the rest when it is small, else closes the connection after it, so
//   the next request on a kept-alive connection is never read out of a body.
// An answer a handler delays (Respuesta::demorar) waits in the reactor, not
// in a thread. The handler is shared by every pool thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/status.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// Sizes of the server, for a shop's handful of computers.
inline constexpr int kHilosServidor = 48;
inline constexpr int kSegundosLectura = 10;    // a whole request head must come within this
inline constexpr int kSegundosKeepAlive = 15;  // an idle kept-alive connection is closed after this
inline constexpr int kConexionesPorDireccion = 64;
inline constexpr int kConexionesMax = 512;
inline constexpr int kPedidosPorDireccion = 32;
inline constexpr int kLecturasPorDireccion = 16;
inline constexpr std::size_t kCuerpoEnMemoria = 1u << 20;
inline constexpr std::size_t kBytesPorSegundo = 256u << 10;
inline constexpr std::size_t kCabeceraMax = 64u << 10;

// What the server's limits are; the defaults are the constants above (tests
// shorten the times).
struct OpcionesServidor {
  bool soloLocal = false;
  int hilos = kHilosServidor;
  std::chrono::milliseconds plazoCabeza{kSegundosLectura * 1000};
  std::chrono::milliseconds keepAlive{kSegundosKeepAlive * 1000};
  int conexionesPorDireccion = kConexionesPorDireccion;
  int conexionesMax = kConexionesMax;
  int pedidosPorDireccion = kPedidosPorDireccion;
  int lecturasPorDireccion = kLecturasPorDireccion;
};

using Manejo = std::function<void(Respuesta&, Pedido&)>;

class Servidor;

// Listens on ":" + port and starts serving h. Fails with the system's error text.
Result<std::shared_ptr<Servidor>> iniciarServidor(Manejo h, const std::string& port,
                                                  const OpcionesServidor& o);
// The same over a router (its servir answers every request).
Result<std::shared_ptr<Servidor>> iniciarServidor(Router& router, const std::string& port,
                                                  bool soloLocal = false);
// The port actually listened on (useful when asked for port 0).
int puertoDe(const Servidor& s);
// Stops accepting and closes the server.
void cortarServidor(Servidor& s);
// Stops accepting and lets the requests under way finish (no new request is
// taken on a kept-alive connection); true when they all did within espera.
bool pararServidorTrasPedidos(Servidor& s, std::chrono::milliseconds espera);

}  // namespace tarvelo
