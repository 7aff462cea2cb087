// HTTPS requests to the outside world (the update server) and the TCP probe
// that tells whether the internet answers at all.
//
// A GET runs under one overall deadline over connect, TLS, the head and the
// body: when it passes, the socket is shut down from a watchdog, so a server
// that drips bytes cannot hold the caller longer. The peer is verified against
// the system's certificate store (or only against a CA given in PEM, for
// tests) and its name; a redirect is answered as it is, never followed. The
// body is read only for status 200 and never past `tope` bytes.
//
// Errors are Status values. A failure of the request itself (address, connect,
// TLS, deadline, a cut connection) is Code::kBusy, so callers can tell it from
// their own refusals. Thread-safe; no shared state.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace tarvelo::platform {

struct OpcionesHttps {
  std::chrono::milliseconds plazo{10000};
  uint64_t tope = 1u << 20;  // body bytes read at most
  std::string caPem;         // "" trusts the system's store; else only these CAs
};

struct RespuestaHttps {
  int status = 0;
  uint64_t leidos = 0;   // body bytes handed over
  bool cortado = false;  // the body went on past tope
};

// GETs an https:// address. For status 200 the body goes to `cuerpo` piece by
// piece; a failure it returns ends the request with that failure.
Result<RespuestaHttps> getHttps(std::string_view url, const OpcionesHttps& op,
                                const std::function<Status(std::string_view)>& cuerpo);

// True when a request failure of getHttps (name, connect, TLS, deadline).
bool esFallaDePedido(const Status& e);

// True when a TCP connection to "host:port" opens within `plazo` (it is
// closed at once).
bool conectaTcp(std::string_view hostPuerto, std::chrono::milliseconds plazo);

}  // namespace tarvelo::platform
