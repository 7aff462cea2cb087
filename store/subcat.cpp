/*
 * Resolves a product's subcategory against the lists kept per category, letting the configured
 * spelling replace the typed one. The check looks in the settings first and at the stored product
 * second, so a subcategory dropped from the settings does not block later edits of products that
 * carry it.
 */
#include "store/subcat.h"

#include <unordered_set>

#include "store/folding.h"
#include "store/store.h"
#include "store/validar_util.h"

namespace tarvelo {

const std::vector<std::string>& subcatsDe(const Config& c, std::string_view categoria) {
  // Static, so the ways out without a match can return a reference that outlives the call.
  static const std::vector<std::string> kNinguna;
  std::string_view cat = recorta(categoria);
  if (cat.empty()) return kNinguna;
  for (const auto& [k, subs] : c.sub_cat)
    if (igualPlegado(k, cat)) return subs;
  return kNinguna;
}

Status validarSubcat(const Data& d, Row& row, std::string_view id) {
  std::string sub = val::recortado(row, "subcategoria");
  if (sub.empty()) return Status::Ok();
  std::string cat = val::recortado(row, "categoria");
  if (cat.empty())
    return Status::Invalid("Para elegir una subcategoría, elegí primero la categoría.");
  // Stored and configured texts may carry blanks the typed ones lost.
  for (const std::string& s : subcatsDe(d.Config, cat)) {
    if (igualPlegado(recorta(s), sub)) {
      row.set("subcategoria", std::string(recorta(s)));
      return Status::Ok();
    }
  }
  // porId gives null for the empty id of a new row, so only edits can pass here; moving the
  // product to another category loses the exception.
  if (const Row* guardado = val::porId(d, "productos", id)) {
    if (igualPlegado(recorta(guardado->get("categoria")), cat) &&
        igualPlegado(recorta(guardado->get("subcategoria")), sub))
      return Status::Ok();
  }
  return Status::Invalid("La subcategoría \"" + sub + "\" no está cargada dentro de \"" + cat +
                         "\". Agregala en Configuración → Subcategorías de producto.");
}
std::vector<std::string> catsProd(const Data& d) {
  std::vector<std::string> out = d.Config.cat_prod;
  std::unordered_set<std::string> vistas;
  for (const std::string& c : out) vistas.insert(minusculas(c));
  for (const Row& p : d.rows("productos")) {
    const std::string& c = p.get("categoria");
    if (blanco(c)) continue;
    // With "Bebidas" configured, a product's "BEBIDAS" adds nothing; among products, the first
    // spelling stored is the one listed.
    if (vistas.insert(minusculas(c)).second) out.push_back(c);
  }
  return out;
}

}  // namespace tarvelo
