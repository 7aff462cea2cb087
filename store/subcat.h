// The check of a product's subcategory against the subcategories configured
// under its category (Config.sub_cat).
//
// Locks: reads the document under the caller's store lock; changes only the
// row given.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

struct Store;

// A blank subcategoria passes; one without a category is refused; one
// configured under the category (ignoring case) is rewritten in the
// configured spelling; an edited product (id not empty) that already had this
// category and subcategory passes unchanged; anything else is refused.
std::string validarSubcat(const Data& d, Row& producto, std::string_view id);
std::string validarSubcat(const Store& s, Row& producto, std::string_view id);

}  // namespace tarvelo
