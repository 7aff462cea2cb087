#include "store/subcat.h"

#include "store/store.h"
#include "store/validar_util.h"

namespace tarvelo {
namespace {

const std::vector<std::string>* subcatsDeCategoria(const Config& c, std::string_view cat) {
  for (const auto& [k, subs] : c.sub_cat)
    if (igualFold(k, cat)) return &subs;
  return nullptr;
}

}  // namespace

std::string validarSubcat(const Data& d, Row& row, std::string_view id) {
  std::string sub = val::recortado(row, "subcategoria");
  if (sub.empty()) return "";
  std::string cat = val::recortado(row, "categoria");
  if (cat.empty()) return "Para elegir una subcategoría, elegí primero la categoría.";
  if (const auto* subs = subcatsDeCategoria(d.config, cat)) {
    for (const std::string& s : *subs) {
      if (igualFold(s, sub)) {
        row.set("subcategoria", s);
        return "";
      }
    }
  }
  if (const Row* guardado = val::porId(d, "productos", id)) {
    if (igualFold(guardado->get("categoria"), cat) && igualFold(guardado->get("subcategoria"), sub))
      return "";
  }
  return "La subcategoría \"" + sub + "\" no está cargada dentro de \"" + cat +
         "\". Agregala en Configuración → Subcategorías de producto.";
}
std::string validarSubcat(const Store& s, Row& row, std::string_view id) {
  return validarSubcat(s.D, row, id);
}

}  // namespace tarvelo
