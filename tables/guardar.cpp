#include "tables/guardar.h"

#include <fmt/format.h>

#include "store/agg.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/permisos.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "tables/form.h"
#include "tables/guardar_pasos.h"

namespace tarvelo {

std::string volverOK(std::string_view v) {
  constexpr std::string_view pre = "/variantes/producto?id=";
  if (v.size() < 23 || !v.starts_with(pre)) return "";
  if (v.find('\r') != std::string_view::npos || v.find('\n') != std::string_view::npos) return "";
  return std::string(v);
}

namespace {

constexpr std::string_view kNoExiste = "Eso ya no existe: puede que otra persona lo haya borrado.";
constexpr std::string_view kOtraPersona =
    "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.";

// The first row of the table with that id; -1 when none. The one rule by
// which an edit finds, checks and replaces its row.
long indicePorId(const Data& d, std::string_view tabla, std::string_view id) {
  const auto& v = d.rows(tabla);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].get("id") == id) return static_cast<long>(i);
  return -1;
}

// The answer being built, and the ways a save ends early.
struct Pasada {
  const Table& t;
  const PasosGuardado& pasos;
  const Campos& form;
  FotoForm foto;
  std::string id;
  std::string lista;  // "/t/" + key
  SalidaGuardar out;

  // The first posted value of every table field the form posted, with the photo.
  std::map<std::string, std::string> valsBorrador() {
    std::map<std::string, std::string> v;
    for (const Field& f : t.Fields)
      if (form.has(f.Key)) v[f.Key] = form.get(f.Key);
    if (!foto.id.empty()) {
      v["_foto"] = foto.id;
      out.fotoTomada = true;
    }
    if (foto.quitar) v["_quitar_foto"] = "1";
    return v;
  }

  SalidaGuardar volverCon(std::string url, std::string err) {
    out.url = std::move(url);
    out.err = std::move(err);
    return std::move(out);
  }

  // A refusal that re-opens the dialog with what was typed, or the list for
  // tables that keep no draft.
  SalidaGuardar fallarBorrador(std::string msg) {
    if (pasos.sinBorrador)
      return volverCon(id.empty() ? lista : lista + "?edit=" + escaparQuery(id), std::move(msg));
    BorradorGuardar b;
    b.id = id;
    b.vals = valsBorrador();
    b.err = std::move(msg);
    out.borrador = std::move(b);
    return std::move(out);
  }

  SalidaGuardar confirmar(Confirmacion c) {
    BorradorGuardar b;
    b.id = id;
    b.vals = valsBorrador();
    b.conf = std::move(c.lineas);
    b.tit = std::move(c.titulo);
    out.borrador = std::move(b);
    return std::move(out);
  }
};

// The refusals that need no lock: an unknown table, one saved elsewhere, no right.
std::optional<SalidaGuardar> rechazoSinCandado(const Table* t, const PasosGuardado& pasos,
                                               const User& u, const std::string& id,
                                               SalidaGuardar& out) {
  if (!t) {
    out.url = "/";
    out.err = "Sección inexistente.";
    return std::move(out);
  }
  const std::string lista = "/t/" + t->Key;
  if (!pasos.rechazo.empty()) {
    out.url = lista;
    out.err = pasos.rechazo;
    return std::move(out);
  }
  if (!can(u.Rol, t->Key, id.empty() ? accion::add : accion::edit)) {
    out.url = lista;
    out.err = "No tenés permiso para hacer eso.";
    return std::move(out);
  }
  return std::nullopt;
}

// The stored version was changed by someone else, or is not the cashier's to touch.
std::optional<SalidaGuardar> rechazoDeEdicion(Pasada& p, const User& u, const Row& stored) {
  if (p.form.get("_rev") != stored.get("_rev"))
    return p.volverCon(p.lista + "?edit=" + escaparQuery(p.id), std::string(kOtraPersona));
  if (u.Rol == rol::cajero && !puedeTocar(u, p.t.Key, stored))
    return p.volverCon(p.lista,
                       "Solo podés corregir tus propios gastos de hoy. Lo demás, pedíselo a un "
                       "administrador o gerente.");
  return std::nullopt;
}

