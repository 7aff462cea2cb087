/*
 * Serves the import page, takes the upload and sends the template. The import handlers go through
 * impOK, which answers a refusal itself, so they just stop on null. A POST gets its file from the
 * upload or from a draft kept by an earlier POST and hands it to importarArchivoConf; the page
 * then shows the result, or a confirmation whose token leads back to that draft.
 */
#include "exchange/importar_rutas.h"

#include <fmt/format.h>

#include "exchange/importar.h"
#include "exchange/plantilla.h"
#include "store/candado.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "tables/borrador.h"
#include "web/errores.h"
#include "web/sesiones.h"
#include "web/vista.h"

namespace tarvelo {
namespace {

constexpr std::string_view kSinPermiso = "No tenés permiso.";
constexpr std::string_view kBolsas =
    "Las bolsas abiertas no se importan: se cargan de a una con \"Abrir bolsa\".";

std::string paginaImport(const Table& t) { return "/t/" + t.Key + "/importar"; }

// The table of the path when the user may import into it; otherwise the
// answer is already sent and nullptr comes back.
const Table* impOK(Respuesta& w, Pedido& r, const User& u) {
  const Table* t = findTable(r.param("table"));
  if (!t || !puedeImportar(u.Rol, t->Key)) {
    redir(w, r, "/", "", kSinPermiso);
    return nullptr;
  }
  if (t->Key == tabla::aperturas) {
    redir(w, r, "/t/" + t->Key, "", kBolsas);
    return nullptr;
  }
  return t;
}

// Same rule as in importarArchivoConf, which ignores the option for other tables; change both
// together or the page offers a choice without effect.
bool conActualizar(const Table& t) { return t.Master || t.Key == tabla::variantes; }

// The count of new records is always shown, the others only when not zero: 3 added and 2 skipped
// give "3 nuevos · 2 saltados (ya existían).".
std::string cuentas(const ImpRes& r) {
  std::string out = fmt::format("{} nuevos", r.Nuevos);
  if (r.Actualizados) out += fmt::format(" · {} actualizados", r.Actualizados);
  if (r.Saltados) out += fmt::format(" · {} saltados (ya existían)", r.Saltados);
  if (!r.Errores.empty()) out += fmt::format(" · {} con error", r.Errores.size());
  return out + ".";
}

// A null res draws just the upload form, a res with Pend asks for confirmation, and another res
// shows the counts and errors.
void pagina(App& a, Respuesta& w, Pedido& r, const User& u, const Table& t, const ImpRes* res) {
  Vista v;
  v.set("Title", t.Title).set("Key", t.Key);
  v.set("Ayuda",
        "Cargá muchos registros de una vez desde una planilla. Antes de importar se guarda una "
        "copia de seguridad.");
  v.set("TipPlantilla", "Borrá la fila de ejemplo antes de subirla.");
  v.set("TipActualizar",
        "Una celda vacía deja lo que había. Si un costo o un precio cambia mucho, primero te "
        "preguntamos.");
  {
    // Held only while the fields are read and released before rendering. After a POST the engine
    // has already let go of its write lock.
    LecturaGuard g(a.s.mu);
    bool primero = true;
    for (const Field& f : fieldsOf(t, a.s.D.Config)) {
      // Skipped before primero changes, so the first column shown has no separator even if this
      // field came first.
      if (f.Key == "motivo_fecha") continue;
      Vista& c = v.fila("Col");
      c.set("Label", f.Label);
      c.si("Req", f.Req);
      c.si("Sep", !primero);
      primero = false;
    }
  }
  if (conActualizar(t)) v.fila("Actualizar").si("Variantes", t.Key == tabla::variantes);
  if (res && !res->Pend.empty()) {
    Vista& c = v.fila("Confirmar");
    c.set("Pend", res->Pend);
    for (const auto& l : res->Grandes) c.fila("Grande").set("Linea", l);
  } else if (res) {
    Vista& c = v.fila("Resultado");
    c.set("Cuentas", cuentas(*res));
    if (!res->Errores.empty()) {
      Vista& e = c.fila("ConErrores");
      for (const auto& l : res->Errores) e.fila("Error").set("Linea", l);
    }
  }
  const std::string titulo = "Importar " + t.Title;
  render(a, w, r, &u, {.tpl = "importar", .title = titulo, .active = t.Key}, v);
}

void importGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = impOK(w, r, u);
  if (t) pagina(a, w, r, u, *t, nullptr);
}

void demasiadoGrandeImport(Respuesta& w, Pedido& r, const User& u) {
  const Table* t = impOK(w, r, u);
  if (t) redir(w, r, paginaImport(*t), "", kImportGrande);
}

void importPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = impOK(w, r, u);
  if (!t) return;
  const Campos& form = r.form();
  // A cut body may hold only part of the file, and importing it would store some rows and lose the
  // rest.
  if (r.cuerpoExcedido() || r.cuerpoCortado())
    return redir(w, r, paginaImport(*t), "", kImportGrande);
  OpcionesImport o{.actualizar = form.get("actualizar") == "1"};
  std::string bytes, nombre;
  if (std::string pend = form.get("pend"); !pend.empty()) {
    auto b = tomarBorrador(a, pend, idBorradorImportacion(t->Key, u.ID));
    if (!b) return redir(w, r, paginaImport(*t), "", kImportVencido);
    bytes = std::move(b->vals["archivo"]);
    nombre = std::move(b->vals["nombre"]);
    // Large changes come only from updates, so the confirmed run must update as well.
    o = {.actualizar = true, .confirmado = true};
  } else {
    const Archivo* parte = nullptr;
    // With several parts of this name, the last one is used.
    for (const auto& f : r.archivos())
      if (f.campo == "archivo") parte = &f;
    // A browser with no file chosen still sends the part, nameless and empty.
    if (!parte || (parte->nombre.empty() && parte->datos.empty()))
      return redir(w, r, paginaImport(*t), "", kElegiArchivo);
    bytes = parte->datos;
    nombre = parte->nombre;
  }
  auto res = importarArchivoConf(a.s, *t, bytes, nombre, o, u);
  if (!res.ok()) return redir(w, r, paginaImport(*t), "", res.error());
  // Nothing was kept in this case, so the bytes are saved for the confirmation to run again. They
  // can be moved because the import has finished with them.
  if (!res->Grandes.empty())
    res->Pend = guardarBorrador(a, idBorradorImportacion(t->Key, u.ID),
                                {{"archivo", std::move(bytes)}, {"nombre", nombre}}, {},
                                r.cookie(kCookieSesion).value_or(""));
  pagina(a, w, r, u, *t, &*res);
}

}  // namespace

void plantillaGet(App& a, Respuesta& w, Pedido& r, const User& u, const Table& t) {
  // Exporting needs both the page right and the view right on the table; the import right is
  // enough by itself.
  const bool exporta = canPage(u.Rol, pagina::exportar) && can(u.Rol, t.Key, accion::view);
  if (t.Key == tabla::presupuestos || !(exporta || puedeImportar(u.Rol, t.Key)))
    return sinExportar(a, w, r, &u);
  LecturaGuard g(a.s.mu);
  plantilla(w, t, a.s.D.Config);
}

void registrarRutasImportar(App& a, Router& r) {
  // The handlers hold the App by reference, so it must outlive the router.
  r.manejar("GET", "/t/{table}/importar",
            [&a](Respuesta& w, Pedido& p, const User& u) { importGet(a, w, p, u); });
  r.manejar(
      "POST", "/t/{table}/importar",
      [&a](Respuesta& w, Pedido& p, const User& u) { importPost(a, w, p, u); },
      LimiteCuerpo{.bytes = kLimiteImport, .excedido = demasiadoGrandeImport});
}

}  // namespace tarvelo
