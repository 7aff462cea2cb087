/*
 * Keeps each table's save steps in one registry, filled from pasosPropios on first use and shared
 * by registration and lookup.
 */
#include "tables/guardar_pasos.h"

#include "tables/por_tabla.h"

namespace tarvelo {
namespace {

PasosPorTabla<PasosGuardado>& registro() {
  static PasosPorTabla<PasosGuardado> r(pasosPropios());
  return r;
}

}  // namespace

void registrarGuardado(std::string_view tabla, PasosGuardado pasos) {
  registro().registrar(tabla, std::move(pasos));
}

const PasosGuardado& pasosGuardado(std::string_view tabla) { return registro().de(tabla); }

}  // namespace tarvelo
