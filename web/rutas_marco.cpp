// The frame's own routes: ping, the images and the logo (test builds add a
// page through the real layout and a form echo).
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {

std::unique_ptr<Router> routes(App& a) {
  auto r = std::make_unique<Router>(a);
  // The single-instance test reads this body byte for byte: nothing may be added to it.
  r->publica("GET", "/ping",
             [](Respuesta& w, Pedido&) { w.texto(200, "text/plain; charset=utf-8", "TARVELO"); });
  r->publica("GET", "/favicon.ico", faviconICO);
  r->publica("GET", "/marca.png", marcaPNG);
  r->publica("GET", "/logo-negocio", [&a](Respuesta& w, Pedido& p) { logoNegocio(a, w, p); });
#ifdef TARVELO_TEST_HOOKS
  // Test builds: any page through the real layout, as a signed-in user of the
  // role in ?rol= (or nobody without it), with the page body of the template
  // "prueba". Never compiled into a release.
  r->publica("GET", "/_prueba/pagina", [&a](Respuesta& w, Pedido& p) {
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
      render(a, w, p, nullptr, p.query.get("active"), "Prueba", "prueba", v);
      return;
    }
    User u;
    u.ID = 1;
    u.Usuario = "prueba";
    u.Nombre = "Persona de Prueba";
    u.Rol = rol;
    u.Activo = true;
    u.ClaveCorta = p.query.get("corta") == "1";
    render(a, w, p, &u, p.query.get("active"), "Prueba", "prueba", v);
  });
  r->publica("POST", "/_prueba/eco", [](Respuesta& w, Pedido& p) {
    std::string out;
    for (const auto& [k, v] : p.form().items()) out += k + "=" + v + "\n";
    w.texto(200, "text/plain; charset=utf-8", out);
  });
#endif
  return r;
}

}  // namespace tarvelo
