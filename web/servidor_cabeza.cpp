/*
 * Turns the raw bytes of a connection into a parsed request head and, for chunked bodies, into
 * plain body data. finDeCabeza tells whether a whole head has arrived, leerCabeza parses it and
 * settles how the body is framed, and Troceado::seguir decodes chunks over as many calls as the
 * bytes take. Only Troceado keeps state between calls, so one object serves one body.
 */
#include "web/servidor_cabeza.h"

#include <Poco/Net/HTTPRequest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

#include "store/folding.h"

namespace tarvelo {
namespace {

std::optional<std::size_t> numero(std::string_view s) {
  s = recortaEspacioYTabulador(s);
  // With at most 18 digits the largest value is 10^18 - 1, so the sum below cannot wrap in a
  // 64-bit size_t.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::size_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

std::size_t finDeCabeza(std::string_view buf) {
  std::size_t inicio = 0;
  while (buf.substr(inicio).starts_with("\r\n")) inicio += 2;
  // The search starts after the skipped blank lines, else two of them would pass for an ended
  // head. With "\r\nGET / HTTP/1.1\r\n\r\n", inicio is 2, p is 16 and the result is 20.
  auto p = buf.find("\r\n\r\n", inicio);
  return p == std::string_view::npos ? 0 : p + 4;
}

Result<Cabeza> leerCabeza(std::string_view texto) {
  while (texto.starts_with("\r\n")) texto.remove_prefix(2);
  Poco::Net::HTTPRequest req;
  try {
    std::istringstream in{std::string(texto)};
    req.read(in);
  } catch (const std::exception&) {
    return Result<Cabeza>::Fail("Pedido mal formado.");
  }
  Cabeza c;
  c.metodo = req.getMethod();
  c.destino = req.getURI();
  c.version = req.getVersion();
  if (c.metodo.empty() || c.destino.empty() || !c.version.starts_with("HTTP/1."))
    return Result<Cabeza>::Fail("Pedido mal formado.");
  for (const auto& [n, v] : req) {
    c.cabeceras.emplace_back(n, v);
    if (igualSinCasoAscii(n, "Content-Length")) {
      auto l = numero(v);
      // A repeated header with the same length passes; 5 and then 6 is refused, since the end of
      // the body would be in doubt.
      if (!l || (c.largo && *c.largo != *l)) return Result<Cabeza>::Fail("Pedido mal formado.");
      c.largo = l;
    } else if (igualSinCasoAscii(n, "Transfer-Encoding")) {
      if (!igualSinCasoAscii(v, "chunked")) return Result<Cabeza>::Fail("Pedido mal formado.");
      c.chunked = true;
    } else if (igualSinCasoAscii(n, "Content-Type")) {
      c.tipo = v;
    } else if (igualSinCasoAscii(n, "Expect")) {
      c.esperaContinuar = igualSinCasoAscii(v, "100-continue");
    }
  }
  // Both framings at once is how requests are smuggled past a proxy.
  if (c.chunked && c.largo) return Result<Cabeza>::Fail("Pedido mal formado.");
  c.keepAlive = req.getKeepAlive();
  return c;
}

bool Troceado::seguir(std::string_view en, std::string& cuerpo) {
  std::size_t i = 0;
  while (i < en.size() && estado_ != Estado::kListo) {
    switch (estado_) {
      case Estado::kTamano:
      case Estado::kTrailer:
      case Estado::kFinDatos: {
        char ch = en[i++];
        if (ch != '\n') {
          // linea_ outlives the call, so a line cut between two reads goes on where it stopped;
          // the cap keeps an endless line from filling memory.
          if (linea_.size() > 1024) return false;
          linea_ += ch;
          break;
        }
        std::string linea = std::move(linea_);
        linea_.clear();
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (estado_ == Estado::kFinDatos) {
          if (!linea.empty()) return false;
          estado_ = Estado::kTamano;
        } else if (estado_ == Estado::kTrailer) {
          if (linea.empty()) estado_ = Estado::kListo;
        } else {
          std::string_view hex = linea;
          hex = hex.substr(0, hex.find(';'));
          while (!hex.empty() && hex.back() == ' ') hex.remove_suffix(1);
          // Eight hex digits give at most 4294967295, which bounds n. "1A;x=1" loses its extension
          // above and yields 26.
          if (hex.empty() || hex.size() > 8) return false;
          std::size_t n = 0;
          for (char h : hex) {
            int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
                    : (h >= 'a' && h <= 'f')                    ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F')                    ? h - 'A' + 10
                                                                : -1;
            if (d < 0) return false;
            n = n * 16 + static_cast<std::size_t>(d);
          }
          falta_ = n;
          estado_ = n == 0 ? Estado::kTrailer : Estado::kDatos;
        }
        break;
      }
      case Estado::kDatos: {
        // A chunk may arrive in pieces: falta_ carries what is still owed into the next call.
        std::size_t n = std::min(falta_, en.size() - i);
        cuerpo.append(en.substr(i, n));
        i += n;
        falta_ -= n;
        if (falta_ == 0) estado_ = Estado::kFinDatos;
        break;
      }
      case Estado::kListo:
        break;
    }
  }
  usados_ += i;
  return true;
}

}  // namespace tarvelo
