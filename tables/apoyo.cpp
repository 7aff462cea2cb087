#include "tables/apoyo.h"

#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"

namespace tarvelo::apoyolista {

bool puedeImportar(std::string_view r, std::string_view tabla) {
  if (tabla == tabla::presupuestos) return false;
  if (!can(r, tabla, accion::add)) return false;
  if (canPage(r, pagina::exportar)) return true;
  return tabla == tabla::productos && (r == rol::admin || r == rol::gerente || r == rol::contador);
}

}  // namespace tarvelo::apoyolista
