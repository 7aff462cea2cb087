/*
 * Answers with error pages and images, and gives handlers a few small lookups. The error pages
 * differ in status and wording and meet in paginaError, which renders one template. The images
 * come from the built-in resources, the logo from the settings in the store.
 */
#include "web/errores.h"

#include "platform/base64.h"
#include "store/candado.h"
#include "store/users.h"
#include "web/plantillas.h"

namespace tarvelo {

void paginaError(App& a, Respuesta& w, const Pedido& r, const User* u, int status,
                 std::string_view titulo, std::string_view texto) {
  // Headers and status come before render, because Respuesta::cuerpo sends them when the body
  // starts.
  w.set("Content-Type", "text/html; charset=utf-8");
  w.status(status);
  Vista v;
  v.set("Titulo", titulo).set("Texto", texto);
  render(a, w, r, u, {.tpl = "error", .title = titulo}, v);
}

void sinPermiso(App& a, Respuesta& w, const Pedido& r, const User* u) {
  paginaError(a, w, r, u, 403, "No tenés permiso",
              "Con tu usuario no se puede entrar ahí. Si lo necesitás, pedíselo a quien administra "
              "el sistema.");
}

void sinExportar(App& a, Respuesta& w, const Pedido& r, const User* u) { sinPermiso(a, w, r, u); }

void noEsta(App& a, Respuesta& w, const Pedido& r, const User* u) {
  paginaError(a, w, r, u, 404, "No encontramos eso",
              "Puede que la dirección esté mal escrita, o que lo que buscás se haya borrado o sea "
              "de un año ya cerrado (está en Sistema → Años cerrados).");
}

void demasiadoGrande(App& a, Respuesta& w, const Pedido& r) {
  // Makes Respuesta::cuerpo turn keep-alive off, so unread bytes of the large body are not taken
  // for the next request.
  w.set("Connection", "close");
  paginaError(a, w, r, nullptr, 413, "Es demasiado grande",
              "Lo que mandaste pasa del tamaño que el sistema acepta. Probá con un archivo más "
              "chico.");
}

namespace {
void imagen(Respuesta& w, std::string_view nombre, std::string_view tipo) {
  const std::string* datos = recurso(nombre);
  if (!datos) {
    w.texto(404, "text/plain; charset=utf-8", "404 page not found\n");
    return;
  }
  w.set("Cache-Control", "public, max-age=86400");
  w.texto(200, tipo, *datos);
}
}  // namespace

void faviconICO(Respuesta& w, const Pedido&) { imagen(w, "favicon.ico", "image/x-icon"); }
void marcaPNG(Respuesta& w, const Pedido&) { imagen(w, "marca.png", "image/png"); }

void logoNegocio(App& a, Respuesta& w, const Pedido&) {
  std::string logo;
  {
    LecturaGuard g(a.s.mu);
    // Copied under the lock; decoding and sending to a slow browser then happen without it.
    logo = a.s.D.Config.empresa.Logo;
  }
  // A missing logo and one that is not valid base64 both end as nullopt, and so as the 404.
  auto bytes = logo.empty() ? std::nullopt : platform::base64Decode(logo);
  if (!bytes) {
    w.texto(404, "text/plain; charset=utf-8", "404 page not found\n");
    return;
  }
  // The browser must ask again before reusing its copy, so a changed logo shows at once.
  w.set("Cache-Control", "no-cache");
  w.texto(200, "image/jpeg", *bytes);
}

bool conLogoNegocio(App& a) {
  LecturaGuard g(a.s.mu);
  return !a.s.D.Config.empresa.Logo.empty();
}

std::vector<std::string> mediosOK(const Config& c) { return c.medios; }

std::string avisoVersion(App& a, const User* u) {
  if (!u || u->Rol != rol::admin || !a.versionNueva) return {};
  return a.versionNueva();
}

}  // namespace tarvelo
