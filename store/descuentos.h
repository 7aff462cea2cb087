// Customer discounts: a customer's standing discount and the cap that a role
// may give at the counter without one.
//
// Pure reads of the document given; no lock of their own.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

// The `descuento` of the first customer whose nombre equals the trimmed name
// ignoring case, when it is above 0 and at most 100; otherwise 0.
double descuentoCliente(const Data& d, std::string_view cliente);

// The highest discount in percent a role may give: 100 for admin; else the
// role's entry of desc_max (the built-in vendedor 10, cajero 10 while desc_max
// is absent) when at least 0 and below 100; 100 otherwise.
double topeDescuento(const Config& c, std::string_view rol);

// Checks a typed discount against the role's cap: Ok when acceptable, else
// the refusal. A customer's standing discount is always allowed at exactly
// its value. The upper limit of 100 is the row validator's.
Status controlDescuento(const Data& d, std::string_view rol, std::string_view cliente,
                        std::string_view texto);

}  // namespace tarvelo
