// The cash handed over at the counter ("paga con"): the banknotes the sale
// screen offers, and the bound above which no real payment can be (a barcode
// scanned into the box, say), which the page and the checkout both refuse.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

// The settings' banknotes, or 1.000, 2.000, 10.000 and 20.000 when none are set.
std::vector<double> billetesVuelto(const Config& c);

// The refusal of cash handed over above the leg's amount plus 100 of the
// largest banknote, naming both amounts; Ok for any other.
Status pagaConImposible(const Config& c, double pagaCon, double monto);

}  // namespace tarvelo
