/*
 * Builds the user administration page and applies the changes sent from it. The actions that alter
 * stored data take the store's write guard, make an undo copy first, then change and log, and save
 * last with that copy in hand. Live sessions, failed sign-ins and closing notices sit apart in
 * tables of App guarded by smu, so an action that needs both sides works in separate locked steps
 * and carries copied strings between them. Each action ends in volver, which hands its success or
 * error text to redir for /usuarios.
 */
#include "web/usuarios.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "store/cambios.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/router.h"
#include "web/sesiones.h"

namespace tarvelo {

namespace {

// The limit is inclusive: a session idle for exactly 30 minutes is still listed as connected.
constexpr auto kConectadoHasta = std::chrono::minutes(30);
// The page measures this from the last failure, not the first: with the fifth failure at 10:00,
// the user shows as blocked until 10:05.
constexpr auto kBloqueo = std::chrono::minutes(5);
constexpr int kFallosBloqueo = 5;
constexpr auto kVidaAviso = std::chrono::hours(12);
constexpr const char* kTabla = "Usuarios";

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For example
// "ñ" is the bytes C3 B1: C3 counts, B1 does not, so the result is 1 and not 2.
size_t contarLetras(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool esRolValido(std::string_view k) { return findRole(k) != nullptr; }

// The active administrators of the document.
int adminsActivos(const Data& d) {
  int n = 0;
  for (const auto& u : d.Users)
    if (u.Rol == rol::admin && u.Activo) ++n;
  return n;
}

// The role table as this page shows it: quotes named where a role handles them.
std::vector<RoleDef> rolesDeLaPagina() {
  // The text is added to a local copy, so the shared role table keeps its own descriptions.
  std::vector<RoleDef> out = roles();
  for (auto& r : out) {
    if (r.Key == rol::vendedor || r.Key == rol::cajero)
      r.Desc += " Arma presupuestos y los pasa a venta.";
    else if (r.Key == rol::consulta || r.Key == rol::contador)
      r.Desc += " Ve los presupuestos.";
  }
  return out;
}

void volver(Respuesta& w, const Pedido& r, std::string_view ok, std::string_view err) {
  redir(w, r, "/usuarios", ok, err);
}

}  // namespace

// Any role other than admin, even an unknown key, gets the minimum of 4, so callers that take the
// role from a form check it first. "ñandú" counts as 5: enough for a vendedor, refused for an
// admin.
Status claveValida(std::string_view clave, std::string_view rolKey) {
  bool admin = rolKey == rol::admin;
  size_t min = admin ? 6 : 4;
  if (contarLetras(recorta(clave)) >= min) return Status::Ok();
  return Status::Invalid(fmt::format(
      "La clave tiene que tener al menos {} letras o números{}, sin contar los espacios.", min,
      admin ? " (es un administrador)" : ""));
}

// Whole minutes decide the wording: 59 seconds gives 0 and reads as in use now, as does a negative
// span. 125 minutes gives 125 / 60 = 2 and 125 % 60 = 5, so "2 h 5 min".
std::string haceCuanto(std::chrono::nanoseconds span) {
  auto m = std::chrono::duration_cast<std::chrono::minutes>(span).count();
  if (m <= 0) return "lo está usando ahora";
  if (m == 1) return "sin usarlo hace 1 minuto";
  if (m < 60) return fmt::format("sin usarlo hace {} minutos", m);
  return fmt::format("sin usarlo hace {} h {} min", m / 60, m % 60);
}

std::string nombreVisible(const User& u) { return blanco(u.Nombre) ? u.Usuario : u.Nombre; }

std::vector<Conectado> listaConectados(App& a, SesionesBloqueadas, platform::TimePoint now) {
  // Keyed by the lower-case name, so a user signed in from several browsers, or with different
  // capitals, comes out once.
  std::map<std::string, platform::TimePoint> ultimo;
  for (const auto& [tok, s] : a.sess) {
    if (now > s.exp || now - s.seen > kConectadoHasta) continue;
    std::string k = minusculas(s.user);
    auto it = ultimo.find(k);
    // Sessions come in no useful order, so the latest activity is kept by comparing: sessions seen
    // 20 and 3 minutes ago give 3.
    if (it == ultimo.end() || it->second < s.seen) ultimo[k] = s.seen;
  }
  std::vector<Conectado> out;
  {
    LecturaGuard g(a.s.mu);
    for (const auto& [k, seen] : ultimo) {
      // Starts with the folded session name in both fields, so a session whose user is no longer
      // in the store still gets a row; the stored spelling replaces it when there is one.
      Conectado c{k, k, haceCuanto(now - seen)};
      if (const User* u = findUser(a.s, k)) {
        c.Usuario = u->Usuario;
        if (!blanco(u->Nombre)) c.Nombre = u->Nombre;
      }
      out.push_back(std::move(c));
    }
  }
  // Being stable, the sort leaves people with equal names in the map's order, by folded user name,
  // so the list does not shuffle between page loads.
  std::stable_sort(out.begin(), out.end(), [](const Conectado& x, const Conectado& y) {
    return antes(x.Nombre, y.Nombre);
  });
  return out;
}

// Moves each session from a.sess to a.echados under the same token, which is how the notice can be
// matched to the browser that held it. All sessions closed by one call share one expiry, and 0
// means nobody was connected under that name.
int desconectar(App& a, SesionesBloqueadas sb, std::string_view usuario, std::string_view aviso) {
  auto exp = platform::now() + kVidaAviso;
  int n = 0;
  for (const auto& tok : sesionesDe(a, sb, usuario)) {
    a.sess.erase(tok);
    a.echados[tok] = Echado{std::string(aviso), exp};
    ++n;
  }
  return n;
}

// ---- undo of a failed save ---------------------------------------------------

Deshacer deshacerUsuarios(const Data& d) {
  // Call it under the write guard and before the first change or log entry, because whatever is
  // already altered by then becomes part of the state that gets restored.
  Deshacer undo(d, d.Config);
  undo.usuarios(d);
  return undo;
}

// ---- the page ----------------------------------------------------------------

void usuariosGet(App& a, Respuesta& w, Pedido& r, const User& yo) {
  // Gathers everything into local copies first, in two separate locked steps, and only then fills
  // the view, so no lock taken here is held while the page is built and rendered.
  std::vector<RoleDef> rs = rolesDeLaPagina();
  std::vector<User> users;
  {
    LecturaGuard g(a.s.mu);
    users = a.s.D.Users;
  }
  std::map<std::string, std::string> conectado;
  std::map<std::string, int> bloqueado;
  {
    std::lock_guard g(a.smu);
    auto now = platform::now();
    // The names come back in their stored spelling, so they are folded again to match the lookup
    // by k further down.
    for (const auto& c : listaConectados(a, g, now)) conectado[minusculas(c.Usuario)] = c.Hace;
    for (const auto& [k, f] : a.fails) {
      // Below five failures there is no block, and at exactly five minutes after the last one it
      // has already ended.
      if (f.n < kFallosBloqueo || now - f.last >= kBloqueo) continue;
      double resto =
          std::chrono::duration<double, std::ratio<60>>(kBloqueo - (now - f.last)).count();
      // Rounding up keeps the last stretch from showing as 0: 90 seconds after the last failure
      // 3.5 minutes remain and the page says 4, and with 10 seconds left it says 1.
      bloqueado[k] = static_cast<int>(std::ceil(resto));
    }
  }

  Vista v;
  v.set("Me", yo.Usuario);
  for (const auto& r : rs) v.fila("Roles").set("Name", r.Name).set("Desc", r.Desc);
  // The three common roles are offered first, with vendedor preselected for a new user; the loop
  // after this one puts the remaining roles in a separate group.
  for (std::string_view k : {rol::admin, rol::vendedor, rol::cajero})
    if (const RoleDef* d = findRole(k))
      v.fila("Principales").set("Key", d->Key).set("Name", d->Name).si("Sel", k == rol::vendedor);
  for (const auto& r : rs)
    if (r.Key != rol::admin && r.Key != rol::vendedor && r.Key != rol::cajero)
      v.fila("Otros").set("Key", r.Key).set("Name", r.Name);

  for (const auto& u : users) {
    // The reference stays good while more rows are added, since a section holds pointers to its
    // rows and not the rows themselves.
    Vista& f = v.fila("Users");
    std::string k = minusculas(u.Usuario);
    // On the administrator's own row the page offers neither closing the session nor the actions
    // under "Otro"; the handlers check the same case again, as a form can be sent without the
    // page.
    bool yoMismo = mismoUsuario(u.Usuario, yo.Usuario);
    f.set("Usuario", u.Usuario).set("Nombre", u.Nombre).set("Disp", nombreVisible(u));
    for (const auto& r : rs)
      f.fila("Opc").set("Key", r.Key).set("Name", r.Name).si("Sel", r.Key == u.Rol);
    f.si("Activo", u.Activo).si("Inactivo", !u.Activo);
    auto b = bloqueado.find(k);
    if (b != bloqueado.end()) {
      f.fila("Bloqueado").setInt("Min", b->second);
      f.si("Desbloquear");
    }
    auto c = conectado.find(k);
    if (c != conectado.end()) {
      f.fila("Conectado").set("Hace", c->second);
      f.si("CerrarSesion", !yoMismo);
    } else {
      f.si("Desconectado");
    }
    if (!yoMismo) f.fila("Otro").set("Toggle", u.Activo ? "Desactivar" : "Activar");
  }
  render(a, w, r, &yo, {.tpl = "usuarios", .title = "Usuarios", .active = "usuarios"}, v);
}

// ---- the actions -------------------------------------------------------------

void userAdd(App& a, Respuesta& w, Pedido& r, const User& yo) {
  const Campos& f = r.form();
  std::string usuario = std::string(recorta(f.get("usuario")));
  std::string nombre = std::string(recorta(f.get("nombre")));
  std::string rolKey = f.get("rol");
  std::string clave = f.get("clave");
  // The role is checked before the password because the minimum length depends on it.
  if (usuario.empty() || !esRolValido(rolKey))
    return volver(w, r, "", "Completá usuario, rol y clave.");
  if (usuario.find_first_of(" \t") != std::string::npos)
    return volver(w, r, "", "El usuario va sin espacios (por ejemplo, \"juan\" o \"juan.perez\").");
  if (Status no = claveValida(clave, rolKey); !no.ok()) return volver(w, r, "", no.message());

  std::string disp = nombre.empty() ? usuario : nombre;
  // The slow hash is made before the lock; it touches no shared data.
  User nuevo = newUser(usuario, disp, rolKey, clave);
  std::string err;
  {
    EscrituraGuard g(a.s.mu);
    // Looked up under the same write guard that adds the user, so two simultaneous requests for
    // one name cannot both find it free.
    if (findUser(a.s, usuario)) {
      err = "Ese usuario ya existe.";
    } else {
      Deshacer copia = deshacerUsuarios(a.s.D);
      int64_t id = 0;
      // The new ID is one above the highest in use: with 1, 2 and 5 it is 6, and with no users it
      // is 1.
      for (const auto& u : a.s.D.Users) id = std::max(id, u.ID);
      nuevo.ID = id + 1;
      a.s.D.Users.push_back(nuevo);
      logCambio(a.s, yo, kTabla, usuario, "Alta", "", disp + " · " + roleName(rolKey));
      // An empty message means the save went through; anything else is shown to the administrator
      // in place of the success text.
      err = escribirCambio(a.s, copia).message();
    }
  }
  if (!err.empty()) return volver(w, r, "", err);
  volver(w, r, "Usuario creado.", "");
}

// One form serves four operations, chosen by op. Each branch either sets err and touches nothing,
// or changes the user, logs it and sets cambio, which triggers the single save at the end. A
// non-empty aviso is also the signal to close that user's sessions afterwards.
void userUpd(App& a, Respuesta& w, Pedido& r, const User& yo) {
  const Campos& f = r.form();
  std::string usuario = f.get("usuario");
  std::string op = f.get("op");
  std::string ok, err, aviso, objetivo;
  {
    EscrituraGuard g(a.s.mu);
    Data& d = a.s.D;
    User* t = findUser(a.s, usuario);
    if (!t) {
      err = "Usuario inexistente.";
    } else {
      Deshacer copia = deshacerUsuarios(d);
      // Name and display text are copied now because t points into d.Users, and they are still
      // needed after a deletion or after the guard is gone.
      objetivo = t->Usuario;
      std::string disp = nombreVisible(*t);
      // Worked out before any change. With one active and one deactivated administrator, the
      // active one is protected, while the deactivated one can still be deleted or given another
      // role.
      bool ultimoAdmin = t->Rol == rol::admin && t->Activo && adminsActivos(d) <= 1;
      bool yoMismo = mismoUsuario(t->Usuario, yo.Usuario);
      bool cambio = false;
      if (op == "rol") {
        std::string nuevo = f.get("rol");
        if (!esRolValido(nuevo)) {
          err = "Rol no válido.";
        } else if (ultimoAdmin && nuevo != rol::admin) {
          // Choosing the role the user already has falls through every branch: nothing is logged
          // or saved, and the page returns without a text.
          err = "Tiene que quedar al menos un administrador.";
        } else if (nuevo != t->Rol) {
          // Logged before the assignment, since the entry needs the old role.
          logCambio(a.s, yo, kTabla, t->Usuario, "Rol", roleName(t->Rol), roleName(nuevo));
          t->Rol = nuevo;
          if (nuevo != rol::admin) t->ClaveCorta = false;
          ok = disp + " ahora es " + roleName(nuevo) + ".";
          cambio = true;
        }
      } else if (op == "clave") {
        std::string clave = f.get("clave");
        // Checked against the stored role of the user being changed, not that of the administrator
        // doing it.
        if (Status no = claveValida(clave, t->Rol); !no.ok()) {
          err = no.message();
        } else {
          setPw(*t, clave);
          logCambio(a.s, yo, kTabla, t->Usuario, "Clave", "", "cambiada");
          ok = "Clave de " + disp + " cambiada.";
          // Changing one's own password leaves aviso empty, so the administrator is not thrown out
          // by this action.
          if (!yoMismo) {
            ok += " Si estaba conectado, tiene que entrar de nuevo con la clave nueva.";
            aviso = "Te cambiaron la clave: entrá de nuevo con la clave nueva.";
          }
          cambio = true;
        }
      } else if (op == "borrar") {
        if (ultimoAdmin || yoMismo) {
          err = "No podés borrar a este usuario.";
        } else {
          // The entry is written while t still points at the user; the erase that follows shifts
          // the vector and makes the pointer unusable, hence the reset to null.
          logCambio(a.s, yo, kTabla, t->Usuario, "Baja", t->Nombre + " · " + roleName(t->Rol),
                    "borrado");
          d.Users.erase(d.Users.begin() + (t - d.Users.data()));
          t = nullptr;
          ok = disp + " fue borrado: si estaba conectado, se le cerró la sesión.";
          aviso =
              "Tu usuario ya no existe. Si necesitás entrar, pedile a un administrador que te "
              "cree uno.";
          cambio = true;
        }
      } else if (op == "toggle") {
        if (ultimoAdmin || yoMismo) {
          err = "No podés desactivar a este usuario.";
        } else if (t->Activo) {
          t->Activo = false;
          logCambio(a.s, yo, kTabla, t->Usuario, "Estado", "Activo", "Desactivado");
          ok = disp + " quedó desactivado: si estaba conectado, se le cerró la sesión.";
          aviso =
              "Tu usuario está desactivado. Si necesitás entrar, pedile a un administrador que "
              "lo vuelva a activar.";
          cambio = true;
        } else {
          // Activating leaves aviso empty: there is no session to close.
          t->Activo = true;
          logCambio(a.s, yo, kTabla, t->Usuario, "Estado", "Desactivado", "Activo");
          ok = disp + " puede volver a entrar.";
          cambio = true;
        }
      } else {
        err = "No se entendió qué cambiar.";
      }
      if (cambio) {
        err = escribirCambio(a.s, copia).message();
        // After a failed save the success text must not show, and clearing aviso keeps the
        // sessions open, since the change they would be closed for did not stand.
        if (!err.empty()) {
          ok.clear();
          aviso.clear();
        }
      }
    }
  }
  // Sessions are closed only once the store's write lock is released.
  if (!aviso.empty()) {
    std::lock_guard g(a.smu);
    desconectar(a, g, objetivo, aviso);
  }
  volver(w, r, ok, err);
}

void usuarioDesconectar(App& a, Respuesta& w, Pedido& r, const User& yo) {
  const Campos& f = r.form();
  if (yo.Rol != rol::admin)
    return volver(w, r, "", "Solo un administrador puede cerrar la sesión de otra persona.");
  // The name is not required to exist in the store, so sessions left under a name without a user
  // can be closed as well; the message then shows the name as it was sent.
  std::string nombre = std::string(recorta(f.get("usuario")));
  if (mismoUsuario(nombre, yo.Usuario))
    return volver(w, r, "", "Para cerrar tu propia sesión tocá \"Salir\", arriba a la derecha.");
  std::string mostrado = nombre;
  {
    LecturaGuard g(a.s.mu);
    if (const User* u = findUser(a.s, nombre); u && !blanco(u->Nombre)) mostrado = u->Nombre;
  }
  int n;
  {
    std::lock_guard g(a.smu);
    n = desconectar(a, g, nombre,
                    "Te cerró la sesión " + nombreVisible(yo) +
                        " desde Usuarios. Si necesitás seguir, volvé a ingresar.");
  }
  // The session may have ended between loading the page and pressing the button, so finding none
  // is reported instead of claimed as a success.
  if (n == 0) return volver(w, r, "", "Esa persona ya no estaba conectada.");
  volver(w, r, "Listo: se cerró la sesión de " + mostrado + ".", "");
}

// Works in three locked steps: read the user, take the failure entry out of a.fails, then log and
// save. The entry is kept in habia so that it can be put back if the save fails.
void usuarioDesbloquear(App& a, Respuesta& w, Pedido& r, const User& yo) {
  const Campos& f = r.form();
  if (yo.Rol != rol::admin)
    return volver(w, r, "", "Solo un administrador puede desbloquear a otra persona.");
  std::string usuario, disp;
  {
    LecturaGuard g(a.s.mu);
    const User* u = findUser(a.s, std::string(recorta(f.get("usuario"))));
    if (!u) return volver(w, r, "", "Usuario inexistente.");
    usuario = u->Usuario;
    disp = nombreVisible(*u);
  }
  // Entries in a.fails are looked up by the lower-case name, the same key the page uses to show
  // the block.
  std::string k = minusculas(usuario);
  std::optional<FailInfo> habia;
  {
    std::lock_guard g(a.smu);
    auto it = a.fails.find(k);
    if (it != a.fails.end()) {
      habia = it->second;
      a.fails.erase(it);
    }
  }
  if (!habia) return volver(w, r, disp + " no estaba bloqueado.", "");
  std::string err;
  {
    EscrituraGuard g(a.s.mu);
    Deshacer copia = deshacerUsuarios(a.s.D);
    logCambio(a.s, yo, kTabla, usuario, "Bloqueo por claves equivocadas", "bloqueado",
              "desbloqueado");
    err = escribirCambio(a.s, copia).message();
  }
  if (!err.empty()) {
    // Nothing was recorded: the block stays as it was, unless a new attempt came meanwhile.
    std::lock_guard g(a.smu);
    // try_emplace does nothing when the key exists, so failures counted since the removal are not
    // overwritten by the older entry.
    a.fails.try_emplace(k, *habia);
    return volver(w, r, "", err);
  }
  volver(w, r, "Listo: " + disp + " ya puede volver a entrar con su clave.", "");
}

void registrarRutasUsuarios(App& a, Router& r) {
  // The page itself is the only GET; whatever changes something is a POST, so loading or reloading
  // the list has no effect on users or sessions.
  r.manejar("GET", "/usuarios", conApp(a, usuariosGet));
  r.manejar("POST", "/usuarios/add", conApp(a, userAdd));
  r.manejar("POST", "/usuarios/upd", conApp(a, userUpd));
  r.manejar("POST", "/usuarios/desconectar", conApp(a, usuarioDesconectar));
  r.manejar("POST", "/usuarios/desbloquear", conApp(a, usuarioDesbloquear));
}

}  // namespace tarvelo
