// A shop for the void tests: the void routes bound on the web frame over a
// store saved in a temporary folder, today pinned to 2025-06-15, one user per
// role with a session, and writers of sale, return and purchase rows as the
// counter stores them.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "sales/rutas_anular.h"
#include "store/candado.h"
#include "store/rows.h"
#include "tests/dia_prueba.h"
#include "tests/status_asserts.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba {

inline constexpr const char* kAyerA = "2025-06-14";

using MasCampos = std::initializer_list<std::pair<std::string_view, std::string>>;

struct TiendaAnular : MarcoEnCarpeta {
  platform::ScopedClock reloj{platform::fromLocal(2025, 6, 15, 12, 0, 0)};
  // Login of each role, and its session.
  std::map<std::string, std::string> login, tok;

  TiendaAnular() : MarcoEnCarpeta("tarvelo-anular-") {
    registrarRutasAnular(*a, *r);
    s.D.Version = Data::kVersion;
    for (auto [nombre, rol] :
         {std::pair{"ana", "admin"}, std::pair{"gero", "gerente"}, std::pair{"vero", "vendedor"},
          std::pair{"caro", "cajero"}, std::pair{"depo", "deposito"}, std::pair{"coni", "contador"},
          std::pair{"mira", "consulta"}}) {
      prueba::agregarUsuario(s.D, nombre, rol);
      login[rol] = nombre;
    }
    for (const auto& [rol, nombre] : login) tok[rol] = sesion(nombre);
    agregar("productos", Row({{"id", "1"}, {"nombre", "Yerba"}, {"costo", "1000"}}));
    agregar("productos", Row({{"id", "2"}, {"nombre", "Maní"}, {"unidad", "Kilo"}}));
  }

  const User& user(std::string_view rol) const { return prueba::usuarioDeRol(s.D, rol); }
  // Stored as given: ids and revisions are the test's.
  Row& agregar(std::string_view tabla, Row r) {
    auto& rows = s.D.rowsMut(tabla);
    rows.push_back(std::move(r));
    return rows.back();
  }

  // A sale line of today by the seller, one line of sale nro (grupo = nro).
  Row& venta(std::string id, std::string nro, std::string total, MasCampos mas = {}) {
    Row r({{"id", std::move(id)},
           {"_rev", "1"},
           {"nro", nro},
           {"grupo", nro},
           {"fecha", kHoy},
           {"producto", "Yerba"},
           {"cantidad", "1"},
           {"total", std::move(total)},
           {"medio", "Efectivo"},
           {"usuario", "vero"},
           {"cargado_en", std::string(kHoy) + " 10:00:00"}});
    for (const auto& [k, v] : mas) r.set(k, v);
    return agregar("ventas", std::move(r));
  }
  Row& devolucion(std::string id, std::string ventaId, MasCampos mas = {}) {
    Row r({{"id", std::move(id)},
           {"_rev", "1"},
           {"fecha", kHoy},
           {"venta_id", std::move(ventaId)},
           {"producto", "Yerba"},
           {"cantidad", "1"},
           {"monto", "100"}});
    for (const auto& [k, v] : mas) r.set(k, v);
    return agregar("devoluciones", std::move(r));
  }
  Row& compra(std::string id, MasCampos mas = {}) {
    Row r({{"id", std::move(id)},
           {"_rev", "1"},
           {"nro", "C-1"},
           {"fecha", kHoy},
           {"proveedor", "Molinos"},
           {"producto", "Yerba"},
           {"cantidad", "12"},
           {"costo_unit", "1000"},
           {"total", "12000"},
           {"medio", "Efectivo"},
           {"usuario", "depo"},
           {"cargado_en", std::string(kHoy) + " 09:00:00"}});
    for (const auto& [k, v] : mas) r.set(k, v);
    return agregar("compras", std::move(r));
  }

  void guardar() {
    EscrituraGuard g(s.mu);
    EXPECT_OK(save(s));
  }

  // Posts the void dialog as the role; tabla "" is the sales list's form.
  std::unique_ptr<Respuesta> anular(std::string_view rol, std::string tabla, std::string id,
                                    std::string motivo = "se cargó mal", std::string volver = "") {
    std::vector<std::pair<std::string, std::string>> f = {{"id", id}, {"motivo", motivo}};
    if (!tabla.empty()) f.push_back({"tabla", tabla});
    if (volver.empty()) volver = "/t/" + (tabla.empty() ? std::string("ventas") : tabla);
    f.push_back({"volver", volver});
    return post(tok.at(std::string(rol)), tabla.empty() ? "/ventas/anular" : "/anular", f);
  }
  const Row& fila(std::string_view tabla, std::string_view id) const {
    for (const Row& r : s.D.rows(tabla))
      if (r.get("id") == id) return r;
    throw std::runtime_error("no such row");
  }
};

}  // namespace tarvelo::prueba
