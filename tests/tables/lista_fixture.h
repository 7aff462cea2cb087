// A small shop in memory for the list page tests: a store, the application
// over it, users of every role, and the list page asked for as data or as the
// written page.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/store.h"
#include "tables/lista.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo::prueba {

struct TiendaLista {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 12, 0, 0)};
  Store s;
  std::unique_ptr<App> a = newApp(s, "0");

  static User usuario(std::string_view rol) {
    User u;
    u.ID = 1;
    u.Usuario = std::string(rol) + "1";
    u.Nombre = std::string(rol);
    u.Rol = std::string(rol);
    u.Activo = true;
    return u;
  }
  Row& agregar(std::string_view tabla, Row r) { return addRow(s.D, tabla, std::move(r)); }

  static Pedido pedido(std::string_view tabla, std::string_view query) {
    std::string dest = "/t/" + std::string(tabla);
    if (!query.empty()) dest += "?" + std::string(query);
    Pedido p = Pedido::desde("GET", dest);
    p.params["table"] = std::string(tabla);
    return p;
  }
  ListData datos(std::string_view tabla, std::string_view query = "",
                 std::string_view rol = "admin") {
    Pedido p = pedido(tabla, query);
    LecturaGuard g(s.mu);
    return armarLista(*a, p, usuario(rol), *findTable(tabla), s, nullptr);
  }
  // The written page (status in *status).
  std::string pagina(std::string_view tabla, std::string_view query = "",
                     std::string_view rol = "admin", int* status = nullptr) {
    Pedido p = pedido(tabla, query);
    Respuesta w;
    list(*a, w, p, usuario(rol));
    if (status) *status = w.status();
    return w.escrito();
  }
};

}  // namespace tarvelo::prueba