// An edit keeps what the form does not carry: a locked opening field, the
// stored private cells, cells of fields no longer registered and the fields
// the form did not post.
void mezclarGuardada(GuardadoEnCurso& g, const std::string& campoInicial) {
  Row& row = g.row;
  const Row& stored = g.stored;
  if (!campoInicial.empty() && inicialBloqueadoVigente(g.s, g.t.Key, &stored))
    row.set(campoInicial, campoAR(stored.get(campoInicial)));
  for (const Row::Cell& c : stored)
    if (c.name().starts_with('_') && c.name() != "_rev" && !c.value.empty())
      row.set(c.name(), c.value);
  for (const Row::Cell& c : stored)
    if (!row.has(c.name()) && !g.t.field(c.name()) && c.name() != "id" && !c.value.empty())
      row.set(c.name(), c.value);
  for (const Field& f : g.t.Fields)
    if (!g.form.has(f.Key)) row.set(f.Key, valorForm(stored.get(f.Key), f));
}

// Names typed for customers, suppliers and products take their stored spelling.
void nombresCanonicos(const Data& d, const Table& t, Row& row) {
  for (const Field& f : t.Fields) {
    const char* master = nullptr;
    if (f.Kind == Kind::cli) master = "clientes";
    if (f.Kind == Kind::prov) master = "proveedores";
    if (f.Kind == Kind::prod || f.Kind == Kind::prodkg || f.Kind == Kind::bolsa)
      master = "productos";
    if (master) row.set(f.Key, canonico(d, master, recorta(row.get(f.Key))));
  }
}

// A master record renamed renames it in every row that refers to it.
void renombrarMaestro(GuardadoEnCurso& g, Deshacer& undo) {
  const std::string& viejo = g.stored.get("nombre");
  const std::string& nuevo = g.row.get("nombre");
  if (!igualPlegado(viejo, nuevo)) {
    for (const auto& ref : referencias(g.t.Key)) undo.tabla(g.d, ref.tabla);
    undo.tabla(g.d, g.t.Key);  // a rename may reach other rows of the table itself
    g.renombrados = renombrar(g.d, g.t.Key, viejo, nuevo);
  }
  logCambiosFila(g.d, g.u, g.t, g.stored, g.row);
}

// The change goes into the document; undo records first what each part touches.
void aplicarCambio(GuardadoEnCurso& g, const PasosGuardado& pasos, Deshacer& undo, long idx) {
  Data& d = g.d;
  const std::string& tabla = g.t.Key;
  if (g.revisionConfig) d.Config.rev++;
  if (pasos.aplicar) pasos.aplicar(g, undo);
  if (g.editando) {
    if (g.t.Master) renombrarMaestro(g, undo);
    if (pasos.aplicarEdicion) pasos.aplicarEdicion(g, undo);
    g.row.set("id", g.id);
    g.row.set("_rev", nextRev(g.stored.get("_rev")));
    // The index still names the row: renames rewrite rows in place.
    undo.fila(d, tabla, static_cast<size_t>(idx));
    d.rowsMut(tabla)[static_cast<size_t>(idx)] = g.row;
  } else {
    if (pasos.aplicarAlta) pasos.aplicarAlta(g, undo);
    if (esTablaMov(tabla)) stampMov(g.row, g.u);
    undo.largo(d, tabla);
    addRow(d, tabla, g.row);
  }
  if (pasos.despues) pasos.despues(g);
}

// "Guardado." with what the save did, the validation's warnings and where to go.
SalidaGuardar respuestaGuardado(Pasada& p, const GuardadoEnCurso& g, const Validacion& val) {
  std::string msg =
      g.renombrados > 0
          ? fmt::format("Guardado. Se actualizó el nombre en {} movimientos ya cargados.",
                        g.renombrados)
          : std::string("Guardado.");
  if (!g.extra.empty()) msg += " " + g.extra;
  std::string warn;
  for (const auto& w : val.avisos) warn += (warn.empty() ? "" : " ") + w;
  std::string dest = p.out.volver.empty() ? "" : volverOK(p.out.volver);
  p.out.url = dest.empty() ? p.lista : dest;
  p.out.ok = std::move(msg);
  p.out.warn = std::move(warn);
  return std::move(p.out);
}

}  // namespace

