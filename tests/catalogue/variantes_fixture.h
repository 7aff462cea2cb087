// A shop for the variant page and the bulk increase: the web frame over a
// store saved in a temporary folder, the catalogue's routes bound, users of
// the roles the pages tell apart, and products to work on.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "catalogue/rutas.h"
#include "platform/clock.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar_util.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

struct TiendaCatalogo : MarcoEnCarpeta {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 12, 0, 0)};
  std::string admin, vendedor, deposito;

  TiendaCatalogo() : MarcoEnCarpeta("tarvelo-catalogo-") {
    registrarRutasCatalogo(*a, *r);
    registrarRutasVariantes(*a, *r);
    registrarRutasAumento(*a, *r);
    usuario("admin", "admin");
    usuario("vero", "vendedor");
    usuario("depo", "deposito");
    std::filesystem::create_directory(dir / "backups");  // as openStore makes it
    admin = sesion("admin");
    vendedor = sesion("vero");
    deposito = sesion("depo");
  }

  const User& user(std::string_view login) const {
    for (const User& u : s.D.Users)
      if (u.Usuario == login) return u;
    throw std::runtime_error("no such user");
  }
  Row& producto(Row r) { return addRow(s.D, tabla::productos, std::move(r)); }
  const Row& prod(std::string_view id) const { return *val::porId(s.D, tabla::productos, id); }
  // Writes datos.json as the document is now.
  void guardarYa() {
    EscrituraGuard g(s.mu);
    if (!save(s).ok()) throw std::runtime_error("no se pudo guardar");
  }
  // Makes the next save fail: the temporary file's name is taken by a folder.
  void romperGuardado() { std::filesystem::create_directory(dir / "datos.json.tmp"); }
  void arreglarGuardado() { std::filesystem::remove(dir / "datos.json.tmp"); }
};

}  // namespace tarvelo::prueba
