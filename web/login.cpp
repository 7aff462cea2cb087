/*
 * Logs users in and out, limits repeated wrong passwords, and asks before a login replaces a
 * session that is already open. loginPost copies the user under the store's lock, counts the
 * attempt, hashes with no store lock held, and checks the user again before it opens a session. If
 * the user already has one, it stores a pending login under a fresh token, and the confirmation
 * form posts that token back to the same route, where confirmar finishes the job. Sessions,
 * failure counts and pending logins share the lock a.smu, taken apart from the store's lock
 * a.s.mu.
 */
#include "web/login.h"

#include <Poco/Net/IPAddress.h>
#include <fmt/format.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/users.h"
#include "web/login_turnos.h"
#include "web/sesiones.h"

namespace tarvelo {

namespace {

const char* kMsgInactivo =
    "Tu usuario está desactivado. Si necesitás entrar, pedile a un administrador que lo vuelva a "
    "activar.";

// In milliseconds; atomic because request threads read it while fijarEsperaClaveMala may set it.
std::atomic<int64_t> esperaMala{700};

bool parsearIP(std::string_view s, Poco::Net::IPAddress& ip) {
  return !s.empty() && Poco::Net::IPAddress::tryParse(std::string(s), ip);
}

bool esLoopback(const Poco::Net::IPAddress& ip) {
  if (ip.isLoopback()) return true;
  return ip.family() == Poco::Net::IPAddress::IPv6 && ip.isIPv4Mapped() &&
         ip.toString().starts_with("::ffff:127.");
}

}  // namespace

void fijarEsperaClaveMala(std::chrono::milliseconds ms) { esperaMala = ms.count(); }

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so "ñandú" takes 7
// bytes but counts 5.
size_t largoUnicode(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The cast drops the seconds: 59 s still reads "usada recién", and 125 minutes read "2 h 5 min".
std::string haceTexto(std::chrono::seconds desde) {
  auto m = std::chrono::duration_cast<std::chrono::minutes>(desde).count();
  if (m <= 0) return "usada recién";
  if (m == 1) return "usada hace 1 minuto";
  if (m < 60) return fmt::format("usada hace {} minutos", m);
  return fmt::format("usada hace {} h {} min", m / 60, m % 60);
}

// Rounds up so that nobody is told to return too early: 61 seconds left read as 2 minutes. The
// floor of 1 covers a block that is just ending.
std::string textoBloqueo(std::chrono::nanoseconds desdeUltimo) {
  double resto = std::chrono::duration<double, std::ratio<60>>(kBloqueoLogin - desdeUltimo).count();
  int min = static_cast<int>(std::ceil(resto));
  if (min < 1) min = 1;
  return fmt::format(
      "Ese usuario quedó bloqueado por {} claves equivocadas seguidas. Probá de nuevo en {} "
      "minutos.",
      kIntentosLogin, min);
}

// The unnamed parameter takes the caller's hold on the session lock. ult points into a.sess, so
// that lock must last until the return; the result holds only copies.
ConflictoData conflicto(App& a, SesionesBloqueadas, std::string_view usuario, std::string_view tok,
                        std::string_view ipCliente) {
  ConflictoData d;
  d.Tok = std::string(tok);
  const SessInfo* ult = nullptr;
  for (const auto& [t, s] : a.sess)
    if (mismoUsuario(s.user, usuario) && (!ult || s.seen > ult->seen)) ult = &s;
  d.Donde = "otra computadora";
  if (!ult) return d;
  Poco::Net::IPAddress suya, mia;
  if (parsearIP(ult->ip, suya)) {
    // Equal addresses are tested first, so a browser on the server machine itself reads "esta
    // computadora". An unreadable address of the old session keeps the plain "otra computadora".
    if (parsearIP(ipCliente, mia) && mia == suya)
      d.Donde = "esta computadora";
    else if (esLoopback(suya))
      d.Donde = "la computadora donde está instalado el sistema";
    else
      d.Donde = "otra computadora (" + ult->ip + ")";
  }
  d.Hace = haceTexto(std::chrono::duration_cast<std::chrono::seconds>(platform::now() - ult->seen));
  return d;
}

void loginGet(App& a, Respuesta& w, Pedido& r) {
  bool hay;
  {
    LecturaGuard g(a.s.mu);
    hay = !a.s.D.Users.empty();
  }
  if (!hay) {
    w.redirigir(303, "/setup");
    return;
  }
  Vista v;
  render(a, w, r, nullptr, {.tpl = "login", .title = "Ingresar"}, v);
}

namespace {

void confirmar(App& a, Respuesta& w, Pedido& r, const std::string& tok) {
  std::optional<PendingLogin> p;
  {
    std::lock_guard g(a.smu);
    auto it = a.pending.find(tok);
    if (it != a.pending.end()) {
      // The entry is used up before its expiry and "forzar" are looked at, so declining also ends
      // it, and of two posts with one token only the first finds it.
      p = it->second;
      a.pending.erase(it);
    }
  }
  if (!p || p->exp < platform::now()) {
    redir(w, r, "/login", "", "Esa confirmación venció. Ingresá de nuevo.");
    return;
  }
  if (r.form().get("forzar") != "1") {
    w.redirigir(303, "/login");
    return;
  }
  // The confirmation was taken above, so it serves once even across the gap.
  const int64_t uid = uidDe(a, p->user);
  {
    std::lock_guard g(a.smu);
    // Closing the old sessions and opening the new one under one lock keeps another login from
    // slipping in between.
    for (const auto& t : sesionesDe(a, g, p->user)) a.sess.erase(t);
    entrar(a, g, w, r, p->user, uid);
  }
  w.redirigir(303, "/");
}

}  // namespace

void loginPost(App& a, Respuesta& w, Pedido& r) {
  const Campos& f = r.form();
  // This form carries no password: the token exists only because an earlier post passed the check.
  if (std::string pend = f.get("pendiente"); !pend.empty()) {
    confirmar(a, w, r, pend);
    return;
  }
  std::string nombre(recorta(f.get("usuario")));
  std::string clave = f.get("clave");

  // The throttle key and whether a local administrator is trying.
  std::string clave_lim = minusculas(nombre);
  bool adminLocal = false;
  std::optional<User> copia;
  {
    LecturaGuard g(a.s.mu);
    if (const User* u = findUser(a.s, nombre)) {
      // The stored name becomes the key, so different spellings that find the same user share one
      // count. Unknown names are counted under the typed text.
      clave_lim = minusculas(u->Usuario);
      adminLocal = u->Rol == rol::admin && u->Activo && esLocal(r);
      copia = *u;
    }
  }
  // Count the attempt before the password is looked at.
  {
    std::unique_lock g(a.smu);
    auto now = platform::now();
    // Dropping entries older than the block lets a blocked name start again from 0 and keeps the
    // map from growing without end.
    for (auto it = a.fails.begin(); it != a.fails.end();)
      it = now - it->second.last > kBloqueoLogin ? a.fails.erase(it) : std::next(it);
    FailInfo fi;
    if (auto it = a.fails.find(clave_lim); it != a.fails.end()) fi = it->second;
    // A refused attempt leaves fi.last alone, so trying again during the block does not prolong
    // it. A local active administrator passes, but is still counted.
    if (fi.n >= kIntentosLogin && !adminLocal) {
      g.unlock();
      redir(w, r, "/login", "", textoBloqueo(now - fi.last));
      return;
    }
    // Counting before the slow hash means parallel attempts see each other's count and cannot all
    // pass on the same old one. Only a successful login clears it.
    a.fails[clave_lim] = FailInfo{fi.n + 1, now};
  }
  // The hash is computed on the copy, with no store lock held. A user
  // changed or removed meanwhile is found again before the session opens.
  bool bien = false, inactivaBien = false, corta = false;
  std::string login;
  bool claveBien = false;
  {
    TurnoHash turno(ipDe(r));
    if (!copia) {
      // An unknown name costs the same hash, so the answer's timing does not tell names apart.
      static const User nadie = newUser("", "", "", "-");
      (void)check(nadie, clave);
    } else {
      claveBien = check(*copia, clave);
    }
  }
  if (claveBien) {
    if (copia->Activo) {
      bien = true;
      login = copia->Usuario;
      corta = copia->Rol == rol::admin && largoUnicode(clave) < 6;
    } else {
      // The deactivated notice needs the right password; with a wrong one the user gets the
      // general message.
      inactivaBien = true;
    }
  }
  if (bien) {
    LecturaGuard g(a.s.mu);
    const User* u = findUser(a.s, login);
    // Salt and hash catch a password changed during the hashing, and the ID catches a user deleted
    // and created again under the same name.
    if (!u || u->ID != copia->ID || !u->Activo || u->Salt != copia->Salt || u->Hash != copia->Hash)
      bien = false;
  }
  if (inactivaBien) {
    redir(w, r, "/login", "", kMsgInactivo);
    return;
  }
  if (!bien) {
    // The pause is the server's to keep: no thread waits it out.
    w.demorar(std::chrono::milliseconds(esperaMala.load()));
    redir(w, r, "/login", "", "Usuario o clave incorrectos.");
    return;
  }
  // The short password of an administrator is marked (a failed save is not reported).
  if (corta) {
    EscrituraGuard g(a.s.mu);
    // Looked up anew because a pointer from an earlier lock may no longer be valid. The flag test
    // spares a save on every later login.
    if (User* u = findUser(a.s, login); u && !u->ClaveCorta) {
      Deshacer undo(a.s.D, a.s.D.Config);
      undo.usuarios(a.s.D);
      u->ClaveCorta = true;
      (void)escribirCambio(a.s, undo);
    }
  }
  // One step for other requests: clear the count, test for other
  // sessions, open this one or store the confirmation.
  const int64_t uid = uidDe(a, login);
  std::unique_lock g(a.smu);
  a.fails.erase(clave_lim);
  if (!sesionesDe(a, g, login).empty()) {
    auto now = platform::now();
    // Confirmations nobody answered are cleared here, when a new one is about to be stored.
    for (auto it = a.pending.begin(); it != a.pending.end();)
      it = it->second.exp < now ? a.pending.erase(it) : std::next(it);
    std::string tok = token();
    a.pending[tok] = PendingLogin{login, now + kVencePendiente};
    ConflictoData d = conflicto(a, g, login, tok, ipDe(r));
    g.unlock();
    Vista v;
    v.set("Tok", d.Tok).set("Donde", d.Donde).set("Hace", d.Hace);
    v.si("ConHace", !d.Hace.empty());
    render(a, w, r, nullptr, {.tpl = "loginconflicto", .title = "Ingresar"}, v);
    return;
  }
  // Must come before redirigir, which sends the headers: nothing entrar sets on w could go out
  // after that.
  entrar(a, g, w, r, login, uid);
  g.unlock();
  w.redirigir(303, corta ? "/perfil" : "/");
}

// The cookie is cleared even when no session matches, and is added before redirigir sends the
// headers.
void logout(App& a, Respuesta& w, Pedido& r) {
  if (auto c = r.cookie(kCookieSesion)) {
    std::lock_guard g(a.smu);
    a.sess.erase(*c);
  }
  w.add("Set-Cookie", cookieBorrada());
  w.redirigir(303, "/login");
}

void registrarRutasEntrada(App& a, Router& r) {
  r.publica("GET", "/login", [&a](Respuesta& w, Pedido& p) { loginGet(a, w, p); });
  r.publica("POST", "/login", [&a](Respuesta& w, Pedido& p) { loginPost(a, w, p); });
  r.publica("POST", "/logout", [&a](Respuesta& w, Pedido& p) { logout(a, w, p); });
}

}  // namespace tarvelo
