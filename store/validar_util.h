// Small helpers shared by the validation units (validar, reglas, bolsas,
// ajustes, variantes_validar, subcat, descuentos): trimming, name look-ups in
// the master tables and case-insensitive comparison. Internal to those units.
// Pure reads of the document; callers hold the store lock.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/folding.h"
#include "store/row.h"

namespace tarvelo::val {

// The value of the key without Unicode white space at either end.
inline std::string recortado(const Row& r, std::string_view key) {
  return std::string(recorta(r.get(key)));
}

// The first row of the table whose `nombre` equals the trimmed name ignoring
// case, or nullptr. Pointers last while the table's list is not changed.
const Row* porNombre(const Data& d, std::string_view tabla, std::string_view nombre);
inline const Row* producto(const Data& d, std::string_view nombre) {
  return porNombre(d, "productos", nombre);
}

// The first row of the table whose `id` equals id exactly; nullptr for an
// empty id or none.
const Row* porId(const Data& d, std::string_view tabla, std::string_view id);

}  // namespace tarvelo::val
