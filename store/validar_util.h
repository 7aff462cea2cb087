// Small helpers shared by the validation units (validar, reglas, bolsas,
// ajustes, variantes_validar, subcat, descuentos): trimming, name look-ups in
// the master tables and case-insensitive comparison. Internal to those units.
// Pure reads of the document; callers hold the store lock.
#pragma once

#include <functional>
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

// While one is alive on this thread, the look-ups of `productos` by name in d
// ask buscar (given the trimmed name) instead of walking the table: a writer
// with the products by name kept for the revision its lock found checks a
// cart of many lines without a walk of the catalogue per check. buscar must
// answer what porNombre answers (debug builds compare them), so the products
// table must not change while it is installed.
class ProductosIndexados {
 public:
  using Buscar = std::function<const Row*(std::string_view)>;
  ProductosIndexados(const Data& d, Buscar buscar);
  ~ProductosIndexados();
  ProductosIndexados(const ProductosIndexados&) = delete;
  ProductosIndexados& operator=(const ProductosIndexados&) = delete;

  // The one installed on this thread for d, or nullptr.
  static const ProductosIndexados* de(const Data& d);
  const Row* buscar(std::string_view nombre) const { return buscar_(nombre); }

 private:
  const Data& d_;
  Buscar buscar_;
  const ProductosIndexados* previo_;
};
inline const Row* producto(const Data& d, std::string_view nombre) {
  return porNombre(d, "productos", nombre);
}

// The first row of the table whose `id` equals id exactly; nullptr for an
// empty id or none.
const Row* porId(const Data& d, std::string_view tabla, std::string_view id);

}  // namespace tarvelo::val
