// The closed years' page: GET /cierres lists the closes, previews what closing
// a year would archive, and POST /cierres/cerrar closes it after the typed
// confirmation (the engine: exchange/cierre.h).
//
// Locks: the page reads under the store's read lock; the close takes the
// write lock for the close, the checks after it and the preparation of the
// extra copy, and writes that copy after releasing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

void registrarRutasCierres(App& a, Router& r);

// The integer a form or path gives for a year: optional blanks around an
// optional sign and decimal digits; none otherwise.
std::optional<int64_t> enteroAnio(std::string_view texto);

}  // namespace tarvelo
