// Small rules of other subsystems that the list page needs and that are not in
// the tree yet, kept here until their owners publish them: the import right
// and the products about to expire. In their own namespace so that the
// owners' versions can replace them one by one without clashing.
//
// Locks: the functions taking Data read the document; their callers hold the
// store's read lock. The rest are pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo::apoyolista {

// The import right of a role on a table.
bool puedeImportar(std::string_view rol, std::string_view tabla);

// Names of the products in stock (not services) whose vence falls on or
// before today + dias, expired ones included, earliest first.
std::vector<std::string> porVencerNombres(const Data& d, const Agg& a, int dias,
                                          std::string_view hoy);

}  // namespace tarvelo::apoyolista
