// The web tests' frame over a store saved in a temporary folder, and the
// small readers of answers that the page tests share: requests with a
// session's cookie, the ok/err of a redirect, a change-log entry as a list.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "marco.h"
#include "store/data.h"
#include "tests/carpeta_temporal.h"
#include "web/http.h"

namespace tarvelo::prueba {

// Marco whose store is saved as datos.json in a folder of its own (dir).
struct MarcoEnCarpeta : Marco {
  CarpetaTemporal carpeta;
  const std::filesystem::path& dir = carpeta.dir;

  explicit MarcoEnCarpeta(const std::string& prefijo) : carpeta(prefijo) {
    s.dir = dir.string();
    s.path = (dir / "datos.json").string();
  }

  // A form post and a page request with the session tok's cookie.
  std::unique_ptr<Respuesta> post(const std::string& tok, const std::string& ruta,
                                  const std::vector<std::pair<std::string, std::string>>& campos) {
    std::string cuerpo;
    for (const auto& [k, v] : campos)
      cuerpo += (cuerpo.empty() ? "" : "&") + k + "=" + escaparQuery(v);
    return pedir("POST", ruta, {{"Cookie", "zqx=" + tok}}, cuerpo);
  }
  std::unique_ptr<Respuesta> get(const std::string& tok, const std::string& ruta) {
    return pedir("GET", ruta, {{"Cookie", "zqx=" + tok}});
  }
};

// The query parameter k of the answer's Location, decoded; "" without it.
inline std::string param(const Respuesta& w, const char* k) {
  std::string loc = w.get("Location");
  auto p = loc.find('?');
  return p == std::string::npos ? "" : leerQuery(loc.substr(p + 1)).get(k);
}
inline std::string ok(const Respuesta& w) { return param(w, "ok"); }
inline std::string err(const Respuesta& w) { return param(w, "err"); }

// Who, where, which record and field, before and after: what a test of a
// change-log entry compares, in one EXPECT_EQ that prints them all.
inline std::vector<std::string> campos(const Cambio& c) {
  return {c.Usuario, c.Tabla, c.Registro, c.Campo, c.Antes, c.Despues};
}

}  // namespace tarvelo::prueba
