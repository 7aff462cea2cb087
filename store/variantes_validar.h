// Resolving and validating the variant of a row.
//
// resolverVariante turns what someone typed or scanned into a movement row's
// product and variant (a product name, "Producto · variante", or a variant's
// bar code) and checks that the product's variants allow it. validarVariante
// checks a row of the variantes table itself.
//
// Locks: none of their own. Both read the document they are given (they run
// inside the row validation of a save) and change only the row given.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// For a row of ventas, compras or ajustes: finds the product (by name, by the
// text before the last "·", or by a variant's bar code), writes its stored
// nombre to producto, and checks the variant against the product's variants,
// writing the variant's stored label or removing a blank variante. Ok when
// acceptable or when no product was found (the field check reports that);
// else the refusal.
Status resolverVariante(const Data& d, Row& mov);

// For a row of variantes (id: the stored row's, empty for a new one): the
// product must exist and be neither a service nor sold by the kilo; values are
// tidied and may not hold "/" or "·"; the combination must be new for the
// product; a variant with movements keeps its product; a code must be unused.
// Ok, or the refusal.
Status validarVariante(const Data& d, Row& variante, std::string_view id);

}  // namespace tarvelo
