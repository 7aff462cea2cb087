// A frame over an in-memory store for the web tests: App, Router and a way to
// send one request through the router and read the answer.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"
#include "store/users.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"
#include "web/sesiones.h"

namespace tarvelo::prueba {

struct Marco {
  Store s;
  std::unique_ptr<App> a;
  std::unique_ptr<Router> r;

  Marco() {
    a = newApp(s, "8080");
    r = routes(*a);
  }

  // Adds an active user and gives its ID.
  int64_t usuario(const std::string& nombre, const std::string& rol) {
    User u = newUser(nombre, nombre, rol, "clave123");
    u.ID = static_cast<int64_t>(s.D.Users.size()) + 1;
    s.D.Users.push_back(u);
    return u.ID;
  }

  // Opens a session for the user and gives its token.
  std::string sesion(const std::string& nombre) {
    Pedido p = Pedido::desde("GET", "/");
    p.remoto = "127.0.0.1:5000";
    Respuesta w;
    const int64_t uid = uidDe(*a, nombre);
    std::lock_guard g(a->smu);
    entrar(*a, g, w, p, nombre, uid);
    std::string c = w.get("Set-Cookie");
    return c.substr(4, c.find(';') - 4);
  }

  std::unique_ptr<Respuesta> pedir(const std::string& metodo, const std::string& destino,
                                   std::vector<std::pair<std::string, std::string>> cab = {},
                                   const std::string& cuerpo = "") {
    Pedido p = Pedido::desde(metodo, destino);
    p.cabeceras = {{"Host", "127.0.0.1:8080"}};
    for (auto& c : cab) p.cabeceras.push_back(c);
    p.remoto = "127.0.0.1:5000";
    p.fijarCuerpo(cuerpo);
    auto w = std::make_unique<Respuesta>();
    r->servir(*w, p);
    return w;
  }
};

}  // namespace tarvelo::prueba
