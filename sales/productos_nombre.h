// The products by name, as every look-up by name at the counter takes them:
// the first `productos` row whose nombre equals the name ignoring case. Built
// once per request so a cart of many lines does not scan the catalogue per
// line.
//
// Points into the document: use it under the store lock it was built under,
// and only while the products table is not changed.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

class ProductosPorNombre {
 public:
  explicit ProductosPorNombre(const Data& d);
  // The product named so (ignoring case), or null.
  const Row* de(std::string_view nombre) const;

 private:
  std::unordered_map<std::string, const Row*> porNombre_;
};

}  // namespace tarvelo
