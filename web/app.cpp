/*
 * Turns a page template and its data into a whole HTML answer. In render, armar expands the page
 * template into a Page and adds the business name and the query's notices, completarUsuario adds
 * the menu and the user's own warnings, and enviar expands the layout around the result and writes
 * it. The page template goes first because the layout receives its HTML as a plain value, and a
 * failure there stops render before the layout is touched.
 */
#include "web/app.h"

#include <fmt/format.h>

#include "store/candado.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/errores.h"
#include "web/formato_web.h"
#include "web/nav.h"
#include "web/plantillas.h"

namespace tarvelo {

const std::string& avisoClaveCorta() {
  static const std::string t = fmt::format(
      "Tu clave de administrador es corta: cambiala por una de al menos {} letras o números en Mi "
      "cuenta (arriba a la derecha). Así nadie puede adivinarla.",
      6);
  return t;
}

std::unique_ptr<App> newApp(Store& s, std::string port) {
  cargarPlantillas();
  return std::make_unique<App>(s, std::move(port));
}

void vistaPagina(const Page& p, Vista& v) {
  v.set("Title", p.Title)
      .set("Negocio", p.Negocio)
      .set("Version", p.Version)
      .setNoCopy("Body", p.Body);
  v.set("Active", p.Active).set("SecKey", p.SecKey);
  if (!p.Banner.empty()) v.fila("Banner").set("Banner", p.Banner);
  if (!p.Msg.empty()) v.fila("Msg").set("Msg", p.Msg);
  if (!p.Err.empty()) v.fila("Err").set("Err", p.Err);
  for (const auto& w : p.Warn) v.fila("Warn").set("W", w);
  v.si("LogoNeg", p.LogoNeg).si("Marca", !p.LogoNeg);
  v.si("ConContacto", !contacto().empty());
  // Everything past this point reads p.User, so a page without a user ends here with the Anon
  // mark.
  if (!p.User) {
    v.si("Anon");
    return;
  }
  Vista& u = v.fila("Usuario");
  u.set("Usuario", p.User->Usuario).set("Rol", p.User->Rol);
  std::string nombre = p.User->Nombre;
  if (blanco(nombre)) nombre = p.User->Usuario;
  u.set("Nombre", nombre);
  u.set("Menu", p.SecLabel.empty() ? "Menú" : p.SecLabel);
  // Fills one bar from l and marks the entry whose Key equals lit: the main bar is compared with
  // SecKey, the sub bar with Active.
  auto items = [](Vista& dst, std::string_view sec, const std::vector<NavItem>& l,
                  std::string_view lit) {
    for (const auto& it : l) {
      Vista& f = dst.fila(sec);
      f.set("Key", it.Key).set("Label", it.Label).set("URL", it.URL).set("Icon", it.Icon);
      f.si("Lit", it.Key == lit);
    }
  };
  items(u, "Secs", p.Secs, p.SecKey);
  if (!p.Sub.empty()) items(u.fila("Sub"), "Items", p.Sub, p.Active);
  if (!p.SecLabel.empty() && p.SecKey != "inicio") {
    Vista& c = u.fila("Crumb");
    c.set("SecLabel", p.SecLabel);
    // SecKey "a" with Active "b" gives the link /s/a and the page title; when both are "a" the
    // page is the section itself and gets no link.
    if (p.Active != p.SecKey)
      c.fila("ConPagina").set("SecURL", "/s/" + p.SecKey).set("PagTitle", p.Title);
    else
      c.si("SinPagina");
  }
}

namespace {

// The page of the layout; false when the page template failed (the answer is
// then already written).
bool armar(App& a, Respuesta& w, const Pedido& r, const User* u, const PageOptions& o,
           const Vista& data, Page& p) {
  if (Status no = expandir(o.tpl, data, p.Body); !no.ok()) {
    w.texto(500, "text/plain; charset=utf-8",
            o.falloBreve ? no.message() : "Error: " + no.message());
    return false;
  }
  if (o.nombreDelProducto) {
    p.Negocio = std::string(kProducto);
  } else {
    // The guard ends with this branch, before conLogoNegocio runs.
    LecturaGuard g(a.s.mu);
    p.Negocio = a.s.D.Config.negocio;
  }
  p.Title = std::string(o.title);
  p.Active = std::string(o.active);
  if (!o.mensajesPropios) {
    p.Msg = r.query.get("ok");
    if (!o.errEnDialogo) p.Err = r.query.get("err");
    p.Warn = r.query.all("warn");
  }
  p.LogoNeg = conLogoNegocio(a);
  if (u) p.User = *u;
  // These follow the query's warnings, and completarUsuario adds the short-password one last. Two
  // warn values and one aviso make four warnings for an administrator whose password is flagged.
  p.Warn.insert(p.Warn.end(), o.avisos.begin(), o.avisos.end());
  return true;
}

void completarUsuario(App& a, const User* u, Page& p) {
  if (!u) return;
  nav(p, u->Rol);
  p.Banner = avisoVersion(a, u);
  if (u->ClaveCorta && u->Rol == rol::admin) p.Warn.push_back(avisoClaveCorta());
}

void enviar(Respuesta& w, const Page& p, bool mostrarFallo) {
  Vista v;
  // v only refers to p.Body; p is a local of render, so it outlives v, which ends with this
  // function.
  vistaPagina(p, v);
  std::string html;
  w.set("Content-Type", "text/html; charset=utf-8");
  if (Status no = expandir("layout", v, html); !no.ok()) {
    // The layout is expanded whole before sending, so a failure never leaves half a page.
    if (mostrarFallo)
      w.texto(500, "text/plain; charset=utf-8", no.message());
    else
      w.texto(500, "text/plain; charset=utf-8", "");
    return;
  }
  w.texto(w.statusPuesto() ? w.status() : 200, "text/html; charset=utf-8", html);
}

}  // namespace

void render(App& a, Respuesta& w, const Pedido& r, const User* u, const PageOptions& o,
            const Vista& data) {
  Page p;
  if (!armar(a, w, r, u, o, data, p)) return;
  completarUsuario(a, u, p);
  enviar(w, p, !o.falloBreve);
}

}  // namespace tarvelo
