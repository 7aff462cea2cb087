#include "store/validar_util.h"

#include "store/folding.h"

namespace tarvelo::val {

const Row* porNombre(const Data& d, std::string_view tabla, std::string_view nombre) {
  std::string_view n = recorta(nombre);
  for (const Row& r : d.rows(tabla))
    if (igualPlegado(r.get("nombre"), n)) return &r;
  return nullptr;
}

const Row* porId(const Data& d, std::string_view tabla, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const Row& r : d.rows(tabla))
    if (r.get("id") == id) return &r;
  return nullptr;
}

}  // namespace tarvelo::val
