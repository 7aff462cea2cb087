/*
 * Fills two slots of the shared ServiciosCierreVer object with the quotes' count and the receipt,
 * so code holding that object reaches both without including the sales headers.
 */
#include "sales/cierre_ver_ganchos.h"

#include "exchange/cierre_ver_ganchos.h"
#include "sales/comprobante.h"
#include "sales/presu.h"

namespace tarvelo {

void registrarGanchosCierreVer(App&, Router&) {
  ServiciosCierreVer& g = serviciosCierreVer();
  g.contarPresupuestos = [](const std::vector<Row>& lineas, std::string_view hoy) {
    return static_cast<int64_t>(presuFilas(lineas, hoy).size());
  };
  g.comprobante = [](App& a, Respuesta& w, const Pedido& r, const User& u, const Store& s,
                     std::string_view id) { comprobanteDe(a, w, r, u, s, id); };
}

}  // namespace tarvelo
