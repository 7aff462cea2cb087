// Finding the rows of one sale by the id of any of its lines.
#include "sales/venta_lineas.h"

namespace tarvelo {

std::optional<LineasVenta> lineasDeVenta(const Data& d, std::string_view id) {
  if (id.empty()) return std::nullopt;
  const auto& ventas = d.rows("ventas");
  LineasVenta v;
  for (const Row& r : ventas) {
    if (r.get("id") == id) {
      v.ancla = &r;
      break;
    }
  }
  if (!v.ancla) return std::nullopt;
  const std::string& grupo = v.ancla->get("grupo");
  for (const Row& r : ventas)
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) v.lineas.push_back(&r);
  const std::string& nro = v.ancla->get("nro");
  v.numero = nro.empty() ? "-" : nro;
  return v;
}

bool esLineaKg(const Row& r) { return r.get("unidad") == "kg"; }

}  // namespace tarvelo
