/*
 * Compares the price each cart line entered with against today's, and describes the undecided
 * lines where they differ.
 */
#include "sales/precios_movidos.h"

#include <cmath>

#include "store/agg.h"
#include "store/formats.h"
#include "store/permisos.h"

namespace tarvelo {

std::vector<std::string> preciosMovidos(const Data& d, const ProductosPorNombre& prods,
                                        const std::vector<ItemVenta>& items, std::string_view rol,
                                        const std::function<bool(const ItemVenta&)>& conservar) {
  std::vector<std::string> notas;
  for (const ItemVenta& it : items) {
    const Row* prod = prods.de(it.N);
    // Without a catalogue row or a positive earlier price there is nothing to compare.
    if (!prod || it.P0 <= 0 || it.E == "a") continue;
    if (conservar && conservar(it)) continue;
    // A price equal to P0 cannot be told from one left untouched, so it does not count as typed
    // and the line is still compared.
    if (precioLibre(d.Config, rol, *prod) && std::fabs(it.P - it.P0) > kTolPlata) continue;
    double hoy = price(d.Config, *prod);
    if (std::fabs(hoy - it.P0) > kTolPlata)
      notas.push_back("\"" + prod->get("nombre") + "\" (antes " + money(it.P0) + ", ahora " +
                      money(hoy) + ")");
  }
  return notas;
}

}  // namespace tarvelo
