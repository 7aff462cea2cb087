#include "store/mas_vendidos.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/store.h"

namespace tarvelo {

std::vector<TopP> masVendidos(const Data& d, std::string_view desde, size_t limite) {
  std::unordered_map<std::string_view, double> netos;  // views into the rows
  auto sumar = [&](const std::vector<Row>& filas, double signo) {
    for (const Row& r : filas) {
      if (!vigente(r) || r.get("fecha") < desde) continue;
      netos[r.get("producto")] += signo * num(r.get("cantidad"));
    }
  };
  sumar(d.rows("ventas"), 1);
  sumar(d.rows("devoluciones"), -1);

  std::unordered_set<std::string> productos;
  for (const Row& p : d.rows("productos")) productos.insert(claveFold(p.get("nombre")));

  std::vector<TopP> out;
  for (const auto& [n, u] : netos)
    if (u > kCasiCero && productos.count(claveFold(n)))
      out.push_back(TopP{.N = std::string(n), .U = u});
  std::sort(out.begin(), out.end(), [](const TopP& a, const TopP& b) {
    if (a.U != b.U) return a.U > b.U;
    return antes(a.N, b.N);
  });
  if (out.size() > limite) out.resize(limite);
  return out;
}

std::vector<TopP> masVendidos(const Store& s, std::string_view desde, size_t limite) {
  return masVendidos(s.D, desde, limite);
}

}  // namespace tarvelo
