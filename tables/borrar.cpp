/*
 * Deletes one record in a fixed order: table right, row lookup, revision, per-record right,
 * reason, then the table's own checks from pasosBorrado. Only after these does it touch the
 * document: it notes the undo, adds any log entry, erases the row and writes the file. Refusals
 * before that point leave the document as it was.
 */
#include "tables/borrar.h"

#include "store/cambios.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"
#include "tables/borrar_pasos.h"
#include "tables/guardar.h"

namespace tarvelo {

SalidaBorrar borrarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form) {
  SalidaBorrar out;
  const Table* t = findTable(tabla);
  if (!t || !can(u.Rol, t->Key, accion::del)) {
    out.url = "/";
    out.err = "No tenés permiso para borrar.";
    return out;
  }
  const std::string lista = "/t/" + t->Key;
  const std::string id = form.get("id");
  auto volver = [&](std::string url, std::string err) {
    out.url = std::move(url);
    out.err = std::move(err);
    return out;
  };

  // Locking before the lookup keeps idx pointing at the same row until the erase below, since no
  // other writer can shift the table in between.
  EscrituraGuard lock(s.mu);
  Data& d = s.D;
  const auto& filas = d.rows(t->Key);
  size_t idx = filas.size();
  for (size_t i = 0; i < filas.size(); ++i)
    if (filas[i].get("id") == id) {
      idx = i;
      break;
    }
  if (id.empty() || idx == filas.size())
    return volver(lista, "Eso ya no existe: puede que otra persona lo haya borrado.");
  // A copy, because the row leaves the table below while fecha and the delete steps still refer to
  // this one.
  const Row stored = filas[idx];
  if (form.get("_rev") != stored.get("_rev"))
    return volver(
        lista, "Otra persona cambió esto mientras lo tenías abierto. Recargá para ver lo último.");

  std::string v = form.get("volver");
  std::string ret = v.empty() ? "" : volverOK(v);
  // Both a missing return address and one for which volverOK gives nothing fall back to the
  // table's list.
  if (ret.empty()) ret = lista;

  if (!puedeTocar(u, t->Key, stored))
    return volver(ret, u.Rol == rol::cajero
                           ? "Solo podés borrar tus propios gastos de hoy. Lo demás, pedíselo a un "
                             "administrador o gerente."
                           : "Solo la administradora puede borrar esto: es de otro día.");

  // Checks before anything changes; the log entry comes last.
  const PasosBorrado& pasos = pasosBorrado(t->Key);
  const std::string& fecha = stored.get("fecha");
  std::string motivo(recorta(form.get("motivo")));
  // Rows dated today or later, and rows without a date, need no reason.
  const bool otroDia = esTablaFecha(t->Key) && !fecha.empty() && fecha < today();
  if (otroDia && motivo.empty())
    return volver(ret,
                  "Es de un día anterior: escribí por qué lo borrás (por ejemplo, \"estaba "
                  "cargado dos veces\").");
  BorradoEnCurso b{s, u, *t, stored};
  // Some tables send the refusals of the two checks below to the list instead of the requested
  // address.
  const std::string& rechazo = pasos.rechazoALista ? lista : ret;
  if (pasos.impide)
    if (Status no = pasos.impide(b); !no.ok()) return volver(rechazo, no.message());
  // These tables refer to the record by name, not by id, so the comparison is on nombre ignoring
  // case, and one matching row is enough to refuse.
  for (const Bloqueo& bl : pasos.bloqueos)
    for (const Row& r : d.rows(bl.tabla))
      if (igualPlegado(r.get(bl.campo), stored.get("nombre")))
        return volver(rechazo, "No se puede borrar: \"" + stored.get("nombre") +
                                   "\" tiene movimientos cargados.");

  // The change: the log entry and the removal, both undone if the file write fails.
  Deshacer undo(d, d.Config);
  // Must come before the erase, while idx still marks the row, so that a failed write can put it
  // back in place.
  undo.quitada(d, t->Key, idx);
  // The trim covers a blank categoria or descripcion, which would leave a stray space at one end.
  std::string registro =
      std::string(recorta(stored.get("categoria") + " " + stored.get("descripcion"))) + " · " +
      money(num(stored.get("monto")));
  // A delete from another day is logged with its reason whatever the table; one without that
  // condition is logged only where registraHoy is set.
  if (otroDia)
    logCambio(d, u, t->Title, registro, "Borrado de otro día", dmy(fecha), "borrado: " + motivo);
  else if (pasos.registraHoy)
    logCambio(d, u, t->Title, registro, "Borrado",
              "del " + dmy(fecha) + " (" + stored.get("medio") + ")", "borrado");
  auto& mut = d.rowsMut(t->Key);
  mut.erase(mut.begin() + static_cast<long>(idx));
  // The success message is set only once this write has gone through; on failure the user gets the
  // write's own error.
  if (Status e = escribirCambio(s, undo, kNoSePudoGuardarArchivo); !e.ok())
    return volver(ret, e.message());
  out.url = ret;
  out.ok = "Borrado.";
  return out;
}

}  // namespace tarvelo
