#include "sales/cambio_lineas.h"

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"

namespace tarvelo {

const Row* ventaPorId(const Data& d, std::string_view id) {
  for (const Row& r : d.rows(tabla::ventas))
    if (r.get("id") == id) return &r;
  return nullptr;
}

std::vector<const Row*> lineasDeVenta(const Data& d, const Row& abierta) {
  const std::string& id = abierta.get("id");
  const std::string& grupo = abierta.get("grupo");
  std::vector<const Row*> out;
  for (const Row& r : d.rows(tabla::ventas))
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) out.push_back(&r);
  return out;
}

std::map<std::string, double, std::less<>> devueltoPorLinea(const Data& d) {
  std::map<std::string, double, std::less<>> out;
  for (const Row* r : devVivas(d)) out[r->get("venta_id")] += num(r->get("cantidad"));
  return out;
}

}  // namespace tarvelo
