/*
 * Opens, looks up and closes login sessions, and works out the peer's address. entrar stores a new
 * token in a.sess and sets it as a cookie; userFrom later turns that cookie back into a user, or
 * drops the session and leaves a notice that tomarEchado hands out once. The tables are touched
 * only under a.smu, which entrar and sesionesDe expect to be held already.
 */
#include "web/sesiones.h"

#include <Poco/Net/IPAddress.h>

#include "platform/random.h"
#include "store/candado.h"
#include "store/users.h"

namespace tarvelo {

namespace {
const char* kMsgInactivo =
    "Tu usuario está desactivado. Si necesitás entrar, pedile a un administrador que lo vuelva a "
    "activar.";
const char* kMsgNoExiste =
    "Tu usuario ya no existe. Si necesitás entrar, pedile a un administrador que te cree uno.";
}  // namespace

std::string token() {
  static const char* hex = "0123456789abcdef";
  std::string b = platform::randomBytes(24);
  std::string out;
  out.reserve(48);
  for (unsigned char c : b) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::optional<User> userFrom(App& a, const Pedido& r) {
  auto tok = r.cookie(kCookieSesion);
  if (!tok) return std::nullopt;
  SessInfo si;
  {
    std::lock_guard g(a.smu);
    auto now = platform::now();
    auto it = a.sess.find(*tok);
    if (it != a.sess.end() && now > it->second.exp) {
      a.sess.erase(it);
      it = a.sess.end();
    }
    if (it == a.sess.end()) return std::nullopt;
    it->second.seen = now;
    // Copied out because another thread may erase the entry once smu is released.
    si = it->second;
  }
  std::optional<User> copia;
  bool inactivo = false;
  {
    LecturaGuard g(a.s.mu);
    const User* u = findUser(a.s, si.user);
    // The ID tells the user from a later one created under the same name, who must not inherit the
    // session.
    if (u && u->ID == si.uid) {
      if (u->Activo)
        copia = *u;
      else
        inactivo = true;
    }
  }
  if (copia) return copia;
  std::lock_guard g(a.smu);
  a.sess.erase(*tok);
  a.echados[*tok] =
      Echado{inactivo ? kMsgInactivo : kMsgNoExiste, platform::now() + kDuracionSesion};
  return std::nullopt;
}

int64_t uidDe(App& a, std::string_view usuario) {
  LecturaGuard g(a.s.mu);
  const User* u = findUser(a.s, usuario);
  return u ? u->ID : 0;
}

void entrar(App& a, SesionesBloqueadas, Respuesta& w, const Pedido& r, std::string_view usuario,
            int64_t uid) {
  std::string tok = token();
  auto now = platform::now();
  a.sess[tok] = SessInfo{std::string(usuario), uid, now + kDuracionSesion, now, ipDe(r)};
  w.add("Set-Cookie", cookieSesion(tok));
}

std::vector<std::string> sesionesDe(App& a, SesionesBloqueadas, std::string_view usuario) {
  std::vector<std::string> out;
  auto now = platform::now();
  // Expired entries can still be in the map, since they go only when userFrom or cerrarSesiones
  // meets them; hence the date test.
  for (const auto& [tok, s] : a.sess)
    if (mismoUsuario(s.user, usuario) && s.exp > now) out.push_back(tok);
  return out;
}

int cerrarSesiones(App& a, std::string_view usuario, std::string_view guardar) {
  std::lock_guard g(a.smu);
  int n = 0;
  for (auto it = a.sess.begin(); it != a.sess.end();) {
    if (mismoUsuario(it->second.user, usuario) && it->first != guardar) {
      it = a.sess.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}

std::optional<std::string> tomarEchado(App& a, std::string_view tok) {
  std::lock_guard g(a.smu);
  auto it = a.echados.find(std::string(tok));
  if (it == a.echados.end()) return std::nullopt;
  Echado e = it->second;
  // Removed before the expiry test, so a stale notice goes as well and none is shown twice.
  a.echados.erase(it);
  if (e.exp <= platform::now()) return std::nullopt;
  return e.msg;
}

std::string ipDe(const Pedido& r) {
  const std::string& s = r.remoto;
  // The last colon parts off the port: "[::1]:5000" gives "::1". A bare "::1" leaves ":" as host
  // and ends as "", since its port cannot be told from the address.
  auto c = s.rfind(':');
  if (c == std::string::npos) return {};
  std::string host = s.substr(0, c);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  else if (host.find(':') != std::string::npos)
    return {};
  return host;
}

bool esLocal(const Pedido& r) {
  Poco::Net::IPAddress ip;
  if (!Poco::Net::IPAddress::tryParse(ipDe(r), ip)) return false;
  if (ip.isLoopback()) return true;
  // An IPv4 loopback written in IPv6 form (::ffff:127.0.0.1).
  if (ip.family() == Poco::Net::IPAddress::IPv6 && ip.isIPv4Mapped()) {
    auto s = ip.toString();
    return s.find("::ffff:127.") == 0;
  }
  return false;
}

std::string cookieSesion(std::string_view tok) {
  // 43200 seconds are the 12 hours of kDuracionSesion; change both together, or browser and server
  // disagree on when the session ends.
  return std::string(kCookieSesion) + "=" + std::string(tok) +
         "; Path=/; Max-Age=43200; HttpOnly; SameSite=Lax";
}

std::string cookieBorrada() {
  // Name and Path must match those in cookieSesion, else the browser keeps the old cookie.
  return std::string(kCookieSesion) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax";
}

}  // namespace tarvelo
