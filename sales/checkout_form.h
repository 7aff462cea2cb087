// What the sale screen posts to the checkout, read before any lock: the cart
// lines (`items`) and the payment legs (`pagos`), both JSON lists.
//
// Strict on purpose: a list that is not valid JSON, an element that is not an
// object, a field of the wrong type or a number that is not finite (1e999)
// makes the whole list unreadable, so the checkout never prices a line it only
// half understood. Missing fields and null read as their zero values. Pure
// functions; no lock, no document.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/pagos.h"

namespace tarvelo {

// One posted cart line.
struct ItemVenta {
  std::string N{};   // n: product name
  double Q = 0;      // q: quantity (kilos for a product sold by the kilo)
  double P = 0;      // p: price per unit the cashier sees or typed
  double P0 = 0;     // p0: price when the line entered the cart
  std::string F0{};  // f0: signature of P0, may be empty
  std::string E{};   // e: "a" when the cashier chose to keep the earlier price
  std::string V{};   // v: the product's _rev as the page had it (not used)
  std::string VL{};  // vl: variant label, empty for none
};

// The cart lines of the text; none when it is unreadable.
std::optional<std::vector<ItemVenta>> leerItemsVenta(std::string_view texto);

// The payment legs of the text (medio, monto, paga_con); none when it is unreadable.
std::optional<std::vector<PagoLeg>> leerPagosVenta(std::string_view texto);

}  // namespace tarvelo
