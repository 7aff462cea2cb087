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

std::string guardarMovs(const std::vector<Mov>& movs) {
  if (movs.empty()) return "";
  std::string out = "[";
  for (size_t i = 0; i < movs.size(); ++i) {
    if (i) out += ',';
    // Dates are YYYY-MM-DD: nothing in them needs escaping.
    out += "{\"f\":\"" + movs[i].fecha + "\",\"m\":" + fqty(movs[i].monto) + "}";
  }
  return out + "]";
}

}  // namespace tarvelo::apoyo
