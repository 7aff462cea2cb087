/*
 * Creates the first administrator from the /setup form, and sends visitors to /login once the
 * store has a user. setupPost validates the form, hashes the password and tests the extra folder
 * with no store lock held, then checks again for users and saves under the write lock. The extra
 * copy is written and the session opened after that lock is released. The example-data loader is
 * plugged in through fijarCargaEjemplo and kept under its own mutex.
 */
#include "web/primer_admin.h"

#include <fmt/format.h>

#include <mutex>

#include "store/backup.h"
#include "store/candado.h"
#include "store/carpetas.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/login.h"
#include "web/sesiones.h"

namespace tarvelo {

namespace {

std::mutex cargaMu;
CargaEjemplo cargaEjemplo;

// Returns a copy, so the loader runs without cargaMu held.
CargaEjemplo cargaActual() {
  std::lock_guard g(cargaMu);
  return cargaEjemplo;
}

// Puts back what was typed after an error, except the passwords and the extra folder, which are
// not handed to the template.
void pagina(App& a, Respuesta& w, const Pedido& r, const SetupData& d) {
  Vista v;
  v.set("Negocio", d.Negocio).set("Nombre", d.Nombre).set("Usuario", d.Usuario);
  if (!d.Err.empty()) v.fila("Err").set("Err", d.Err);
  v.si("Ejemplo", d.Ejemplo);
  render(a, w, r, nullptr, {.tpl = "setup", .title = "Primer uso", .nombreDelProducto = true}, v);
}

// The answer can be out of date once the lock is released, so setupPost repeats the test under the
// write lock.
bool hayUsuarios(App& a) {
  LecturaGuard g(a.s.mu);
  return !a.s.D.Users.empty();
}

std::string avisoExtra(std::string_view e) {
  return "No se pudo copiar a la carpeta extra que indicaste (" + std::string(e) +
         "); revisala en Configuración.";
}

}  // namespace

void fijarCargaEjemplo(CargaEjemplo f) {
  std::lock_guard g(cargaMu);
  cargaEjemplo = std::move(f);
}

void setupGet(App& a, Respuesta& w, Pedido& r) {
  if (hayUsuarios(a)) {
    w.redirigir(303, "/login");
    return;
  }
  pagina(a, w, r, SetupData{});
}

void setupPost(App& a, Respuesta& w, Pedido& r) {
  const Campos& f = r.form();
  SetupData d;
  d.Negocio = std::string(recorta(f.get("negocio")));
  d.Usuario = std::string(recorta(f.get("usuario")));
  d.Nombre = std::string(recorta(f.get("nombre")));
  d.Ejemplo = f.get("ejemplo") == "1";
  std::string clave = f.get("clave");
  // Counts characters, not bytes: "ñandú" takes 7 bytes but has 5 characters, so it is refused.
  // The password isn't trimmed, unlike the other fields.
  if (d.Negocio.empty() || d.Usuario.empty() || largoUnicode(clave) < 6)
    d.Err = fmt::format(
        "Completá el nombre del negocio, el usuario y una clave de al menos {} letras o números.",
        6);
  else if (f.has("clave2") && f.get("clave2") != clave)
    d.Err = "Las dos claves no son iguales. Escribilas de nuevo.";

  // A post after the first user never costs a hash or touches a folder.
  if (hayUsuarios(a)) {
    w.redirigir(303, "/login");
    return;
  }
  std::string mostrado = d.Nombre.empty() ? d.Usuario : d.Nombre;
  std::optional<User> nuevo;
  std::string extra, aviso;
  if (d.Err.empty()) {
    // The slow hash, before the store is held.
    nuevo = newUser(d.Usuario, mostrado, rol::admin, clave);
    // Free because the user is added only if the list is still empty under the write lock.
    nuevo->ID = 1;
    // The form can name a folder the page never shows: it is taken only when
    // it passes the same test as the settings page, and tested with no lock held.
    extra = std::string(recorta(f.get("backup_extra")));
    if (!extra.empty()) {
      // A folder that fails the test doesn't stop the setup: it is forgotten and the reason
      // becomes a warning on the next page.
      if (Status e = probarCarpeta(extra); !e.ok()) {
        aviso = avisoExtra(e.message());
        extra.clear();
      }
    }
  }

  std::optional<CopiaExtra> copia;
  {
    EscrituraGuard eg(a.s.mu);
    // Two posts can both pass the earlier test; the second to get the lock ends here, without
    // adding another administrator.
    if (!a.s.D.Users.empty()) {
      w.redirigir(303, "/login");
      return;
    }
    if (d.Err.empty()) {
      // Taken before the first change, so a failed example load can be rolled back whole, user and
      // settings included.
      Deshacer undo(a.s.D, a.s.D.Config);
      undo.documento(a.s.D);
      Config& c = a.s.D.Config;
      c.negocio = d.Negocio;
      c.asistente = 1;
      a.s.D.Users.push_back(*nuevo);
      Status fallo;
      if (d.Ejemplo) {
        if (CargaEjemplo carga = cargaActual()) fallo = carga(a.s);
        if (fallo.ok()) a.s.D.Config.cat_demo = a.s.D.Config.cat_prod;
      } else {
        a.s.D.Config.cat_prod.clear();
      }
      if (fallo.ok() && !extra.empty()) a.s.D.Config.backup_extra = extra;
      if (fallo.ok()) {
        fallo = escribirCambio(a.s, undo);
      } else {
        // Nothing was written: the document goes back to what the file holds.
        undo.restaurar(a.s.D);
      }
      if (!fallo.ok()) {
        d.Err = fallo.message();
      } else if (!extra.empty()) {
        // Prepared after the save, so the first extra copy holds the new administrator.
        copia = prepararCopiaExtra(a.s);
      }
    }
  }
  if (!d.Err.empty()) {
    pagina(a, w, r, d);
    return;
  }
  // The account is already saved, so a failure here only leaves a warning.
  if (copia) {
    if (Status e = escribirExtra(a.s, *copia); !e.ok()) aviso = avisoExtra(e.message());
  }
  {
    // Looked up before smu is taken, to keep the lookup outside the session lock.
    const int64_t uid = uidDe(a, d.Usuario);
    std::lock_guard g(a.smu);
    entrar(a, g, w, r, d.Usuario, uid);
  }
  redirAviso(w, r, "/asistente",
             "¡Listo, " + mostrado +
                 "! Tu cuenta ya está creada. La próxima vez entrás con el usuario \"" + d.Usuario +
                 "\" y tu clave.",
             aviso);
}

void registrarRutasPrimerAdmin(App& a, Router& r) {
  r.publica("GET", "/setup", [&a](Respuesta& w, Pedido& p) { setupGet(a, w, p); });
  r.publica("POST", "/setup", [&a](Respuesta& w, Pedido& p) { setupPost(a, w, p); });
}

}  // namespace tarvelo
