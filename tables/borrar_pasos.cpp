/*
 * Holds the per-table rules that decide whether a record may be deleted: a registry seeded with
 * the built-in tables, and the refusal functions those entries point to. A delete looks its table
 * up through pasosBorrado and gets back settings and a callable; nothing here removes a row. Each
 * refusal reads the stored row, some also the store's data, and returns Ok or an Invalid status
 * carrying the user's text.
 */
#include "tables/borrar_pasos.h"

#include <fmt/format.h>

#include <cmath>

#include "store/bolsas.h"
#include "store/formats.h"
#include "store/variantes.h"
#include "tables/por_tabla.h"

namespace tarvelo {
namespace {

// Built on the first call, so the built-in entries are already in place when registrarBorrado adds
// or replaces one.
PasosPorTabla<PasosBorrado>& registro() {
  static PasosPorTabla<PasosBorrado> r(pasosBorradoPropios());
  return r;
}

// Movements are tested before opening stock: a variant with 3 movements and an opening stock of 5
// is refused for the movements alone.
Status variante(BorradoEnCurso& b) {
  std::string lab = varLabel(b.stored);
  int64_t n = usosVarianteVigentes(b.s, b.stored.get("producto"), lab);
  if (n > 0)
    return Status::Invalid(fmt::format(
        "No se puede borrar la variante \"{}\": tiene {} movimientos cargados.", lab, n));
  double st = num(b.stored.get("stock_inicial"));
  // The absolute value makes a negative opening stock block too, while a remainder up to kCasiCero
  // does not.
  if (std::fabs(st) > kCasiCero)
    return Status::Invalid(fmt::format(
        "No se puede borrar la variante \"{}\": tiene stock inicial ({}). Ponelo en 0 primero.",
        lab, qty(st)));
  return Status::Ok();
}

Status producto(BorradoEnCurso& b) {
  const Data& d = b.s.D;
  const std::string& nombre = b.stored.get("nombre");
  if (size_t nv = variantesDe(d, nombre).size(); nv > 0)
    return Status::Invalid(fmt::format(
        "No se puede borrar: \"{}\" tiene {} variantes cargadas. Borralas primero desde "
        "Variantes y fotos.",
        nombre, nv));
  // Several bags may draw on one loose product; the message names just the first, so the refusal
  // can return for the next.
  if (auto bolsas = bolsasDe(d, nombre); !bolsas.empty())
    return Status::Invalid("No se puede borrar: \"" + nombre + "\" es el suelto que alimenta \"" +
                           bolsas.front()->get("nombre") + "\". Sacalo primero de esa bolsa.");
  return Status::Ok();
}

Status saldoInicial(BorradoEnCurso& b) {
  double saldo = num(b.stored.get("saldo_inicial"));
  // Debt and credit both block, since the amount lives in this row's own field and would go with
  // it.
  if (std::fabs(saldo) > kTolPlata)
    return Status::Invalid("No se puede borrar: \"" + b.stored.get("nombre") +
                           "\" tiene un saldo inicial de " + money(saldo) +
                           " (deuda que arrastra). Primero dejalo en cero con un cobro o un pago.");
  return Status::Ok();
}

}  // namespace

void registrarBorrado(std::string_view tabla, PasosBorrado pasos) {
  registro().registrar(tabla, std::move(pasos));
}

const PasosBorrado& pasosBorrado(std::string_view tabla) { return registro().de(tabla); }

std::vector<std::pair<std::string, PasosBorrado>> pasosBorradoPropios() {
  std::vector<std::pair<std::string, PasosBorrado>> out;
  out.emplace_back(tabla::productos, PasosBorrado{.bloqueos = {{"ventas", "producto"},
                                                               {"compras", "producto"},
                                                               {"ajustes", "producto"},
                                                               {"devoluciones", "producto"},
                                                               {"aperturas", "bolsa"},
                                                               {"aperturas", "suelto"}},
                                                  .impide = producto,
                                                  .rechazoALista = true});
  out.emplace_back(tabla::clientes, PasosBorrado{.bloqueos = {{"ventas", "cliente"},
                                                              {"cobros", "cliente"},
                                                              {"devoluciones", "cliente"}},
                                                 .impide = saldoInicial,
                                                 .rechazoALista = true});
  out.emplace_back(tabla::proveedores,
                   PasosBorrado{.bloqueos = {{"compras", "proveedor"}, {"pagos", "proveedor"}},
                                .impide = saldoInicial,
                                .rechazoALista = true});
  // No bloqueos here: a variant is identified by product plus label, not by one name field, so
  // variante counts its uses itself.
  out.emplace_back(tabla::variantes, PasosBorrado{.impide = variante});
  out.emplace_back(tabla::gastos, PasosBorrado{.registraHoy = true});
  return out;
}

}  // namespace tarvelo
