/*
 * Looks up a sale and its lines, by a scan when only the Data is at hand and through the index
 * when the Store is, and adds up what was returned. Both ways have to pick the same rows.
 */
#include "sales/cambio_lineas.h"

#include <optional>

#include "sales/venta_lineas.h"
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
  // Without the empty test, a sale with no grupo would take in the other rows that have none.
  for (const Row& r : d.rows(tabla::ventas))
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) out.push_back(&r);
  return out;
}

const Row* ventaPorId(const Store& s, std::string_view id) {
  const std::optional<size_t> i = primeraDeVentas(s, id);
  return i ? &s.D.rows(tabla::ventas)[*i] : nullptr;
}

std::vector<const Row*> lineasDeVenta(const Store& s, const Row& abierta) {
  const std::vector<Row>& ventas = s.D.rows(tabla::ventas);
  std::vector<const Row*> out;
  for (size_t i : filasDeLaVenta(s, abierta.get("id"), abierta.get("grupo")))
    out.push_back(&ventas[i]);
  return out;
}

std::map<std::string, double, std::less<>> devueltoPorLinea(const Data& d) {
  std::map<std::string, double, std::less<>> out;
  // A new key starts at 0, so returns of 1 and 2 on one line give 3.
  for (const Row* r : devVivas(d)) out[r->get("venta_id")] += num(r->get("cantidad"));
  return out;
}

}  // namespace tarvelo
