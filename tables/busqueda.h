// The search text of one record for the list searches: every value of the row
// in the search normal form (store/busca.h), each followed by one space.
//
// The query side (palabrasBusca) and the matching (coincideBusca) live in
// store/busca.h; this is the record side. Every entry counts, bookkeeping
// ones (`_rev`, `_split`, ...) and `id` included; keys never do. Because the
// words of a query hold no white space, a word never matches across two
// values, so the order of the entries does not matter.
//
// Pure functions over the row given, with no lock of their own.
#pragma once

#include <string>

#include "store/row.h"

namespace tarvelo {

// The search text of the row.
std::string textoBusca(const Row& r);
// Appends the search text of the row to out (a sale's lines run together into
// one text; a list reuses one buffer for all its rows).
void textoBuscaEn(std::string& out, const Row& r);

}  // namespace tarvelo
