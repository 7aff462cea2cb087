#include "app/pruebas.h"

#include <chrono>
#include <mutex>

#include "setup/actualizar_catalogo.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/formats.h"
#include "store/users.h"
#include "web/equipo.h"
#include "web/recuperar_llave.h"
#include "web/sesiones.h"
#include "web/vista.h"

namespace tarvelo {

#ifdef TARVELO_TEST_HOOKS
namespace {

std::mutex relojMu;
std::chrono::seconds corrimiento{0};

}  // namespace

void registrarRutasPrueba(App& a, Router& r) {
  // POST /_prueba/reloj: avanzar=N moves the clock N seconds further; volver=1
  // puts the system clock back. Answers the offset in seconds.
  r.publica("POST", "/_prueba/reloj", [](Respuesta& w, Pedido& p) {
    std::lock_guard g(relojMu);
    if (p.form().get("volver") == "1") {
      corrimiento = std::chrono::seconds{0};
      platform::setClock(nullptr);
    } else {
      corrimiento += std::chrono::seconds{std::stoll("0" + p.form().get("avanzar"))};
      auto c = corrimiento;
      platform::setClock([c] { return std::chrono::system_clock::now() + c; });
    }
    w.texto(200, "text/plain; charset=utf-8", std::to_string(corrimiento.count()));
  });
  // POST /_prueba/usuario: adds a user (usuario, clave, rol, nombre; activo=0
  // for an inactive one) and saves. Answers its ID.
  r.publica("POST", "/_prueba/usuario", [&a](Respuesta& w, Pedido& p) {
    const Campos& f = p.form();
    std::string rolKey = f.get("rol").empty() ? std::string(rol::vendedor) : f.get("rol");
    User u = newUser(f.get("usuario"), f.get("nombre"), rolKey, f.get("clave"));
    u.Activo = f.get("activo") != "0";
    EscrituraGuard g(a.s.mu);
    Deshacer undo(a.s.D, a.s.D.Config);
    undo.usuarios(a.s.D);
    int64_t id = 0;
    for (const auto& x : a.s.D.Users) id = std::max(id, x.ID);
    u.ID = id + 1;
    a.s.D.Users.push_back(u);
    if (Status e = escribirCambio(a.s, undo); !e.ok()) {
      w.texto(500, "text/plain; charset=utf-8", e.message());
      return;
    }
    w.texto(200, "text/plain; charset=utf-8", std::to_string(u.ID));
  });
  // POST /_prueba/tablas/entrar?usuario=U opens a session for an existing user
  // without a password, so the list tests need not go through the login page.
  r.publica("POST", "/_prueba/tablas/entrar", [&a](Respuesta& w, Pedido& p) {
    std::string u = p.query.get("usuario");
    {
      const int64_t uid = uidDe(a, u);
      std::lock_guard<std::mutex> g(a.smu);
      entrar(a, g, w, p, u, uid);
    }
    w.redirigir(303, "/t/productos");
  });
  // POST /_prueba/recuperar/llave: the browser tests sign their own codes with
  // a key they make, so they put its public half (hex in "llave"; empty turns
  // recovery off) in place of the maker's. Answers today's date and the
  // computer code.
  r.publica("POST", "/_prueba/recuperar/llave", [](Respuesta& w, Pedido& p) {
    std::string hex = p.form().get("llave"), k;
    auto dig = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      int x = dig(hex[i]), y = dig(hex[i + 1]);
      if (x < 0 || y < 0) break;
      k += static_cast<char>(x << 4 | y);
    }
    if (!hex.empty() && (hex.size() != 64 || k.size() != 32)) {
      w.texto(400, "text/plain; charset=utf-8", "llave: 64 dígitos hexadecimales\n");
      return;
    }
    fijarLlaveParaPruebas([k] { return k; });
    w.texto(200, "text/plain; charset=utf-8", today() + "\n" + codigoComputadora() + "\n");
  });
  // POST /_prueba/actualizaciones: the browser tests' update server (url), the
  // CA its certificate comes from (ca, PEM text) and the probe's two targets
  // (sondeo, "host:port host:port"), all on loopback, in place of the build's.
  r.publica("POST", "/_prueba/actualizaciones", [](Respuesta& w, Pedido& p) {
    AjustesActualizacion aj;
    aj.url = p.form().get("url");
    aj.caPem = p.form().get("ca");
    aj.sondeo = leerSondeo(p.form().get("sondeo"));
    fijarAjustesActualizacion(std::move(aj));
    w.texto(200, "text/plain; charset=utf-8", "ok\n");
  });
  // GET /_prueba/pagina: any page through the real layout, as a signed-in user
  // of the role in ?rol= (or nobody without it), with the page body of the
  // template "prueba"; ?texto= is shown as text and handed to the page's
  // script as data.
  r.publica("GET", "/_prueba/pagina", [&a](Respuesta& w, Pedido& p) {
    Vista v;
    v.set("Texto", p.query.get("texto")).set("Ayuda", "Ayuda de prueba");
    v.setJson("Datos", [&](JsonWriter& j) {
      j.beginObject();
      j.member("texto", p.query.get("texto"));
      j.memberNum("n", 1.5);
      j.endObject();
    });
    std::string rol = p.query.get("rol");
    if (rol.empty()) {
      render(a, w, p, nullptr,
             {.tpl = "prueba", .title = "Prueba", .active = p.query.get("active")}, v);
      return;
    }
    User u;
    u.ID = 1;
    u.Usuario = "prueba";
    u.Nombre = "Persona de Prueba";
    u.Rol = rol;
    u.Activo = true;
    u.ClaveCorta = p.query.get("corta") == "1";
    render(a, w, p, &u, {.tpl = "prueba", .title = "Prueba", .active = p.query.get("active")}, v);
  });
  // POST /_prueba/eco answers the form fields it received, one "k=v" a line.
  r.publica("POST", "/_prueba/eco", [](Respuesta& w, Pedido& p) {
    std::string out;
    for (const auto& [k, v] : p.form().items()) out += k + "=" + v + "\n";
    w.texto(200, "text/plain; charset=utf-8", out);
  });
}
#else
void registrarRutasPrueba(App&, Router&) {}
#endif

}  // namespace tarvelo
