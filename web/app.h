// App: the web application of the process, and the page writers.
//
// One App exists from start-up to the end of the process (newApp). It refers
// to the store, which it does not own, and holds the in-memory tables of the
// frame (sessions, pending logins, login failures, notices for closed
// sessions, form drafts and pending photos), all guarded by smu.
//
// Lock order (README.md, "Locks"): the store lock (s.mu, any mode) before smu:
// while smu is held no mode of the store lock is asked for (a reader waiting
// behind a waiting writer would close a cycle with a reader that holds the
// store lock and wants smu). The list page may take smu for a draft while it
// holds the read lock; a session is opened by looking the user up under the
// read lock first (uidDe), then taking smu. smu and the write lock are never
// held together.
//
// render runs concurrently on the server's threads; it takes
// the store's read lock only to read the business name and the logo flag, and
// hold no lock while expanding templates.
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "store/data.h"
#include "store/store.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

inline constexpr std::string_view kProducto = "Tarvelo";
inline constexpr std::string_view kVersion = "1.24";

// The short-password warning that administrators with a flagged password see.
const std::string& avisoClaveCorta();

struct SessInfo {
  std::string user;  // Usuario as given at login
  int64_t uid = 0;   // the user's ID at login; 0 when not found then
  platform::TimePoint exp, seen;
  std::string ip;  // client address at login, "" when unknown
};
struct PendingLogin {
  std::string user;
  platform::TimePoint exp;
};
struct FailInfo {
  int n = 0;
  platform::TimePoint last;
};
struct Echado {
  std::string msg;
  platform::TimePoint exp;
};
// A server-side form draft (the record dialog and the import use it).
struct BorradorForm {
  std::string id;
  std::map<std::string, std::string> vals;
  std::vector<std::string> conf;
  std::string tit;
  std::string err;
  platform::TimePoint exp;
  std::string sesion;  // the session that made it, "" when unknown
};

// One entry of a navigation bar.
struct NavItem {
  std::string Key, Label, URL, Icon;
};

// The record that the template "layout" receives.
struct Page {
  std::string Title, Negocio, Active, Msg, Err;
  bool LogoNeg = false;
  std::string Version{kVersion};
  std::optional<tarvelo::User> User;
  std::vector<NavItem> Secs, Sub;
  std::string SecKey, SecLabel;
  std::vector<std::string> Warn;
  std::string Body;  // HTML of the page template
  std::string Banner;
};

// A held session mutex (App::smu). The functions whose caller must hold smu
// take one, so calling them without the lock does not compile. It is made from
// the caller's guard of smu, passed as it is.
class SesionesBloqueadas {
 public:
  SesionesBloqueadas(const std::lock_guard<std::mutex>&) {}
  SesionesBloqueadas(const std::unique_lock<std::mutex>& g) { assert(g.owns_lock()); }
};

struct App {
  Store& s;
  std::string port;

  std::mutex smu;  // guards the six maps below
  std::map<std::string, SessInfo> sess;
  std::map<std::string, PendingLogin> pending;
  std::map<std::string, FailInfo> fails;
  std::map<std::string, BorradorForm> borr;
  std::map<std::string, platform::TimePoint> fotoPend;
  std::map<std::string, Echado> echados;

  // The new-version notice for an administrator (set by the updater's
  // subsystem once it exists); empty function or text: no notice.
  std::function<std::string()> versionNueva;

  App(Store& store, std::string puerto) : s(store), port(std::move(puerto)) {}
  App(const App&) = delete;
  App& operator=(const App&) = delete;
};

// Makes the application: compiles the templates (a template that does not
// compile throws: a faulty build) and starts with empty tables.
std::unique_ptr<App> newApp(Store& s, std::string port);

// What a page is and what its frame shows beside it.
struct PageOptions {
  std::string_view tpl = {};     // the page template
  std::string_view title = {};   // the page's part of <title>
  std::string_view active = {};  // the lit menu item; "" for none
  // Warnings after those of the query (the wizard's grid).
  std::vector<std::string> avisos = {};
  // The page shows the query's ok, err and warn in its own notice (the sale
  // screen): the frame leaves them out.
  bool mensajesPropios = false;
  // The add/edit dialog of the page carries the error: the frame leaves the
  // query's err out of its message area.
  bool errEnDialogo = false;
  // The title names the product instead of the business (the first-use page,
  // before there is a business).
  bool nombreDelProducto = false;
  // A failure answers only the bare reason of the page template, and nothing
  // for the layout's, instead of "Error: " + reason.
  bool falloBreve = false;
};

// Writes a whole page: the template o.tpl expanded with data, inside the
// layout. Status 200 unless the caller set one (paginaError sets its own). A
// template that fails (unknown, or printing a value that data does not set)
// answers 500 "Error: " + reason (see falloBreve) and sends nothing of the page.
void render(App& a, Respuesta& w, const Pedido& r, const User* u, const PageOptions& o,
            const Vista& data);

// The model of the layout for a Page (also used by the template test). v
// shows p.Body without a copy: p must outlive v's use.
void vistaPagina(const Page& p, Vista& v);

}  // namespace tarvelo
