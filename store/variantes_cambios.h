// What an edit of a variant changes beyond its own row: the movements that
// name it follow a new label, and the edit's fields go to the change log.
//
// Locks: none of their own. Both change the document given; the caller saves
// (or undoes) afterwards.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// The tables whose rows name a variant by label: ventas, compras, ajustes,
// devoluciones and presupuestos, in that order.
const std::vector<std::string>& tablasVariante();

// Every row of tablasVariante() whose trimmed variante is not blank and whose
// identity key is vkey(producto, viejo) gets variante = nuevo exactly as
// given; gives how many rows changed. Their _rev stays and no change-log
// entry is written for them: the variant's own edit is the logged change.
int renombrarVariante(Data& d, std::string_view producto, std::string_view viejo,
                      std::string_view nuevo);

// One change-log entry per field of the variantes definition, in its order,
// whose text differs byte for byte between antes and despues: table title
// "Variantes", subject despues' producto and " · " + its label when the label
// is not blank.
void logCambiosVariante(Data& d, const User& u, const Row& antes, const Row& despues);

}  // namespace tarvelo
