// What the year close asks of the counter: which quotes leave with a closed
// year. The quotes' rules live in sales/, which includes exchange/ and never
// the other way round, so sales/ installs this hook when its routes are bound
// (before serving; afterwards it is only read). Left empty, no quote is
// archived.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "store/store.h"

namespace tarvelo {

struct ServiciosCierre {
  // The numbers (nro) of the quotes a close up to hasta (YYYY-MM-DD) moves
  // into the archive. The caller holds the store lock.
  std::function<std::map<std::string, bool>(const Store&, std::string_view hasta)> presuArchivables;
};
ServiciosCierre& serviciosCierre();

}  // namespace tarvelo
