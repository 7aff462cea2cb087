/*
 * Decides which handler answers a request and what must hold before it runs. The constructor fills
 * the table from the two route lists with handlers that show the not-found page; real ones are
 * bound later over those rows. For each request servir sets the common headers, tests host, path
 * and declared body size, and picks the most specific route. A guarded route then runs through
 * guard, a public one after its own origin and body tests. The redirect, path and host helpers
 * follow below.
 */
#include "web/router.h"

#include <Poco/Net/NetworkInterface.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>

#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/limites.h"
#include "store/permisos.h"
#include "store/users.h"
#include "web/errores.h"
#include "web/sesiones.h"

namespace tarvelo {

namespace {

struct Seg {
  bool comodin = false;
  std::string texto;  // literal text, or the wildcard's name
};

// Both "" and "/" give no parts, which is how the root address meets the empty segment list of
// "/{$}".
std::vector<std::string> partir(std::string_view ruta) {
  std::vector<std::string> out;
  if (ruta.empty() || ruta == "/") return out;
  if (ruta.front() == '/') ruta.remove_prefix(1);
  for (std::string_view s : separar(ruta, '/')) out.emplace_back(s);
  return out;
}

}  // namespace

// One row of the table. guardada tells servir whether to call h, through guard, or p; guardada()
// and publica() clear the other one when they rebind a row.
struct Router::Ruta {
  // An empty metodo accepts every method.
  std::string metodo, patron;
  bool todo = false;  // the catch-all "/"
  std::vector<Seg> segs;
  bool guardada = false;
  std::string pagina;
  Descarga descarga = Descarga::no;
  Guardado h;
  LimiteCuerpo limite;
  Publico p;
  bool ligada = false;  // a handler was bound; else the not-found placeholder answers

