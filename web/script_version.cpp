/*
 * Builds a script's text and answers it under a quoted version tag, the same form If-None-Match is
 * compared with.
 */
#include "web/script_version.h"

namespace tarvelo {

namespace {

std::string etiqueta(std::string_view version) { return "\"" + std::string(version) + "\""; }

constexpr const char* kTipo = "text/javascript; charset=utf-8";

}  // namespace

std::string llamadaConJson(std::string_view funcion, std::string_view json) {
  constexpr std::string_view kFin = ");\n";
  std::string js;
  js.reserve(funcion.size() + json.size() + kFin.size());
  js.append(funcion).append(json).append(kFin);
  return js;
}

bool scriptAlDia(const Pedido& p, std::string_view version) {
  // Compared whole: a list of tags, a W/ prefix or * does not match.
  return p.cabecera("If-None-Match") == etiqueta(version);
}

void enviarScript(Respuesta& w, Pedido& p, std::string_view version, const std::string* js,
                  const std::string* gz) {
  w.set("ETag", etiqueta(version));
  w.set("Vary", "Accept-Encoding");
  // For version abc only abc.js gets the year; under no-cache a browser may store the script but
  // must revalidate it.
  w.set("Cache-Control", p.params["archivo"] == std::string(version) + ".js"
                             ? "private, max-age=31536000, immutable"
                             : "private, no-cache");
  // Set before this, the caching headers go with the 304 too.
  if (!js) {
    w.texto(304, kTipo, "");
    return;
  }
  // A null gz falls through to the plain body.
  if (gz && w.gzipAceptado()) {
    w.set("Content-Encoding", "gzip");
    w.texto(200, kTipo, *gz);
    return;
  }
  w.texto(200, kTipo, *js);
}

}  // namespace tarvelo
