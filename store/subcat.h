// The subcategories configured under each product category (Config.sub_cat),
// the check of a product's subcategory against them, and the categories
// offered for products.
//
// Locks: none of its own; validarSubcat reads the document it is given and
// changes only the row given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// The list stored under the sub_cat key equal (igualPlegado) to the trimmed
// category; an empty list when there is none or the category is blank. The
// reference lives as long as the settings are not changed.
const std::vector<std::string>& subcatsDe(const Config& c, std::string_view categoria);

// A blank subcategoria passes; one without a category is refused; one
// configured under the category (ignoring case) is rewritten in the
// configured spelling; an edited product (id not empty) that already had this
// category and subcategory passes unchanged; anything else is refused. Ok, or
// the refusal.
Status validarSubcat(const Data& d, Row& producto, std::string_view id);

// The categories to offer in filters and forms: cat_prod in its order, then,
// in the stored order of the products, each product's categoria as stored
// when it is not empty and its lower-case form is not yet among those of the
// list. Here rather than beside the shop kinds (catalogue/categorias.h)
// because the generic list page, below the catalogue, offers them too.
std::vector<std::string> catsProd(const Data& d);

}  // namespace tarvelo
