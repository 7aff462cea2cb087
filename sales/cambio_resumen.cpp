// The summary of an exchange sale for its printed documents.
#include "sales/cambio_resumen.h"

#include <cmath>

#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"

namespace tarvelo {

std::pair<std::string, std::string> cambioRes::difTxt(std::string_view cuentaCorriente) const {
  // Under half a cent counts as no difference. The method matters only when Dif is negative, since
  // a customer who pays gets the same label for every method.
  if (std::fabs(Dif) < 0.005) return {"SIN DIFERENCIA", money(0)};
  if (Dif > 0) return {"DIFERENCIA A PAGAR", money(Dif)};
  if (igualPlegado(Medio, cuentaCorriente))
    return {"DIFERENCIA A FAVOR (en la cuenta)", money(-Dif)};
  return {"DIFERENCIA A DEVOLVER", money(-Dif)};
}

std::optional<cambioRes> cambioResumen(const Data& d, const Row& row,
                                       const std::vector<const Row*>& rows) {
  if (row.get("cambio_de").empty() && row.get("cambio_id").empty()) return std::nullopt;
  cambioRes r;
  r.De = row.get("cambio_de");
  r.Medio = row.get("medio");
  r.Activo = vigente(row);
  const std::string& nro = row.get("nro");
  // An empty nro would match every return whose cambio is blank, that is, returns that belong to
  // no exchange.
  if (!nro.empty()) {
    for (const Row& dev : d.rows("devoluciones")) {
      if (dev.get("cambio") != nro) continue;
      r.Trajo.push_back(dev);
      r.Valor += num(dev.get("monto"));
    }
  }
  double tomado = 0;
  for (const Row* l : rows) tomado += num(l->get("total"));
  // Taken 2500 against 1800 brought back gives 700, a positive difference to pay.
  r.Dif = centavos(tomado - r.Valor);
  return r;
}

}  // namespace tarvelo
