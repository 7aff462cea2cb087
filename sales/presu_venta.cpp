#include "sales/presu_venta.h"

#include <cmath>

#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/variantes.h"

namespace tarvelo {

namespace {

double leido(std::string_view texto) {
  NumLeido n = leerNum(recorta(texto));
  return n ? n.valor : 0;
}

}  // namespace

std::string presuClave(std::string_view producto, std::string_view variante) {
  return minusculas(recorta(producto)) + "|" + normLabel(variante);
}

bool mismoNum(std::string_view tipeado, std::string_view guardado) {
  return std::fabs(leido(tipeado) - leido(campoAR(recorta(guardado)))) < 1e-9;
}

const std::string& PresuVenta::descuento() const {
  static const std::string vacio;
  return rows.empty() ? vacio : rows.front()->get("descuento");
}

void PresuVenta::aceptar(std::string_view venta, std::string_view ventaId, const User& u) {
  for (Row* r : rows) {
    r->set("estado", "Aceptado");
    r->set("venta", std::string(venta));
    r->set("venta_id", std::string(ventaId));
    r->set("aceptado_por", u.Usuario);
    r->set("_rev", nextRev(r->get("_rev")));
  }
}

Result<std::optional<PresuVenta>> presuDeVenta(Data&, std::string_view nro) {
  std::string_view n = recorta(nro);
  if (n.empty()) return std::optional<PresuVenta>();
  // No quote is stored yet, so every number names one that no longer exists.
  return Status::notFound("El presupuesto " + std::string(n) +
                          " ya no existe. Tocá Vaciar y armá la venta de nuevo.");
}

}  // namespace tarvelo
