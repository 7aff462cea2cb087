/*
 * Rejects a quote in two layers: presuRechazar deals with the right, the text length, the lock and
 * the redirects, while rechazarPresu does the lookup, the state check, the row changes and the log
 * entry. The undo record is opened before the first change and goes to escribirCambio with the
 * finished document.
 */
#include "sales/presu_rechazar.h"

#include "sales/presu.h"
#include "sales/textos_posteados.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/rows.h"
#include "web/router.h"

namespace tarvelo {

Status rechazarPresu(Store& s, const User& u, std::string_view nroDado,
                     std::string_view motivoDado) {
  s.mu.AssertWriteHeld();
  const std::string nro(recorta(nroDado));
  const std::string motivo(recorta(motivoDado));
  Data& d = s.D;
  const std::vector<size_t> pos = presuPosiciones(d, nro);
  if (pos.empty()) return Status::NotFound("Ese presupuesto no existe.");
  std::vector<Row>& rows = d.rowsMut(kTablaPresu);
  const Row& primera = rows[pos.front()];
  if (presuCerrado(primera.get("estado")))
    return Status::Conflict("Este presupuesto ya está " + minusculas(primera.get("estado")) +
                            ": no se puede rechazar.");
  // Has to be read before the loop, because primera refers to a row the loop rewrites. The
  // computed state is logged, so a lapsed quote shows as expired before its rejection.
  const std::string antes(estadoCalculado(primera, today()));

  Deshacer undo(d, d.Config);
  for (size_t i : pos) {
    // The row is recorded before it is touched; recorded after the sets, it would restore the
    // rejected values.
    undo.fila(d, std::string(kTablaPresu), i);
    Row& r = rows[i];
    r.set("estado", std::string(estadoPresu::rechazado));
    r.set("motivo_rechazo", motivo);
    r.set("rechazado_por", u.Usuario);
    r.set("_rev", nextRev(r.get("_rev")));
  }
  // A reason of "caro" is logged as "Rechazado: caro"; without a reason the state stands alone.
  const std::string despues = motivo.empty() ? std::string(estadoPresu::rechazado)
                                             : std::string(estadoPresu::rechazado) + ": " + motivo;
  logCambio(d, u, "Presupuestos", "Presupuesto " + nro, "Estado", antes, despues);
  return escribirCambio(s, undo);
}

void presuRechazar(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Campos& f = r.form();
  const std::string nro(recorta(f.get("nro")));
  const std::string volver = "/presupuestos/" + escaparPorciento(nro);
  if (!can(u.Rol, kTablaPresu, accion::edit)) {
    redir(w, r, volver, "", "No tenés permiso para cambiar presupuestos.");
    return;
  }
  if (Status m = textoLargo({{campoDe(kTablaPresu, "motivo_rechazo"), f.get("motivo")}}); !m.ok()) {
    redir(w, r, volver, "", m.message());
    return;
  }
  // st lives outside the block so the redirects can read it once the lock is released.
  Status st;
  {
    EscrituraGuard g(a.s.mu);
    st = rechazarPresu(a.s, u, nro, f.get("motivo"));
  }
  // A missing quote has no page to return to, so this answer goes to the list.
  if (st.isNotFound()) {
    redir(w, r, "/t/presupuestos", "", st.message());
  } else if (!st.ok()) {
    redir(w, r, volver, "", st.message());
  } else {
    redir(w, r, volver, "Presupuesto " + nro + " rechazado. Ya no se puede pasar a venta.", "");
  }
}

}  // namespace tarvelo
