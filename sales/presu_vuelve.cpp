/*
 * Reopens a quote when its sale is voided. It checks the first row, resets every row after
 * recording it in the undo, and logs one change for the whole quote.
 */
#include "sales/presu_vuelve.h"

#include "sales/presu.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"

namespace tarvelo {

std::string presuVuelve(Store& s, const User& u, std::string_view nro, std::string_view venta,
                        Deshacer& undo) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  const std::vector<size_t> pos = presuPosiciones(d, nro);
  if (pos.empty()) return "";
  std::vector<Row>& rows = d.rowsMut(kTablaPresu);
  const Row& primera = rows[pos.front()];
  // A quote since sold again as sale 12 is not reopened by voiding sale 9.
  if (primera.get("estado") != estadoPresu::aceptado || primera.get("venta") != venta) return "";

  for (size_t i : pos) {
    undo.fila(d, std::string(kTablaPresu), i);
    Row& r = rows[i];
    r.set("estado", std::string(estadoPresu::pendiente));
    r.erase("venta");
    r.erase("venta_id");
    r.erase("aceptado_por");
    r.set("_rev", nextRev(r.get("_rev")));
  }
  // Computed after the loop, because it must read the row already set back to "Pendiente".
  const std::string estado(estadoCalculado(rows[pos.front()], today()));
  const std::string numero(recorta(nro));
  logCambio(d, u, "Presupuestos", "Presupuesto " + numero, "Estado",
            "Aceptado (venta " + std::string(venta) + ")", estado + ": se anuló la venta");
  return estado;
}

}  // namespace tarvelo
