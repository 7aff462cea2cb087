#include "sales/productos_nombre.h"

#include "store/folding.h"
#include "store/registry.h"

namespace tarvelo {

ProductosPorNombre::ProductosPorNombre(const Data& d) {
  const auto& filas = d.rows(tabla::productos);
  porNombre_.reserve(filas.size());
  // clavePlegada is the key under which igualPlegado compares names; the first row
  // of each name wins.
  for (const Row& p : filas) porNombre_.try_emplace(clavePlegada(p.get("nombre")), &p);
}

const Row* ProductosPorNombre::de(std::string_view nombre) const {
  auto it = porNombre_.find(clavePlegada(nombre));
  return it == porNombre_.end() ? nullptr : it->second;
}

}  // namespace tarvelo
