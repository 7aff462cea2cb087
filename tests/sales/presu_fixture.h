// A shop with quotes for the sales tests: the web frame over a store saved in
// a temporary folder, the quote routes and the list page bound, users of the
// roles the quote pages tell apart, and a writer of quote rows as they are
// stored (one row per line, quote-wide values repeated on every line).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "sales/rutas_presupuestos.h"
#include "store/rows.h"
#include "tables/rutas.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

// One stored quote line: number, dates, customer, product, quantity, price,
// the line total and the stored state, then any other keys.
inline Row lineaPresu(std::string_view nro, std::string_view producto, std::string cantidad,
                      std::string precio, std::string total,
                      std::initializer_list<std::pair<std::string_view, std::string>> mas = {}) {
  Row r{{"nro", std::string(nro)},
        {"fecha", "2025-03-01"},
        {"valido_hasta", "2025-03-16"},
        {"cliente", "Ana"},
        {"producto", std::string(producto)},
        {"cantidad", std::move(cantidad)},
        {"precio_unit", std::move(precio)},
        {"total", std::move(total)},
        {"estado", "Pendiente"},
        {"usuario", "vero"},
        {"cargado_en", "2025-03-01 10:30:00"}};
  for (const auto& [k, v] : mas) r.set(k, v);
  return r;
}

struct TiendaPresu : MarcoEnCarpeta {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 12, 0, 0)};
  std::string admin, vendedor, consulta, deposito;

  TiendaPresu() : MarcoEnCarpeta("tarvelo-presu-") {
    registrarRutasTablas(*a, *r);
    registrarRutasPresupuestos(*a, *r);
    for (auto [login, rol] : {std::pair{"admin", "admin"}, std::pair{"vero", "vendedor"},
                              std::pair{"mira", "consulta"}, std::pair{"depo", "deposito"}})
      prueba::agregarUsuario(s.D, login, rol);
    admin = sesion("admin");
    vendedor = sesion("vero");
    consulta = sesion("mira");
    deposito = sesion("depo");
  }

  Row& agregar(std::string_view tabla, Row r) { return addRow(s.D, tabla, std::move(r)); }
  Row& presu(Row r) { return agregar("presupuestos", std::move(r)); }
  const User& user(std::string_view login) const {
    for (const User& u : s.D.Users)
      if (u.Usuario == login) return u;
    throw std::runtime_error("no such user");
  }
};

}  // namespace tarvelo::prueba
