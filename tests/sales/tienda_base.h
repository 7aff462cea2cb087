// What the counter's shop-on-disk fixtures share: today pinned to 2025-06-15,
// a store whose saves really write (and can be made to fail), and one user per
// role with a session. Each fixture seeds its own goods over it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "store/data.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

class TiendaBase : public ::testing::Test {
 protected:
  explicit TiendaBase(const char* prefijo) : m(prefijo) {}

  // One user per role, each signed in; the administrator is "ana".
  void usuariosPorRol() {
    for (const char* r :
         {"admin", "gerente", "vendedor", "cajero", "deposito", "contador", "consulta"}) {
      std::string nombre = r == std::string("admin") ? "ana" : r;
      prueba::agregarUsuario(m.s.D, nombre, r);
      tok[r] = m.sesion(nombre);
    }
  }

  const User& usuario(const std::string& rol) const { return prueba::usuarioDeRol(m.s.D, rol); }

  // Makes every later save fail (the temporary file's name is taken by a folder).
  void romperGuardado() { std::filesystem::create_directory(m.dir / "datos.json.tmp"); }
  void arreglarGuardado() { std::filesystem::remove(m.dir / "datos.json.tmp"); }

  std::unique_ptr<Respuesta> post(const std::string& rol, const std::string& ruta,
                                  const std::vector<std::pair<std::string, std::string>>& campos) {
    return m.post(tok.at(rol), ruta, campos);
  }

  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  MarcoEnCarpeta m;
  std::map<std::string, std::string> tok;
};

}  // namespace tarvelo::prueba
