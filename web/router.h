// The router and its guard: method-and-pattern routes over the raw request
// path, the checks every guarded route passes, and the redirects with which
// handlers answer forms.
//
// Patterns are literal segments and {name} wildcards of one segment each;
// "/{$}" is the root alone and "/" (no method) catches everything else. The
// most specific match wins: a literal segment beats a wildcard in the same
// place, a route with a method beats one without; a GET route answers HEAD.
// A known path with a method it has no route for goes to the catch-all (the
// not-found page behind the guard), never 405.
//
// Every guarded route of the system is listed with its page key and whether it
// is a download in rutasGuardadas(); until a subsystem binds its handler (manejar), the route
// answers the not-found page. Subsystems expose
//   void registrarRutas(App&, Router&);
// and start-up calls each one before serving. The table is built before the
// server starts and only read afterwards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

using Publico = std::function<void(Respuesta&, Pedido&)>;
using Guardado = std::function<void(Respuesta&, Pedido&, const User&)>;

// A page handler of the program and the same handler bound to its App, as
// Router::manejar takes it.
using ManejadorApp = void (*)(App&, Respuesta&, Pedido&, const User&);
inline Guardado conApp(App& a, ManejadorApp f) {
  return [&a, f](Respuesta& w, Pedido& p, const User& u) { f(a, w, p, u); };
}

// A body limit a guarded route declares when it is bound (an upload's). The
// guard checks it after the session, origin and page checks and before the
// handler: a declared length over it is refused before any of the body is
// read, and a body that came cut, or holds more than the limit once read, is
// refused too. The refusal is the route's own answer (excedido), or the
// frame's 413 page without one.
struct LimiteCuerpo {
  std::size_t bytes = 0;  // 0: only the frame's caps
  Guardado excedido;
};

// Whether a route's GET sends a file (an export, a receipt, a PDF, the data
// file), which the "consulta" role may not take. conPdf: only when the query
// asks for the PDF ("pdf" not empty), the page itself being a page.
enum class Descarga { no, si, conPdf };

// One row of the route table.
struct RutaDef {
  std::string metodo;  // "GET", "POST" or "" (any)
  std::string patron;
  std::string pagina;   // page key for canPage; "" lets every logged-in user in
  std::string handler;  // the handler's name, for reading the table
  Descarga descarga = Descarga::no;
};
// The guarded routes with their page keys, in table order, the catch-all last.
const std::vector<RutaDef>& rutasGuardadas();
// The public routes (no guard): ping, images, login, recovery, logout, setup.
const std::vector<RutaDef>& rutasPublicas();

class Router {
 public:
  explicit Router(App& a);
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Binds the handler of a guarded route of the table; its page key and its
  // download flag come from the table. Throws std::logic_error for a method and
  // pattern not in it.
  void manejar(std::string_view metodo, std::string_view patron, Guardado h,
               LimiteCuerpo limite = {});
  // Adds a guarded route that the table does not list, with its page key and
  // whether it is a download.
  void guardada(std::string_view metodo, std::string_view patron, std::string_view pagina,
                Guardado h, Descarga descarga = Descarga::no);
  // Binds or adds a public route (no guard).
  void publica(std::string_view metodo, std::string_view patron, Publico h);

  // The routes of the table (guarded and public) that no handler was bound to
  // yet, in table order: they answer the not-found page. The catch-all, whose
  // handler is that page, is never among them.
  std::vector<RutaDef> sinLigar() const;

  // Answers one request: host check, clean path, security headers, the route.
  void servir(Respuesta& w, Pedido& r);

  App& app() { return a_; }

 private:
  struct Ruta;
  Ruta* buscar(std::string_view metodo, std::string_view patron);
  Ruta& agregar(std::string_view metodo, std::string_view patron);
  const Ruta* elegir(const Pedido& r, const std::vector<std::string>& segs) const;
  App& a_;
  std::vector<std::unique_ptr<Ruta>> rutas_;
};

// The router of the application with the frame's own routes bound (ping,
// images, the logo, hubs); the subsystems' registrarRutas add theirs.
std::unique_ptr<Router> routes(App& a);

// Wraps a guarded handler in the checks: no users -> /setup; no session ->
// /login (with a closed session's notice); cross-origin POST -> 403; page key
// refused -> "/?err=..."; a download (as the route's flag says) for
// "consulta" -> 403; a body over the route's limit -> its refusal.
Publico guard(App& a, std::string pagina, Guardado h, Descarga descarga = Descarga::no,
              LimiteCuerpo limite = {});

// Answers a POST whose body was over its cap (413) or cut (400, a Spanish
// page) and gives true; false when the body is sound. With multipartAlHandler
// a cut multipart body is left to the handler, which finds no fields.
bool cuerpoRechazado(App& a, Respuesta& w, Pedido& r, const User* u, bool multipartAlHandler);

// The Origin header is absent (and the fetch is not cross-site) or names the
// request's Host exactly.
bool sameOrigin(const Pedido& r);
// The request, on a route with that flag, takes a file.
bool esDescarga(Descarga descarga, const Pedido& r);

// 303 to url with ok / err added to its query (keys sorted, empty ones left out).
void redir(Respuesta& w, const Pedido& r, std::string_view url, std::string_view ok,
           std::string_view err);
// 303 to url with warn (first) and ok; never an err.
void redirAviso(Respuesta& w, const Pedido& r, std::string_view url, std::string_view ok,
                std::string_view warn);

// The clean form of a raw path: no repeated slashes, no "." or ".." segments,
// a trailing slash kept.
std::string rutaLimpia(std::string_view ruta);

// The Host header names this computer: localhost, a loopback address, the
// computer's name or one of its addresses (with any port). Refusing the rest
// keeps pages of other sites from reaching us through a name that resolves here.
bool hostPermitido(std::string_view host);
// The same test against a given list of names and addresses (lower case).
bool hostEn(std::string_view host, const std::vector<std::string>& nombres);

}  // namespace tarvelo
