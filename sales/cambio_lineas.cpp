#include "sales/cambio_lineas.h"

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "tables/guardar_apoyo.h"

namespace tarvelo {

const Row* ventaPorId(const Data& d, std::string_view id) {
  for (const Row& r : d.rows("ventas"))
    if (r.get("id") == id) return &r;
  return nullptr;
}

std::vector<const Row*> lineasDeVenta(const Data& d, const Row& abierta) {
  const std::string& id = abierta.get("id");
  const std::string& grupo = abierta.get("grupo");
  std::vector<const Row*> out;
  for (const Row& r : d.rows("ventas"))
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) out.push_back(&r);
  return out;
}

std::map<std::string, double, std::less<>> devueltoPorLinea(const Data& d) {
  std::map<std::string, double, std::less<>> out;
  for (const Row* r : devVivas(d)) out[r->get("venta_id")] += num(r->get("cantidad"));
  return out;
}

int64_t diasCambio(const Config& c) { return c.cambio_dias > 0 ? c.cambio_dias : 30; }

std::string cambioNoSe(const Config& c, const User& u, const Row& venta) {
  if (!recorta(venta.get("anulada")).empty()) return "Esa venta está anulada: no se puede cambiar.";
  if (!apoyo::puedeCambiar(u, venta, c))
    return "Solo podés hacer cambios de ventas de los últimos " + std::to_string(diasCambio(c)) +
           " días. Para una venta anterior, pedíselo a un administrador o gerente.";
  return "";
}

}  // namespace tarvelo