  bool coincide(const Pedido& r, const std::vector<std::string>& partes,
                std::map<std::string, std::string, std::less<>>* params) const {
    // A GET row also takes HEAD requests, so a page needs no second row.
    if (!metodo.empty() && metodo != r.metodo && !(metodo == "GET" && r.metodo == "HEAD"))
      return false;
    if (todo) return true;
    if (partes.size() != segs.size()) return false;
    for (size_t i = 0; i < segs.size(); ++i) {
      // Decoded after the path was split, so an escaped slash in a value stays inside its segment
      // and does not add one.
      std::string dec = decodificarRuta(partes[i]);
      if (segs[i].comodin) {
        // A wildcard needs some text; an empty segment does not match it.
        if (dec.empty()) return false;
        if (params) (*params)[segs[i].texto] = dec;
      } else if (dec != segs[i].texto) {
        return false;
      }
    }
    return true;
  }
};

namespace {

// True when a is more specific than b (both match the same request).
bool masEspecifica(const auto& a, const auto& b) {
  if (a.todo != b.todo) return b.todo;
  // The first segment where one has a wildcard and the other a literal decides: for "/a/b", the
  // pattern "/a/b" beats "/a/{x}".
  for (size_t i = 0; i < std::min(a.segs.size(), b.segs.size()); ++i)
    if (a.segs[i].comodin != b.segs[i].comodin) return !a.segs[i].comodin;
  // With equal segments, a row bound to a method beats one that takes any method.
  return !a.metodo.empty() && b.metodo.empty();
}

}  // namespace

Router::Router(App& a) : a_(a) {
  for (const auto& d : rutasGuardadas()) {
    // Page and download kind are set here, so manejar only has to bring the handler and its limit.
    Ruta& r = agregar(d.metodo, d.patron);
    r.guardada = true;
    r.pagina = d.pagina;
    r.descarga = d.descarga;
    r.h = [&a](Respuesta& w, Pedido& p, const User& u) { noEsta(a, w, p, &u); };
  }
  // Public routes answer the not-found page (without a user) until bound, and
  // still pass the origin test of their POSTs.
  for (const auto& d : rutasPublicas())
    agregar(d.metodo, d.patron).p = [&a](Respuesta& w, Pedido& p) { noEsta(a, w, p, nullptr); };
}

Router::~Router() = default;

Router::Ruta* Router::buscar(std::string_view metodo, std::string_view patron) {
  for (auto& r : rutas_)
    if (r->metodo == metodo && r->patron == patron) return r.get();
  return nullptr;
}

Router::Ruta& Router::agregar(std::string_view metodo, std::string_view patron) {
  // An existing row is returned as it is, so binding again changes it in place and never makes a
  // second row for the same method and pattern.
  if (Ruta* r = buscar(metodo, patron)) return *r;
  auto r = std::make_unique<Ruta>();
  r->metodo = std::string(metodo);
  r->patron = std::string(patron);
  // "/" matches every path, while "/{$}" keeps an empty segment list and matches only the root.
  if (patron == "/") {
    r->todo = true;
  } else if (patron != "/{$}") {
    for (const auto& s : partir(patron)) {
      Seg g;
      // The length test leaves "{}" a literal, since a wildcard needs a name.
      if (s.size() > 2 && s.front() == '{' && s.back() == '}') {
        g.comodin = true;
        g.texto = s.substr(1, s.size() - 2);
      } else {
        g.texto = s;
      }
      r->segs.push_back(std::move(g));
    }
  }
  rutas_.push_back(std::move(r));
  // The rows are held by pointer, so this reference stays valid when the vector grows.
  return *rutas_.back();
}

void Router::manejar(std::string_view metodo, std::string_view patron, Guardado h,
                     LimiteCuerpo limite) {
  Ruta* r = buscar(metodo, patron);
  // Only a guarded row that already exists is accepted, because its page and download kind are
  // what guard checks; anything else throws.
  if (!r || !r->guardada)
    throw std::logic_error("ruta sin lugar en la tabla: " + std::string(metodo) + " " +
                           std::string(patron));
  r->h = std::move(h);
  r->limite = std::move(limite);
  r->ligada = true;
}

void Router::guardada(std::string_view metodo, std::string_view patron, std::string_view pagina,
                      Guardado h, Descarga descarga) {
  Ruta& r = agregar(metodo, patron);
  r.guardada = true;
  r.pagina = std::string(pagina);
  r.descarga = descarga;
  r.h = std::move(h);
  r.p = nullptr;
  r.ligada = true;
}

void Router::publica(std::string_view metodo, std::string_view patron, Publico h) {
  Ruta& r = agregar(metodo, patron);
  r.guardada = false;
  r.h = nullptr;
  r.p = std::move(h);
  r.ligada = true;
}

std::vector<RutaDef> Router::sinLigar() const {
  std::vector<RutaDef> out;
  for (const auto* tabla : {&rutasGuardadas(), &rutasPublicas()})
    for (const RutaDef& d : *tabla) {
      if (d.metodo.empty() && d.patron == "/") continue;  // the not-found page is its handler
      auto r = std::find_if(rutas_.begin(), rutas_.end(), [&d](const auto& x) {
        return x->metodo == d.metodo && x->patron == d.patron;
      });
      if (r == rutas_.end() || !(*r)->ligada) out.push_back(d);
    }
  return out;
}

const Router::Ruta* Router::elegir(const Pedido& r, const std::vector<std::string>& segs) const {
  const Ruta* mejor = nullptr;
  for (const auto& x : rutas_) {
    if (!x->coincide(r, segs, nullptr)) continue;
    // Replaced only by a strictly more specific row, so on a tie the one added first stays.
    if (!mejor || masEspecifica(*x, *mejor)) mejor = x.get();
  }
  return mejor;
}

void Router::servir(Respuesta& w, Pedido& r) {
  // Set before any test, so the refusals below carry these headers too.
  w.set("X-Content-Type-Options", "nosniff");
  w.set("X-Frame-Options", "DENY");
  w.set("Content-Security-Policy", "frame-ancestors 'none'");
  w.set("Referrer-Policy", "same-origin");
  w.set("Cache-Control", "no-store");
  if (!hostPermitido(r.cabecera("Host"))) {
    w.texto(403, "text/plain; charset=utf-8",
            "Esta dirección no es la del sistema. Entrá por http://127.0.0.1:" + a_.port +
                " o por la dirección de esta computadora en la red.\n");
    return;
  }
  if (r.ruta.empty() || r.ruta.front() != '/') {
    w.texto(400, "text/plain; charset=utf-8", "Pedido mal formado.\n");
    return;
  }
  // The redirect keeps the query, taken from the raw target: "/a//b?x=1" goes to "/a/b?x=1".
  if (std::string limpia = rutaLimpia(r.ruta); limpia != r.ruta) {
    auto q = r.destino.find('?');
    w.redirigir(301, q == std::string::npos ? limpia : limpia + r.destino.substr(q));
    return;
  }
  auto segs = partir(r.ruta);
  const Ruta* ruta = elegir(r, segs);
  if (!ruta) {  // cannot happen while the catch-all exists
    noEsta(a_, w, r, nullptr);
    return;
  }
  // A body over its cap is refused before any of it is read: a public route
  // and a url-encoded form get the small cap.
  if (r.metodo == "POST") {
    std::string largo = r.cabecera("Content-Length");
    const std::size_t tope =
        ruta->guardada ? limiteCuerpo(r.cabecera("Content-Type"))
                       : std::min(limiteCuerpo(r.cabecera("Content-Type")), kLimiteCuerpoChico);
    // At most 19 digits: even 9999999999999999999 fits in 64 bits, so stoull cannot throw. A
    // missing, longer or non-numeric length passes on to cuerpoRechazado, which looks at the body
    // itself.
    if (!largo.empty() && largo.size() < 20 &&
        std::all_of(largo.begin(), largo.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoull(largo) > tope) {
      demasiadoGrande(a_, w, r);
      return;
    }
  }
  // Run a second time, now only for the chosen row, to fill the parameters; the candidates in
  // elegir get nullptr, so a losing pattern leaves none behind.
  ruta->coincide(r, segs, &r.params);
  if (ruta->guardada) {
    guard(a_, ruta->pagina, ruta->h, ruta->descarga, ruta->limite)(w, r);
    return;
  }
  // Public POSTs pass the same origin test as the guarded ones.
  if (r.metodo == "POST" && !sameOrigin(r)) {
    paginaError(a_, w, r, nullptr, 403, "Eso no vino del sistema",
                "Por seguridad no se guardó nada: el pedido llegó desde otra página. Entrá al "
                "sistema y hacelo desde ahí.");
    return;
  }
  // Public routes pass false, so a cut multipart body is refused here as well and does not reach
  // their handler.
  if (r.metodo == "POST" && cuerpoRechazado(a_, w, r, nullptr, false)) return;
  ruta->p(w, r);
}

bool cuerpoRechazado(App& a, Respuesta& w, Pedido& r, const User* u, bool multipartAlHandler) {
  if (r.cuerpoExcedido()) {
    demasiadoGrande(a, w, r);
    return true;
  }
  if (!r.cuerpoCortado()) return false;
  // Only a type with the large cap is let through although cut; guard then applies the route's own
  // limit to it, or lets the handler run.
  if (multipartAlHandler && limiteCuerpo(r.cabecera("Content-Type")) == kLimiteCuerpo) return false;
  w.set("Connection", "close");
  paginaError(a, w, r, u, 400, "El pedido llegó cortado",
              "Se cortó la conexión mientras se mandaba el formulario, así que no se guardó "
              "nada. Volvé a intentarlo.");
  return true;
}

Publico guard(App& a, std::string pagina, Guardado h, Descarga descarga, LimiteCuerpo limite) {
  // Everything but the App is captured by value, so the returned function can outlive its
  // arguments but not the App. The tests run in order: users exist, session, origin, page
  // permission, download permission, body.
  return [&a, pagina = std::move(pagina), h = std::move(h), descarga, limite = std::move(limite)](
             Respuesta& w, Pedido& r) {
    size_t usuarios;
    {
      // The lock covers only the count; it is released before the session lookup and the handler
      // run.
      LecturaGuard g(a.s.mu);
      usuarios = a.s.D.Users.size();
    }
    if (usuarios == 0) {
      w.redirigir(303, "/setup");
      return;
    }
    auto u = userFrom(a, r);
    if (!u) {
      // A cookie without a valid session may belong to someone who was disconnected; the message
      // kept for that session is then shown at the login page.
      if (auto c = r.cookie(kCookieSesion)) {
        if (auto msg = tomarEchado(a, *c)) {
          redir(w, r, "/login", "", *msg);
          return;
        }
      }
      w.redirigir(303, "/login");
      return;
    }
    if (r.metodo == "POST" && !sameOrigin(r)) {
      paginaError(a, w, r, &*u, 403, "Eso no vino del sistema",
                  "Por seguridad no se guardó nada: el pedido llegó desde otra página. Entrá al "
                  "sistema y hacelo desde ahí.");
      return;
    }
    // An empty page name asks for a session but for no particular permission.
    if (!pagina.empty() && !canPage(u->Rol, pagina)) {
      w.redirigir(303, "/?err=" + escaparQuery("No tenés permiso para entrar ahí."));
      return;
    }
    if (u->Rol == rol::consulta && esDescarga(descarga, r)) {
      sinPermiso(a, w, r, &*u);
      return;
    }
    // A limit of 0 bytes means the route declared none, and the general caps alone apply.
    const bool limitado = r.metodo == "POST" && limite.bytes > 0;
    auto excedido = [&] {
      w.set("Connection", "close");
      if (limite.excedido)
        limite.excedido(w, r, *u);
      else
        demasiadoGrande(a, w, r);
    };
    // First by the declared length, which needs no reading of the body; the size really read is
    // compared further down, since a request may come without a declared length.
    if (limitado && largoDeclaradoExcede(r, limite.bytes)) return excedido();
    // A cut multipart body reaches the handler empty, unless its route
    // declared a limit: then it is that limit's refusal.
    if (r.metodo == "POST" && cuerpoRechazado(a, w, r, &*u, true)) return;
    // A cut multipart body counts as over the limit here, because its real size is not known.
    if (limitado && (r.cuerpoCortado() || largoLeido(r) > limite.bytes)) return excedido();
    h(w, r, *u);
  };
}

bool sameOrigin(const Pedido& r) {
  std::string origin = r.cabecera("Origin");
  if (origin.empty()) {
    // Browsers that leave Origin out still say where the request came from.
    std::string sitio = r.cabecera("Sec-Fetch-Site");
    // Only the two values that name another site are refused; "same-origin", "none" and an absent
    // header pass.
    return sitio != "cross-site" && sitio != "same-site";
  }
  std::string host;
  if (auto p = origin.find("://"); p != std::string::npos) {
    std::string_view resto = std::string_view(origin).substr(p + 3);
    resto = resto.substr(0, resto.find_first_of("/?#"));
    if (auto at = resto.rfind('@'); at != std::string_view::npos) resto = resto.substr(at + 1);
    host = std::string(resto);
  } else if (origin.find_first_of(" \t") != std::string::npos) {
    return false;
  }
  // The port is part of the comparison. An Origin of "null" has no "://" and leaves host empty,
  // which cannot equal the Host that servir let through.
  return host == r.cabecera("Host");
}

bool esDescarga(Descarga descarga, const Pedido& r) {
  // HEAD runs the GET handler too.
  if (r.metodo != "GET" && r.metodo != "HEAD") return false;
  switch (descarga) {
    case Descarga::no:
      return false;
    case Descarga::si:
      return true;
    case Descarga::conPdf:
      // "?pdf=1" counts as a download; "?pdf=" or no such parameter is the ordinary page.
      return !r.query.get("pdf").empty();
  }
  return false;
}

namespace {

// A message travels in the address: a typed value it quotes must not make the
// Location header bigger than browsers take.
std::string mensajeCorto(std::string_view m) { return citaCorta(m, 1000); }

}  // namespace

void redir(Respuesta& w, const Pedido&, std::string_view url, std::string_view ok_,
           std::string_view err_) {
  const std::string ok = mensajeCorto(ok_), err = mensajeCorto(err_);
  std::string q;
  if (!err.empty()) q += "err=" + escaparQuery(err);
  if (!ok.empty()) q += (q.empty() ? "" : "&") + std::string("ok=") + escaparQuery(ok);
  std::string dest(url);
  // The address may already have a query: "/olvide?usuario=ana" with the error "X" becomes
  // "/olvide?usuario=ana&err=X". With no message it stays as given.
  if (!q.empty()) dest += (dest.find('?') == std::string::npos ? "?" : "&") + q;
  w.redirigir(303, dest);
}

void redirAviso(Respuesta& w, const Pedido& r, std::string_view url, std::string_view ok,
                std::string_view warn) {
  if (warn.empty()) {
    redir(w, r, url, ok, "");
    return;
  }
  std::string dest(url);
  // The warning goes into the address first; redir then sees the "?" and appends with "&": "/x"
  // with warning "w" and ok "k" gives "/x?warn=w&ok=k".
  dest += (dest.find('?') == std::string::npos ? "?" : "&") + std::string("warn=") +
          escaparQuery(mensajeCorto(warn));
  redir(w, r, dest, ok, "");
}

std::string rutaLimpia(std::string_view ruta) {
  if (ruta.empty()) return "/";
  std::vector<std::string_view> pila;
  size_t i = 0;
  // Runs once more at i == size to take the part after a final slash; then i passes the size and
  // the loop ends. "/a/./b//../c" becomes "/a/c".
  while (i <= ruta.size()) {
    size_t j = ruta.find('/', i);
    if (j == std::string_view::npos) j = ruta.size();
    std::string_view s = ruta.substr(i, j - i);
    if (s == "..") {
      // A ".." at the root is dropped, so the result never climbs above "/".
      if (!pila.empty()) pila.pop_back();
    } else if (!s.empty() && s != ".") {
      pila.push_back(s);
    }
    i = j + 1;
  }
  std::string out;
  for (auto s : pila) {
    out += '/';
    out += s;
  }
  if (out.empty()) return "/";
  // A path that ends in a slash, "." or ".." names a folder and keeps a final slash: "/a/b/.."
  // gives "/a/".
  std::string_view ultimo = ruta.substr(ruta.rfind('/') + 1);
  if (ruta.back() == '/' || ultimo == "." || ultimo == "..") out += '/';
  return out;
}

bool hostEn(std::string_view host, const std::vector<std::string>& nombres) {
  // Only the host is lower-cased, so nombres must hold lower-case names already.
  std::string h = minusculasAscii(host);
  if (!h.empty() && h.front() == '[') {
    auto c = h.find(']');
    if (c == std::string::npos) return false;
    std::string resto = h.substr(c + 1);
    if (!resto.empty() &&
        (resto[0] != ':' || resto.find_first_not_of("0123456789", 1) != std::string::npos))
      return false;
    // Takes the address out of the brackets: "[::1]:8080" is compared as "::1".
    h = h.substr(1, c - 1);
  } else if (auto c = h.rfind(':'); c != std::string::npos) {
    if (h.find(':') != c) return false;  // a bare IPv6 address is not a valid Host
    // A port must be all digits, or the whole Host is refused; its number is not compared.
    if (h.find_first_not_of("0123456789", c + 1) != std::string::npos) return false;
    h = h.substr(0, c);
  }
  // One final dot, as in a fully qualified name, is ignored: "localhost." equals "localhost".
  if (!h.empty() && h.back() == '.') h.pop_back();
  if (h.empty()) return false;
  return std::find(nombres.begin(), nombres.end(), h) != nombres.end();
}

namespace {

std::vector<std::string> nombresDeEstaComputadora() {
  std::vector<std::string> n = {"localhost", "127.0.0.1", "::1"};
  // The buffer starts as zeros and its last byte is never offered to gethostname, so the name is
  // terminated even when it is cut.
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) == 0 && buf[0]) {
    std::string h = minusculasAscii(buf);
    n.push_back(h);
    n.push_back(h + ".local");
    // A host called "caja.tienda" is also known by its first label, "caja".
    if (auto p = h.find('.'); p != std::string::npos) n.push_back(h.substr(0, p));
  }
  try {
    for (const auto& ni : Poco::Net::NetworkInterface::list(false, false)) {
      for (const auto& addr : ni.addressList()) {
        std::string s =
            minusculasAscii(addr.get<Poco::Net::NetworkInterface::IP_ADDRESS>().toString());
        // The zone is cut off, so "fe80::1%eth0" is stored as "fe80::1".
        if (auto pct = s.find('%'); pct != std::string::npos) s = s.substr(0, pct);
        n.push_back(s);
      }
    }
  } catch (const std::exception&) {
    // Without the interface list only the names above are known.
  }
  return n;
}

}  // namespace

bool hostPermitido(std::string_view host) {
  static std::mutex mu;
  static std::vector<std::string> nombres;
  static std::chrono::steady_clock::time_point leido{};
  // Held also while the interfaces are listed, so requests arriving together wait for one reading
  // and do not each start their own.
  std::lock_guard g(mu);
  // True only on the first call, as the list always has at least the three loopback names.
  if (nombres.empty()) {
    nombres = nombresDeEstaComputadora();
    leido = std::chrono::steady_clock::now();
  }
  if (hostEn(host, nombres)) return true;
  // Addresses change (a new DHCP lease): look again, at most every few seconds.
  if (std::chrono::steady_clock::now() - leido > std::chrono::seconds(5)) {
    // Replaces the whole list, so addresses this computer no longer has drop out. An unknown host
    // within five seconds of the last reading is refused without a new one.
    nombres = nombresDeEstaComputadora();
    leido = std::chrono::steady_clock::now();
    return hostEn(host, nombres);
  }
  return false;
}

}  // namespace tarvelo
