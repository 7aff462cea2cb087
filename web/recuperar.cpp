/*
 * Shows the recovery page and carries out a recovery. The GET side builds the request mail from
 * the business name and the computer code and hands it to the template. The POST side checks the
 * form fields without a lock, then the user, the code and its reuse under the write lock, where it
 * also changes the password, notes the code's hash and saves. Refusals go through volver, back to
 * the page with a message.
 */
#include "web/recuperar.h"

#include <mutex>
#include <optional>

#include "store/cambios.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/users.h"
#include "web/equipo.h"
#include "web/formato_web.h"
#include "web/recuperar_codigo.h"
#include "web/recuperar_llave.h"
#include "web/usuarios.h"

namespace tarvelo {
namespace {

// Only the user name travels back in the address; the code and the passwords are left out of it.
void volver(Respuesta& w, const Pedido& r, std::string_view usuario, std::string_view err) {
  redir(w, r, "/olvide?usuario=" + escaparQuery(usuario), "", err);
}

}  // namespace

void olvideGet(App& a, Respuesta& w, Pedido& r) {
  std::string mach = codigoComputadora();
  std::string usuario = r.query.get("usuario");
  std::string negocio;
  {
    LecturaGuard g(a.s.mu);
    negocio = a.s.D.Config.negocio;
  }
  std::string contac = contacto();
  MailDesbloqueo m = pedidoDesbloqueo(negocio, mach);
  // The page gets both texts: Texto still holds the marker, TextoVer and the mail link have the
  // name filled in.
  std::string textoVer = conUsuario(m.cuerpo, usuario);
  Vista v;
  v.set("Mach", mach).set("Contacto", contac).set("Usuario", usuario);
  v.set("Asunto", m.asunto).set("Texto", m.cuerpo).set("TextoVer", textoVer);
  // The link is written whole (the engine would blank a mailto: address), HTML-escaped here.
  v.set("MailHTML", escaparHTML(mailtoDesbloqueo(contac, m.asunto, textoVer)));
  bool conLlave = !llaveFabricante().empty();
  v.si("ConLlave", conLlave).si("SinLlave", !conLlave).si("ConContacto", !contac.empty());
  render(a, w, r, nullptr, {.tpl = "olvide", .title = "Me olvidé la clave"}, v);
}

void olvidePost(App& a, Respuesta& w, Pedido& r) {
  const Campos& f = r.form();
  // Trimmed as the login page trims it, so the same typed name finds the same user.
  std::string usuario(recorta(f.get("usuario")));
  // A field with nothing but blanks becomes empty here and is refused as missing.
  std::string codigo = sinBlancos(f.get("codigo"));
  std::string clave = f.get("clave");
  if (usuario.empty() || codigo.empty()) return volver(w, r, usuario, kErrFaltan);
  if (clave != f.get("clave2")) return volver(w, r, usuario, kErrDistintas);
  if (Status no = claveValida(clave, rol::admin); !no.ok())
    return volver(w, r, usuario, no.message());
  std::string llave = llaveFabricante();
  if (llave.empty()) return volver(w, r, usuario, kErrSinLlave);

  std::string mach = codigoComputadora();
  std::string nombre;  // the user's stored Usuario
  Status errGuardar;
  {
    EscrituraGuard g(a.s.mu);
    User* u = findUser(a.s, usuario);
    // An unknown name, an employee and an inactive administrator get the same message. The
    // refusals in this block return before anything is changed, and the guard frees the lock.
    if (!u || u->Rol != rol::admin || !u->Activo) return volver(w, r, usuario, kErrNoAdmin);
    if (!VerifyDesbloqueo(llave, mach, today(), codigo)) return volver(w, r, usuario, kErrNoSirve);
    std::string h = hashDesbloqueo(codigo);
    auto& usados = a.s.D.Desbloqueos;
    if (in(h, usados)) return volver(w, r, usuario, kErrUsado);
    // Must come before setPw, while the users are still as they were; escribirCambio receives it
    // together with the change.
    Deshacer undo(a.s.D, a.s.D.Config);
    undo.usuarios(a.s.D);
    setPw(*u, clave);
    // Copied because u points into the store, and the name is needed after the lock is released.
    nombre = u->Usuario;
    User quien = *u;
    usados.push_back(h);
    // New hashes go to the back, so the oldest leave from the front: with 31 entries one is
    // erased.
    if (usados.size() > kMaxDesbloqueos)
      usados.erase(usados.begin(), usados.end() - static_cast<std::ptrdiff_t>(kMaxDesbloqueos));
    logCambio(a.s, quien, "Usuarios", nombre, "Clave", "",
              "cambiada con un código de desbloqueo del fabricante");
    errGuardar = escribirCambio(a.s, undo);
  }
  // After a failed save the login block and the open sessions stay untouched.
  if (!errGuardar.ok()) return volver(w, r, usuario, errGuardar.message());
  {
    std::lock_guard g(a.smu);
    a.fails.erase(minusculas(nombre));
    desconectar(a, g, nombre, kAvisoRecuperada);
  }
  redir(w, r, "/login", kOkRecuperada, "");
}

void registrarRutasRecuperar(App& a, Router& r) {
  r.publica("GET", "/olvide", [&a](Respuesta& w, Pedido& p) { olvideGet(a, w, p); });
  r.publica("POST", "/olvide", [&a](Respuesta& w, Pedido& p) { olvidePost(a, w, p); });
}

}  // namespace tarvelo
