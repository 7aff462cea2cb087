// Reading a request off a connection's bytes: the head and the framing of the
// body, before any thread of the pool is given the request.
//
// Pure functions over buffers; no locks, no sockets. A malformed head or
// framing is an error the server answers 400 and closes on: both
// Content-Length and chunked, two different lengths, a length that is not a
// number, a line or a name past POCO's limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace tarvelo {

// The head of one request.
struct Cabeza {
  std::string metodo, destino, version;
  std::vector<std::pair<std::string, std::string>> cabeceras;  // names as sent
  bool keepAlive = true;
  bool chunked = false;
  bool esperaContinuar = false;      // Expect: 100-continue
  std::optional<std::size_t> largo;  // Content-Length
  std::string tipo;                  // Content-Type
  bool conCuerpo() const { return chunked || (largo && *largo > 0); }
};

// Where the head ends in buf: the offset just past its blank line, 0 while it
// is not complete. Blank lines before the request line (left by a client
// after a body) are skipped and counted in.
std::size_t finDeCabeza(std::string_view buf);

// Parses the head (request line and header lines, up to its blank line).
Result<Cabeza> leerCabeza(std::string_view cabeza);

// Decodes a chunked body as its bytes arrive. Feed it the bytes from the end
// of the head on; it says how many it used (the rest belongs to the next
// request) and whether the body is complete.
class Troceado {
 public:
  // Uses bytes of `en` and appends the data to `cuerpo`; false on a malformed
  // framing. After it, listo() tells whether the last chunk and its trailer
  // were seen; usados() how many bytes of `en` were taken in all calls.
  bool seguir(std::string_view en, std::string& cuerpo);
  bool listo() const { return estado_ == Estado::kListo; }
  std::size_t usados() const { return usados_; }

 private:
  enum class Estado { kTamano, kDatos, kFinDatos, kTrailer, kListo };
  Estado estado_ = Estado::kTamano;
  std::size_t falta_ = 0;
  std::size_t usados_ = 0;
  std::string linea_;
};

}  // namespace tarvelo
