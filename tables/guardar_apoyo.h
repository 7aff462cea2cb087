// Helpers of the record save and the sales list that belong to other units
// not written yet (bag openings). Kept in their own namespace so
// the owners' versions can replace them one by one without clashing.
//
// Locks: the functions taking Data read (or, where they say so, change) the
// document under the caller's store lock: the write lock for those that change it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo::apoyo {

// The subcategories configured under the category (the sub_cat key equal to
// the trimmed category ignoring case); nullptr when none.
const std::vector<std::string>* subcatsDe(const Config& c, std::string_view categoria);

}  // namespace tarvelo::apoyo
