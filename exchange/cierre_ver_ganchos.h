// What the closed-year pages take from the sales counter, which includes
// exchange/ and so cannot be called from here: the quotes' grouping and the
// sale receipt over a given store. sales/ installs both before serving
// (registrarGanchosCierreVer); the quotes list itself comes through
// serviciosLista().presupuestos. Set once at start-up, read afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "store/row.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

struct ServiciosCierreVer {
  // How many quotes the quote lines make, grouped as the quotes list does.
  // Unset: one quote per distinct number.
  std::function<int64_t(const std::vector<Row>& lineas, std::string_view hoy)> contarPresupuestos;
  // The whole answer of the receipt of sale line id read from the store
  // given (the PDF, or the 404 page). Unset: the 404 page.
  std::function<void(App&, Respuesta&, const Pedido&, const User&, const Store&,
                     std::string_view id)>
      comprobante;
};
ServiciosCierreVer& serviciosCierreVer();

}  // namespace tarvelo