SalidaGuardar guardarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form,
                              const FotoForm& fotoIn) {
  SalidaGuardar out0;
  out0.tabla = std::string(tabla);
  const Table* tp = findTable(tabla);
  const PasosGuardado& pasos = pasosGuardado(tp ? std::string_view(tp->Key) : tabla);
  const std::string id = form.get("id");
  if (auto r = rechazoSinCandado(tp, pasos, u, id, out0)) return std::move(*r);
  const Table& t = *tp;
  out0.volver = form.get("volver");

  Row row;
  for (const Field& f : t.Fields) row.set(f.Key, form.get(f.Key));

  EscrituraGuard lock(s.mu);
  Data& d = s.D;
  Pasada p{t, pasos, form, fotoIn, id, "/t/" + t.Key, std::move(out0)};
  if (!pasos.conFoto) p.foto = {};
  // A photo this request did not store (a draft's) must still be there.
  if (!p.foto.id.empty() && !p.foto.nueva && !fotoExiste(s, p.foto.id)) p.foto.id.clear();
  // The aggregate kept for the revision (the document as this lock found it),
  // only for the tables whose steps read stock, debts or payments.
  std::shared_ptr<const Agg> aggP = pasos.sinCifras ? std::make_shared<const Agg>() : aggVigente(s);
  const Agg& a = *aggP;
  Row stored;
  GuardadoEnCurso g{.s = s,
                    .d = d,
                    .u = u,
                    .t = t,
                    .form = form,
                    .id = id,
                    .editando = !id.empty(),
                    .ri = d.Config.empresa.esRI(),
                    .agg = a,
                    .row = row,
                    .stored = stored,
                    .foto = p.foto,
                    .fotoTomada = p.out.fotoTomada};
  // Whatever a refusal leaves changed in the settings (a subcategory added
  // for the validator, a product code drawn) goes back with this copy.
  const Config configAntes = d.Config;
  auto fallar = [&](const Status& no) {
    d.Config = configAntes;
    return p.fallarBorrador(no.message());
  };

  if (pasos.prepararFila)
    if (Status no = pasos.prepararFila(g); !no.ok()) return fallar(no);

  long idx = -1;
  if (g.editando) {
    idx = indicePorId(d, t.Key, id);
    if (idx < 0) return p.volverCon(p.lista, std::string(kNoExiste));
    stored = d.rows(t.Key)[static_cast<size_t>(idx)];
    if (auto r = rechazoDeEdicion(p, u, stored)) return std::move(*r);
    mezclarGuardada(g, pasos.campoInicial);
  }
  if (!g.editando && pasos.fechaDeHoy && u.Rol != rol::admin && recorta(row.get("fecha")).empty())
    row.set("fecha", today());
  if (pasos.completarFila)
    if (Status no = pasos.completarFila(g); !no.ok()) return fallar(no);
  nombresCanonicos(d, t, row);

  Validacion val =
      validarFila(d, t, row, {.id = id, .rol = u.Rol, .agg = pasos.sinCifras ? nullptr : &a});
  Status no = val.estado;
  if (no.ok() && pasos.validar) no = pasos.validar(g);
  if (!no.ok()) return fallar(no);

  if (form.get("confirmo") != "1" && pasos.confirmar) {
    if (std::optional<Confirmacion> c = pasos.confirmar(g)) {
      d.Config = configAntes;
      return p.confirmar(std::move(*c));
    }
  }

  // Everything from here is undone if the file write fails; the settings copy
  // is the one taken before this request changed them.
  Deshacer undo(d, configAntes);
  aplicarCambio(g, pasos, undo, idx);
  logFecha(d, u, t, g.editando ? &stored : nullptr, row);
  // No step reads g.agg after the change. Let go: the next writer folds this
  // change into the kept aggregate in place, where a holder left would make it
  // copy the whole value.
  aggP.reset();

  if (Status e = escribirCambio(s, undo, kNoSePudoGuardarArchivo); !e.ok()) {
    p.out.fotoTomada = false;
    return p.volverCon(p.lista, e.message());
  }
  return respuestaGuardado(p, g, val);
}

std::string direccionBorrador(const SalidaGuardar& r, std::string_view token) {
  const auto& b = *r.borrador;
  std::string lista = "/t/" + r.tabla;
  std::string tok(token);
  if (b.err.empty()) {
    // A confirmation: products re-open their record, the others a new one.
    if (!b.id.empty()) return lista + "?edit=" + escaparQuery(b.id) + "&conf=" + tok;
    return lista + "?conf=" + tok;
  }
  std::string url = b.id.empty() ? lista + "?conf=" + tok
                                 : lista + "?edit=" + escaparQuery(b.id) + "&conf=" + tok;
  url += "&err=" + escaparQuery(b.err);
  if (!r.volver.empty()) url += "&volver=" + escaparQuery(r.volver);
  return url;
}

}  // namespace tarvelo
