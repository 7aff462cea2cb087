// Has the price moved: the cart lines (of a sale or a quote) whose product's
// price changed since the line entered the cart and that nobody decided about.
// Reads the document given, with no lock of its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sales/checkout_form.h"
#include "sales/productos_nombre.h"
#include "store/data.h"

namespace tarvelo {

// Each such line as "\"Yerba\" (antes $ 1.000, ahora $ 1.100)", in cart order.
// Decided lines are left out: those kept at the earlier price (E "a"), those
// whose price the role may type (store/permisos.h) and was typed, and those
// conservar says the caller keeps (a quote's price in force).
std::vector<std::string> preciosMovidos(
    const Data& d, const ProductosPorNombre& prods, const std::vector<ItemVenta>& items,
    std::string_view rol, const std::function<bool(const ItemVenta&)>& conservar = {});

}  // namespace tarvelo
