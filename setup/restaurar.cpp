/*
 * Replaces the whole stored document with an uploaded copy. The POST handler checks role, body
 * size, typed word and chosen file in turn, each refusal a redirect to /config, and only then
 * passes the bytes to restaurarCopia, which decodes them before it takes the write lock. Sessions
 * and pending logins are dropped only after that call succeeds, so a refused or failed restore
 * leaves everybody signed in.
 */
#include "setup/restaurar.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "store/archivo_cierre.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/sesiones.h"

namespace tarvelo {

namespace {

constexpr std::string_view kConfig = "/config";

// The route's excedido handler. It repeats the role check so that a user who is not an
// administrator gets the same refusal whatever the upload's size.
void demasiadoGrande(Respuesta& w, Pedido& r, const User& u) {
  if (u.Rol != rol::admin)
    return redir(w, r, kConfig, "", "Solo un administrador puede restaurar una copia.");
  redir(w, r, kConfig, "", "El archivo es demasiado grande.");
}

}  // namespace

bool confirmado(std::string_view escrito, std::string_view palabra) {
  return igualSinCasoAscii(recorta(escrito), palabra);
}

Result<size_t> restaurarCopia(Store& s, std::string_view bytes) {
  Result<Data> copia = decodeData(bytes);
  if (!copia.ok()) return Status::Invalid("Ese archivo no es una copia de seguridad válida.");
  if (copia->Users.empty())
    return Status::Invalid("Esa copia no tiene usuarios: no parece una copia de este sistema.");
  // Counted before copia is moved into the store, because the success message still needs it.
  const size_t usuarios = copia->Users.size();

  EscrituraGuard g(s.mu);
  // The copy replaces everything: without the current data kept first, nothing changes.
  if (Status b = backupNow(s, "pre-restauracion"); !b.ok())
    return Status::Io(
        "No se restauró nada: no se pudo guardar antes una copia de los datos actuales (" +
        b.message() + ").");
  // The undo has to record the current document before the move overwrites it; escribirCambio
  // receives it for a failed save.
  Deshacer undo(s.D, s.D.Config);
  undo.documento(s.D);
  s.D = std::move(*copia);
  // Works on the store, so it follows the move, and precedes the save so that the migrated form is
  // what gets written.
  migrar(s);
  // The copy's closes may name other archives than the cached ones.
  olvidarArchivos(s);
  if (Status e = escribirCambio(s, undo); !e.ok()) return e;
  return usuarios;
}

void restaurarPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (u.Rol != rol::admin)
    return redir(w, r, kConfig, "", "Solo un administrador puede restaurar una copia.");
  const Campos& f = r.form();
  if (r.cuerpoExcedido() || r.cuerpoCortado())
    return redir(w, r, kConfig, "", "El archivo es demasiado grande.");
  if (!confirmado(f.get("confirmo"), "RESTAURAR"))
    return redir(w, r, kConfig, "", "Para restaurar tenés que escribir RESTAURAR en el casillero.");
  const Archivo* copia = nullptr;
  // There is no break: if several parts are named "copia", the last one is used.
  for (const Archivo& x : r.archivos())
    if (x.campo == "copia") copia = &x;
  // A browser with no file chosen still sends the part, nameless and empty.
  if (!copia || (copia->nombre.empty() && copia->datos.empty()))
    return redir(w, r, kConfig, "", "Elegí el archivo de la copia (termina en .json).");
  if (copia->datos.size() > kLimiteRestaurar)
    return redir(w, r, kConfig, "", "El archivo es demasiado grande.");

  Result<size_t> n = restaurarCopia(a.s, copia->datos);
  if (!n.ok()) return redir(w, r, kConfig, "", n.error());
  {
    // After the store lock is gone: every user, this one included, signs in again.
    std::lock_guard g(a.smu);
    a.sess.clear();
    a.pending.clear();
  }
  w.add("Set-Cookie", cookieBorrada());
  redir(w, r, "/login",
        fmt::format("Copia restaurada ({} usuarios). Volvé a ingresar con los datos de esa copia.",
                    *n),
        "");
}

void registrarRutasRestaurar(App& a, Router& r) {
  r.manejar(
      "POST", "/restaurar",
      [&a](Respuesta& w, Pedido& p, const User& u) { restaurarPost(a, w, p, u); },
      LimiteCuerpo{.bytes = kLimiteRestaurar, .excedido = demasiadoGrande});
}

}  // namespace tarvelo
