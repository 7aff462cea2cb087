// A voided sale sends its quote back: the quote accepted into that very sale
// becomes "Pendiente" again (shown "Vencido" when its validity date passed
// meanwhile) and may be sold again. A void of any other sale leaves it alone.
//
// Locks: the caller holds the store's write lock and saves afterwards; the
// rows changed are recorded in the caller's undo first, so a failed save puts
// the quote back with everything else.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/deshacer.h"
#include "store/store.h"

namespace tarvelo {

// Quote nro, accepted into sale venta: every row back to "Pendiente" without
// venta, venta_id and aceptado_por, _rev raised, one change-log entry. Answers
// the state it went back to ("Pendiente" or "Vencido"), or "" when the quote
// is missing, not accepted, or accepted into another sale.
std::string presuVuelve(Store& s, const User& u, std::string_view nro, std::string_view venta,
                        Deshacer& undo);

}  // namespace tarvelo
