/*
 * Serves a closed year by reading its archive as if it were an ordinary store. The pages that show
 * archived rows take the live store's read lock and call vistaDe, which finds the close, loads the
 * archive and hands back a view store with its own read lock held. When vistaDe gives nothing the
 * redirect is already written, so the handler must return without answering again. Views are
 * cached per year behind a separate mutex.
 */
#include "exchange/cierre_ver.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <mutex>
#include <set>

#include "exchange/archivo.h"
#include "exchange/cierre_ver_ganchos.h"
#include "exchange/enviar.h"
#include "exchange/tablas_export.h"
#include "platform/files.h"
#include "store/cambios.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "web/cambios_pagina.h"
#include "web/errores.h"
#include "web/nav.h"
#include "web/plantillas.h"
#include "web/vista.h"

namespace tarvelo {

namespace {

constexpr std::string_view kNoCerrado = "Ese año no está cerrado.";
constexpr std::string_view kSoloMovimientos =
    "En un año cerrado solo se consultan los movimientos.";

// The pointer goes into d.Cierres, so it is good only while the caller holds the store lock;
// callers copy the close before they let go.
const Cierre* cierreDelAnio(const Data& d, int64_t anio) {
  for (const Cierre& c : d.Cierres)
    if (c.Anio == anio) return &c;
  return nullptr;
}

// The eight movement tables and the quotes: what a closed year holds.
const Table* tablaArchivada(std::string_view key) {
  // A table the registry knows but a close does not archive gives null too, so its key in the path
  // is turned away before a year is opened.
  if (!esTablaMov(key) && key != "presupuestos") return nullptr;
  return findTable(key);
}

std::string tituloDe(std::string_view key) {
  const Table* t = findTable(key);
  return t ? t->Title : std::string(key);
}

int64_t contarPresupuestos(const std::vector<Row>& lineas) {
  // The hook also gets today's date; without it, lines numbered 7, 7 and 9 count as 2 quotes.
  if (const auto& f = serviciosCierreVer().contarPresupuestos) return f(lineas, today());
  std::set<std::string_view> nros;
  for (const Row& r : lineas) nros.insert(r.get("nro"));
  return static_cast<int64_t>(nros.size());
}

std::string pestanas(int64_t anio) { return fmt::format("/cierres/{}/t/ventas", anio); }

// The view of each year, kept while the live document (its revision) and
// the loaded archive are those it was made from: the list pages keep their
// order and grouping of a store's rows per store (store/derivados.h), and a
// view made for each request would redo them over the whole archive.
struct VistaGuardada {
  // Only compared with the caller's store, never followed.
  const Store* vivo = nullptr;
  uint64_t revision = 0;
  // Holding the archive keeps its address from being reused, so equal pointers in vistaDelAnio do
  // mean the same loaded archive.
  std::shared_ptr<const ArchivoCierre> arch;
  std::shared_ptr<Store> store;
};
std::mutex vistasMu;  // guards vistas(); held only to look up or replace an entry
std::map<int64_t, VistaGuardada>& vistas() {
  static std::map<int64_t, VistaGuardada> v;
  return v;
}

// The caller holds s.mu for reading: the revision cannot move meanwhile.
std::shared_ptr<Store> vistaDelAnio(const Store& s, int64_t anio,
                                    const std::shared_ptr<const ArchivoCierre>& arch) {
  const uint64_t rev = s.mu.revision();
  {
    // This lock ends with the block, before the view is built, so a slow build does not hold up
    // requests for other years. Two requests that miss together each build a usable view, and the
    // later one stays in the map.
    std::lock_guard g(vistasMu);
    auto it = vistas().find(anio);
    if (it != vistas().end() && it->second.vivo == &s && it->second.revision == rev &&
        it->second.arch == arch)
      return it->second.store;
  }
  std::shared_ptr<Store> v = vistaDeArchivo(s, *arch);
  std::lock_guard g(vistasMu);
  // One entry per year: the old view loses only the map's reference, and a request still reading
  // it keeps it alive through its own.
  vistas()[anio] = {.vivo = &s, .revision = rev, .arch = arch, .store = v};
  return v;
}

}  // namespace

ServiciosCierreVer& serviciosCierreVer() {
  static ServiciosCierreVer s;
  return s;
}

int64_t anioDeRuta(std::string_view texto) {
  int64_t n = 0;
  const char* fin = texto.data() + texto.size();
  auto [p, ec] = std::from_chars(texto.data(), fin, n);
  // "2024" gives 2024; "2024x" stops before the end, "+2024" does not parse and a number beyond 64
  // bits overflows, so all three give 0, which vistaDe and cierreArchivo take as no year.
  if (texto.empty() || ec != std::errc() || p != fin) return 0;
  return n;
}

CierreBar cierreBar(const User& u, const Cierre& c, const ArchivoCierre& a,
                    std::string_view activa) {
  CierreBar b{.Anio = c.Anio, .Hasta = c.Hasta, .Activa = std::string(activa), .Tabs = {}};
  const std::string base = fmt::format("/cierres/{}", c.Anio);
  // Null when the archive has no such table; the movement tabs then count 0, while aperturas and
  // the quotes are left out.
  auto filas = [&a](std::string_view key) -> const std::vector<Row>* {
    auto it = a.tables.find(key);
    return it == a.tables.end() ? nullptr : &it->second;
  };
  for (const std::string& key : tablasMov()) {
    if (!can(u.Rol, key, "view")) continue;
    const std::vector<Row>* rows = filas(key);
    if (key == "aperturas" && (!rows || rows->empty())) continue;
    b.Tabs.push_back({.Key = key,
                      .Label = fmt::format("{} ({})", tituloDe(key), rows ? rows->size() : 0),
                      .URL = base + "/t/" + key,
                      .Icon = iconoDe(key)});
  }
  if (const std::vector<Row>* p = filas("presupuestos");
      p && !p->empty() && can(u.Rol, "presupuestos", "view")) {
    b.Tabs.push_back({.Key = "presupuestos",
                      .Label = fmt::format("Presupuestos ({})", contarPresupuestos(*p)),
                      .URL = base + "/t/presupuestos",
                      .Icon = iconoDe("presupuestos")});
  }
  if (!a.cambiosArchivados.empty()) {
    b.Tabs.push_back({.Key = "cambios",
                      .Label = fmt::format("Registro de cambios ({})", a.cambiosArchivados.size()),
                      .URL = base + "/cambios",
                      .Icon = iconoDe("cambios")});
  }
  return b;
}

BarraCierre barraDe(const CierreBar& b) {
  Vista v;
  v.setInt("Anio", b.Anio).set("HastaTxt", dmy(b.Hasta));
  for (const NavItem& t : b.Tabs) {
    Vista& f = v.fila("Tab");
    const bool activa = t.Key == b.Activa;
    f.set("Cls", activa ? "btn" : "btn sec").set("URL", t.URL).set("Icon", t.Icon);
    f.set("Label", t.Label).si("Activa", activa);
  }
  BarraCierre out{.Anio = static_cast<int>(b.Anio), .Html = {}};
  if (!expandir("cierrebar", v, out.Html).ok()) out.Html.clear();  // the list's plain bar
  return out;
}

std::optional<VistaCierre> vistaDe(App& a, Respuesta& w, const Pedido& r) {
  a.s.mu.AssertReadHeld();
  const int64_t anio = anioDeRuta(r.param("anio"));
  // 0 stands for a text that is no year, so it is never looked up.
  const Cierre* c = anio == 0 ? nullptr : cierreDelAnio(a.s.D, anio);
  if (!c) {
    redir(w, r, "/cierres", "", kNoCerrado);
    return std::nullopt;
  }
  auto arch = archivo(a.s, *c);
  if (!arch.ok()) {
    redir(w, r, "/cierres", "",
          fmt::format("No se puede abrir el año {}: {}. Si lo tenés en una copia, copialo de "
                      "nuevo a la carpeta de datos.",
                      anio, arch.status().message()));
    return std::nullopt;
  }
  VistaCierre v;
  v.cierre = *c;
  // The archive is moved into v first because the view is made from, and cached under, that same
  // pointer.
  v.arch = std::move(*arch);
  v.store = vistaDelAnio(a.s, anio, v.arch);
  // Taken last, once the store exists. As the last member of VistaCierre it is destroyed first, so
  // the lock is released while the store is still there.
  v.lectura = std::make_unique<LecturaGuard>(v.store->mu);
  return v;
}

void cierreVer(App&, Respuesta& w, Pedido& r, const User&) {
  // No lock and no lookup here: a text that is no year leads to /cierres/0/t/ventas, and the list
  // page turns it away.
  w.redirigir(303, pestanas(anioDeRuta(r.param("anio"))));
}

void cierreList(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = tablaArchivada(r.param("table"));
  if (!t || !can(u.Rol, t->Key, "view")) {
    // A role without the sales would be sent back here again.
    const bool ventas = can(u.Rol, "ventas", "view");
    redir(w, r, ventas ? pestanas(anioDeRuta(r.param("anio"))) : "/cierres", "", kSoloMovimientos);
    return;
  }
  // Declared before v, so the view's lock is released before the live store's.
  LecturaGuard g(a.s.mu);
  auto v = vistaDe(a, w, r);
  if (!v) return;
  const BarraCierre bar = barraDe(cierreBar(u, v->cierre, *v->arch, t->Key));
  // Without the hook the quotes fall through to listar like a movement table.
  if (t->Key == "presupuestos" && serviciosLista().presupuestos) {
    serviciosLista().presupuestos(a, w, r, u, *v->store, &bar);
    return;
  }
  listar(a, w, r, u, *t, *v->store, &bar);
}

void cierreOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = tablaArchivada(r.param("table"));
  const std::string fmtTxt = r.param("fmt");
  if (!t || !(fmtTxt == "xlsx" || fmtTxt == "pdf" || fmtTxt == "csv")) {
    // An unknown table or format gets this answer whatever the role; the rights are looked at only
    // for an address that exists.
    noEsta(a, w, r, &u);
    return;
  }
  if (!can(u.Rol, t->Key, "view")) {
    sinPermiso(a, w, r, &u);
    return;
  }
  if (!canPage(u.Rol, "export")) {
    sinExportar(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  auto v = vistaDe(a, w, r);
  if (!v) return;
  // The rows come from the view, but send asserts the live store's lock, which g still holds.
  expSet x = tableFmt(*v->store, *t, fmtTxt);
  // Only the base of the name, such as ventas_anio_cerrado_2023; archivoDeExportacion adds the
  // date and the extension.
  x.Archivo = fmt::format("{}_anio_cerrado_{}", t->Key, v->cierre.Anio);
  x.Titulo = fmt::format("{} — año cerrado {}", t->Title, v->cierre.Anio);
  x.Sub = "Año cerrado — solo consulta. " + x.Sub;
  send(a, w, fmtTxt, x);
}

void cierreComprobante(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, "ventas", "view")) {
    sinPermiso(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  auto v = vistaDe(a, w, r);
  if (!v) return;
  if (const auto& f = serviciosCierreVer().comprobante)
    f(a, w, r, u, *v->store, r.param("id"));
  else
    noEsta(a, w, r, &u);
}

void cierreCambios(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  auto v = vistaDe(a, w, r);
  if (!v) return;
  const BarraCierre bar = barraDe(cierreBar(u, v->cierre, *v->arch, "cambios"));
  Vista m;
  m.set("BarHtml", bar.Html);
  Vista& c = m.incluir("CAMBIOS", "cambios");
  vistaCambios(cambiosFilas(v->arch->cambiosArchivados, r.query.get("q")), c);
  c.set("Accion", fmt::format("/cierres/{}/cambios", v->cierre.Anio));
  const std::string titulo = fmt::format("Año cerrado {} — Registro de cambios", v->cierre.Anio);
  render(a, w, r, &u, {.tpl = "cierrecambios", .title = titulo, .active = "cierres"}, m);
}

void cierreArchivo(App& a, Respuesta& w, Pedido& r, const User&) {
  std::optional<Cierre> c;
  std::string dir;
  {
    LecturaGuard g(a.s.mu);
    const int64_t anio = anioDeRuta(r.param("anio"));
    // Copied, since the pointer would not outlast the lock.
    if (const Cierre* x = anio == 0 ? nullptr : cierreDelAnio(a.s.D, anio)) c = *x;
    dir = a.s.dir;
  }
  if (!c) {
    redir(w, r, "/cierres", "", kNoCerrado);
    return;
  }
  // From here on no lock is held, so reading a large file keeps no writer waiting; the copies of
  // the close and the folder are all it needs.
  const std::string nombre = c->Archivo;
  std::string bytes;
  // Only the name a close writes: a restored or edited document could name
  // any path, and this would send it.
  if (nombre != nombreArchivoCierre(c->Anio) ||
      !platform::leerArchivo(dir + "/" + nombre, bytes).ok()) {
    // A name that fails the check gets the same answer as a file that cannot be read.
    redir(w, r, "/cierres", "",
          fmt::format("No se encontró el archivo {} en la carpeta de datos.", nombre));
    return;
  }
  w.set("Content-Disposition", "attachment; filename=\"" + escaparPorciento(nombre) + "\"");
  w.texto(200, "application/json", bytes);
}

void registrarRutasCierreVer(App& a, Router& r) {
  r.manejar("GET", "/cierres/{anio}", conApp(a, cierreVer));
  r.manejar("GET", "/cierres/{anio}/t/{table}", conApp(a, cierreList));
  r.manejar("GET", "/cierres/{anio}/t/{table}/{fmt}", conApp(a, cierreOut));
  r.manejar("GET", "/cierres/{anio}/comprobante/{id}", conApp(a, cierreComprobante));
  r.manejar("GET", "/cierres/{anio}/cambios", conApp(a, cierreCambios));
  r.manejar("GET", "/cierres/{anio}/archivo", conApp(a, cierreArchivo));
}

}  // namespace tarvelo
