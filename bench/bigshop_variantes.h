// Variants and bags for the big-shop document: what a clothing corner and a
// loose-goods counter add to it.
#pragma once

#include <cstddef>

#include "store/data.h"

namespace tarvelo::bench {

struct VariantesTienda {
  size_t productos = 500;  // products sold by the unit that get variants
  size_t porProducto = 4;  // variants of each (talles S, M, L, XL)
  size_t bolsas = 12;      // closed bags feeding products sold by the kilo
};

// Adds them to d (a bigShop document): the first products sold by the unit
// get atr1 "Talle" and their variants, each with a code and an opening stock;
// the first products sold by the kilo get a bag each. Ids continue from Seq.
void agregarVariantesYBolsas(Data& d, const VariantesTienda& v = {});

}  // namespace tarvelo::bench
