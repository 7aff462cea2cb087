// A cart over the big shop as the sale screen posts it, for the benchmarks of
// the checkout and the quote save.
#pragma once

#include <cstddef>
#include <string>

#include "store/data.h"

namespace tarvelo::bench {

// The `items` JSON of n goods spread over the whole products table (no
// services, kilo goods or products with variants), q units each at today's
// price with this process's signature of it.
std::string itemsDeLaTienda(const Data& d, size_t n, double q);

}  // namespace tarvelo::bench
