/*
 * Finds a category's subcategories by walking the entries one by one, since a direct key lookup
 * would miss a different case.
 */
#include "tables/guardar_apoyo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "store/cambios.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/variantes.h"

namespace tarvelo::apoyo {

const std::vector<std::string>* subcatsDe(const Config& c, std::string_view categoria) {
  std::string_view cat = recorta(categoria);
  if (cat.empty()) return nullptr;
  // The first equal key wins; the pointer leads into c, so it lasts only as long as that entry.
  for (const auto& [k, v] : c.sub_cat)
    if (igualFold(k, cat)) return &v;
  return nullptr;
}

}  // namespace tarvelo::apoyo
