/*
 * Answers each right from the user's role, the row's dates and, for exchanges, the configured
 * window. Dates are compared as text, which works because year-first dates sort in calendar order.
 * The list pages get the same functions the operations call, so what a page offers and what the
 * server accepts follow one rule.
 */
#include "sales/derechos_venta.h"

#include <cstdint>
#include <vector>

#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "tables/lista.h"

namespace tarvelo {

bool deHoy(const Row& r) {
  const std::string hoy = today();
  return r.get("fecha") == hoy || r.get("cargado_en").starts_with(hoy);
}

bool puedeAnular(const User& u, std::string_view tabla, const Row& r) {
  if (u.Rol == rol::admin) return true;
  // Purchases are settled here, so the same-day and own-row rules below don't apply to them.
  if (tabla == tabla::compras) return u.Rol == rol::gerente || deHoy(r);
  if ((tabla == tabla::ventas || tabla == tabla::cobros || tabla == tabla::pagos ||
       tabla == tabla::gastos) &&
      r.get("fecha") != today())
    return false;
  // The user name is compared ignoring case, after the date rule has passed.
  if (u.Rol == rol::vendedor || u.Rol == rol::cajero)
    return igualPlegado(r.get("usuario"), u.Usuario);
  return true;
}

bool puedeDevolver(std::string_view rolKey, const Row& linea) {
  return rolKey == rol::admin || rolKey == rol::gerente || linea.get("fecha") == today();
}

int64_t diasCambio(const Config& c) { return c.cambio_dias > 0 ? c.cambio_dias : 30; }

bool puedeCambiar(const User& u, const Row& venta, const Config& c) {
  if (!can(u.Rol, "ventas", accion::add)) return false;
  if (!vigente(venta)) return false;
  if (u.Rol == rol::admin || u.Rol == rol::gerente) return true;
  // With a window of 30, a sale dated 30 days ago passes and one dated 31 days ago doesn't.
  return venta.get("fecha") >= sumarDias(today(), -diasCambio(c));
}

Status cambioNoSe(const Config& c, const User& u, const Row& venta) {
  // Tested before puedeCambiar, which is also false for a voided line and would lead to the
  // message about the window.
  if (!vigente(venta)) return Status::Invalid("Esa venta está anulada: no se puede cambiar.");
  if (!puedeCambiar(u, venta, c))
    return Status::Denied("Solo podés hacer cambios de ventas de los últimos " +
                          std::to_string(diasCambio(c)) +
                          " días. Para una venta anterior, pedíselo a un administrador o gerente.");
  return Status::Ok();
}

void instalarDerechosVenta() {
  ServiciosLista& sv = serviciosLista();
  sv.puedeAnular = puedeAnular;
  sv.puedeDevolver = puedeDevolver;
  sv.puedeCambiar = puedeCambiar;
}

}  // namespace tarvelo
