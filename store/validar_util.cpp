#include "store/validar_util.h"

#include "store/folding.h"

namespace tarvelo::val {
std::string_view recortar(std::string_view s) { return recorta(s); }

std::string espaciado(std::string_view s) {
  std::string out;
  bool hueco = false;
  for (size_t i = 0; i < s.size();) {
    size_t ini = i;
    if (esEspacio(leeCp(s, i))) {
      hueco = true;
      continue;
    }
    if (hueco && !out.empty()) out += ' ';
    hueco = false;
    out.append(s.substr(ini, i - ini));
  }
  return out;
}

bool igual(std::string_view a, std::string_view b) { return igualFold(a, b); }

const Row* porNombre(const Data& d, std::string_view tabla, std::string_view nombre) {
  std::string_view n = recortar(nombre);
  for (const Row& r : d.rows(tabla))
    if (igual(r.get("nombre"), n)) return &r;
  return nullptr;
}

const Row* porId(const Data& d, std::string_view tabla, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const Row& r : d.rows(tabla))
    if (r.get("id") == id) return &r;
  return nullptr;
}

}  // namespace tarvelo::val
