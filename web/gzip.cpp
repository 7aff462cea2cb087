/*
 * Decides whether an answer goes out compressed and does the compression in memory. aceptaGzip
 * reads the browser's header and comprimirRespuesta applies its own tests of size, type and
 * existing encoding before it calls gzipDe. The caller sends out in place of the body and sets
 * Content-Length afterwards.
 */
#include "web/gzip.h"

#include <Poco/DeflatingStream.h>

#include <cstdlib>
#include <sstream>

#include "store/folding.h"
#include "web/http.h"

namespace tarvelo {
namespace {

// The weight of one coding of the list: 1 when none is written, 0 for q=0.
double peso(std::string_view params) {
  while (!params.empty()) {
    size_t sc = params.find(';');
    std::string_view p = recortaEspacioYTabulador(params.substr(0, sc));
    params = sc == std::string_view::npos ? std::string_view() : params.substr(sc + 1);
    if (p.size() >= 2 && (p[0] == 'q' || p[0] == 'Q') && p[1] == '=') {
      std::string v(recortaEspacioYTabulador(p.substr(2)));
      char* fin = nullptr;
      double q = std::strtod(v.c_str(), &fin);
      // A weight that is not a number counts as 0, a refusal.
      return fin == v.c_str() ? 0 : q;
    }
  }
  return 1;
}

// Text that compresses: pages, scripts, styles, JSON, CSV and SVG.
bool compresible(std::string_view tipo) {
  return empiezaSinCasoAscii(tipo, "text/") || empiezaSinCasoAscii(tipo, "application/json") ||
         empiezaSinCasoAscii(tipo, "application/javascript") ||
         empiezaSinCasoAscii(tipo, "image/svg+xml");
}

}  // namespace

bool aceptaGzip(std::string_view acceptEncoding) {
  // -1 means not listed, which differs from 0, listed but refused.
  double gzip = -1, todo = -1;
  std::string_view resto = acceptEncoding;
  while (!resto.empty()) {
    size_t coma = resto.find(',');
    std::string_view item = resto.substr(0, coma);
    resto = coma == std::string_view::npos ? std::string_view() : resto.substr(coma + 1);
    size_t sc = item.find(';');
    std::string_view nombre = recortaEspacioYTabulador(item.substr(0, sc));
    double q = peso(sc == std::string_view::npos ? std::string_view() : item.substr(sc + 1));
    if (igualSinCasoAscii(nombre, "gzip") || igualSinCasoAscii(nombre, "x-gzip"))
      gzip = std::max(gzip, q);
    else if (nombre == "*")
      todo = q;
  }
  // An explicit gzip entry outranks the wildcard: "gzip;q=0, *" refuses, while "br, *;q=0.1"
  // accepts.
  if (gzip >= 0) return gzip > 0;
  return todo > 0;
}

std::string gzipDe(std::string_view bytes) {
  std::ostringstream out;
  {
    // Level 4: most of the saving of the default level at about half its time.
    Poco::DeflatingOutputStream z(out, Poco::DeflatingStreamBuf::STREAM_GZIP, 4);
    z.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Writes the last block and the gzip trailer; the text taken from out would be cut short
    // without it.
    z.close();
  }
  return std::move(out).str();
}

bool comprimirRespuesta(Respuesta& w, std::string_view tipo, std::string_view body,
                        std::string& out) {
  // A body that already has an encoding is left alone, or it would be encoded twice under one
  // label.
  if (body.size() < kMinGzip || !compresible(tipo) || !w.get("Content-Encoding").empty())
    return false;
  // Set before the test of the browser, so the plain form carries it too and a cache does not hand
  // one form to the wrong browser.
  w.set("Vary", "Accept-Encoding");
  if (!w.gzipAceptado()) return false;
  out = gzipDe(body);
  w.set("Content-Encoding", "gzip");
  return true;
}

}  // namespace tarvelo
