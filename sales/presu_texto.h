// The WhatsApp message of a quote: the greeting, one bullet line per item,
// the subtotal and discount when the lines add up to more than the total, the
// total, the validity sentence and the company footer. It ends without a line
// break; the page escapes it and the click-to-chat link encodes it.
//
// Reads the settings given (the live ones: business name, Empresa.Pie), with
// no lock of its own.
#pragma once

#include <string>

#include "sales/presu.h"
#include "store/data.h"

namespace tarvelo {

std::string textoPresu(const Config& cfg, const PresuFila& f);

// money with "$ " written "$": "$1.234,50", "-$1.234,50".
std::string plataCorta(double v);

}  // namespace tarvelo
