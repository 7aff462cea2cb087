/*
 * Builds the JSON text of a cart by stepping through productos at an even stride, so the lines
 * come from the whole table and not just its start.
 */
#include "bench/carrito.h"

#include <algorithm>

#include "sales/firma_precio.h"
#include "store/agg.h"
#include "store/formats.h"

namespace tarvelo::bench {

std::string itemsDeLaTienda(const Data& d, size_t n, double q) {
  const auto& prods = d.rows("productos");
  // 5,000 products and n = 20 give a stride of 250, starting at index 249. The floor of 1 keeps
  // the loop moving when n exceeds the table.
  size_t paso = std::max<size_t>(1, prods.size() / n);
  std::string out = "[";
  size_t puestas = 0;
  for (size_t i = paso - 1; i < prods.size() && puestas < n; i += paso) {
    size_t j = i;
    while (j < prods.size() &&
           (esServicio(prods[j]) || esKg(prods[j]) || !prods[j].get("atr1").empty()))
      ++j;
    // Nothing suitable is left up to the end, so the cart may hold fewer than n lines.
    if (j == prods.size()) break;
    const std::string& nombre = prods[j].get("nombre");
    double p = price(d.Config, prods[j]);
    if (puestas++) out += ",";
    out += "{\"n\":\"" + nombre + "\",\"q\":" + fqty(q) + ",\"p\":" + fqty(p) +
           ",\"p0\":" + fqty(p) + ",\"f0\":\"" + firmaPrecio(nombre, p) +
           "\",\"e\":\"\",\"v\":\"1\",\"vl\":\"\"}";
  }
  return out + "]";
}

}  // namespace tarvelo::bench
