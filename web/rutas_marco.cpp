// The frame's own routes: ping, the images and the logo.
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
  return r;
}

}  // namespace tarvelo
