/*
 * Shows users their own account, changes their password and ends the process on an administrator's
 * order. The outcome of a password change travels in the text err: empty means saved, anything
 * else goes back to /perfil as the error. Shut-down sends its whole page first and then leaves the
 * ending to a detached thread, which runs the function kept under finMu or finPorDefecto.
 */
#include "web/cuenta.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/fin.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/users.h"
#include "web/errores.h"
#include "web/router.h"
#include "web/sesiones.h"
#include "web/usuarios.h"

namespace tarvelo {

namespace {

std::mutex finMu;
FinPrograma finPrograma;

void finPorDefecto(App& a) {
  // Every change was saved by its own request; holding the write lock only
  // makes sure none is being written right now.
  a.s.mu.Lock();
  // _Exit runs no destructors and flushes no C streams, hence the flush first. The lock is not
  // released, so no write can start before the process is gone.
  std::fflush(nullptr);
  std::_Exit(0);
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "ñandú" has 7 bytes and
// counts as 5.
size_t contarLetras(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

constexpr const char* kPaginaCerrado =
    "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>Programa "
    "cerrado</title></head><body style=\"font-family:sans-serif;padding:2em\"><h1>Programa "
    "cerrado.</h1><p>Ya podés cerrar esta pestaña. Para volver a usarlo, abrí Tarvelo desde el "
    "acceso directo.</p></body></html>\n";

}  // namespace

void ponerFinPrograma(FinPrograma f) {
  std::lock_guard g(finMu);
  finPrograma = std::move(f);
}

void perfilGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  Vista v;
  v.set("Nombre", nombreVisible(u)).set("Usuario", u.Usuario).set("Rol", u.Rol);
  v.setInt("Min", u.Rol == rol::admin ? 6 : 4);
  render(a, w, r, &u, {.tpl = "cuenta", .title = "Mi cuenta"}, v);
}

void perfilPost(App& a, Respuesta& w, Pedido& r, const User& yo) {
  const Campos& f = r.form();
  std::string actual = f.get("actual"), nueva = f.get("nueva");
  std::string err;
  {
    EscrituraGuard g(a.s.mu);
    // The change must land in the store's own record, so it is looked up again under the lock; it
    // may be gone by now.
    User* u = findUser(a.s, yo.Usuario);
    if (!u || !check(*u, actual)) {
      err = "La clave actual no es correcta.";
    } else {
      size_t min = u->Rol == rol::admin ? 6 : 4;
      if (contarLetras(nueva) < min) {
        // A form that does not send nueva2 skips this comparison.
        err = fmt::format("La clave nueva tiene que tener al menos {} letras o números.", min);
      } else if (f.has("nueva2") && f.get("nueva2") != nueva) {
        err = "Las dos claves nuevas no son iguales. No se cambió nada: escribilas de nuevo.";
      } else if (Status no = claveValida(nueva, u->Rol); !no.ok()) {
        err = no.message();
      } else {
        // Must be taken before setPw, or it would hold the new password instead of the old state.
        Deshacer copia = deshacerUsuarios(a.s.D);
        setPw(*u, nueva);
        logCambio(a.s, yo, "Usuarios", u->Usuario, "Clave", "", "cambiada por la misma persona");
        err = escribirCambio(a.s, copia).message();
      }
    }
  }
  if (!err.empty()) return redir(w, r, "/perfil", "", err);
  std::string tok = r.cookie(kCookieSesion).value_or("");
  int n = cerrarSesiones(a, yo.Usuario, tok);
  std::string ok = "Clave cambiada.";
  if (n > 0) ok += " Se cerró tu sesión en las otras computadoras.";
  redir(w, r, "/perfil", ok, "");
}

void salir(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (u.Rol != rol::admin) return sinPermiso(a, w, r, &u);
  std::string_view pag = kPaginaCerrado;
  w.status(200);
  w.set("Content-Type", "text/html; charset=utf-8");
  w.set("Content-Length", std::to_string(pag.size()));
  w.set("Connection", "close");
  std::ostream& o = w.cuerpo();
  o << pag;
  o.flush();
  FinPrograma fin;
  {
    std::lock_guard g(finMu);
    // Copied so that finMu is free again before the function runs.
    fin = finPrograma;
  }
  if (!fin) {
    // Decided here, in the request's thread: a test that got this far fails itself.
    if (!platform::finPermitido()) return;
    fin = finPorDefecto;
  }
  // Detached, so the handler returns and the answer can finish during the wait.
  std::thread([&a, fin = std::move(fin)] {
    std::this_thread::sleep_for(kEsperaSalir);
    fin(a);
  }).detach();
}

void registrarRutasCuenta(App& a, Router& r) {
  r.manejar("GET", "/perfil",
            [&a](Respuesta& w, Pedido& p, const User& u) { perfilGet(a, w, p, u); });
  r.manejar("POST", "/perfil",
            [&a](Respuesta& w, Pedido& p, const User& u) { perfilPost(a, w, p, u); });
  r.manejar("POST", "/salir", [&a](Respuesta& w, Pedido& p, const User& u) { salir(a, w, p, u); });
}

}  // namespace tarvelo
