#include "tables/guardar_pasos.h"

#include <map>

namespace tarvelo {
namespace {

using Registro = std::map<std::string, PasosGuardado, std::less<>>;

Registro& registro() {
  static Registro r = [] {
    Registro propio;
    for (auto& [tabla, pasos] : pasosPropios()) propio[tabla] = std::move(pasos);
    return propio;
  }();
  return r;
}

}  // namespace

void registrarGuardado(std::string_view tabla, PasosGuardado pasos) {
  registro()[std::string(tabla)] = std::move(pasos);
}

const PasosGuardado& pasosGuardado(std::string_view tabla) {
  static const PasosGuardado kNinguno;
  const Registro& r = registro();
  auto it = r.find(tabla);
  return it == r.end() ? kNinguno : it->second;
}

}  // namespace tarvelo
