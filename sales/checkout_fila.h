// One sale row of the checkout before validation, and the price it is charged:
// a price typed by hand, the quote's price for the part a quote covers, the
// earlier price the cashier kept (only with this process's signature of it,
// made today), or today's price, which the row validator puts in.
//
// Pure over the document; the checkout calls it under the store's write lock.
#pragma once

#include <string>
#include <vector>

#include "sales/checkout_form.h"
#include "sales/presu_venta.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// What every row of one sale shares when it is priced.
struct VentaEnCurso {
  const PresuVenta* presu = nullptr;  // the quote the sale comes from, or none
  std::string descPresu{};            // discount text of the parts the quote covers
  std::string descOtras{};            // discount text of the other parts
  bool preciosLibres = false;         // the role is admin or gerente, or permitir_precio_venta
};

// One part of a cart line: all of it, or the part a quote covers and the rest.
struct ParteVenta {
  double q = 0;
  bool presupuestada = false;
};

struct FilaVenta {
  Row row{};
  std::vector<std::string> avisos{};
};

// The marker on a row whose precio_unit the validator must keep (and give no
// automatic customer discount). The checkout removes it after validation.
inline constexpr std::string_view kKeep = "_keep";

// The row of a part of the line: nota "Venta rápida", producto, variante,
// cantidad (numAR of the part), the part's discount text and the price rule.
// producto is the productos row named like the line (ignoring case), or null.
FilaVenta filaVenta(const Data& d, const VentaEnCurso& v, const ItemVenta& it, const Row* producto,
                    const ParteVenta& parte);

}  // namespace tarvelo
