/*
 * Types a stored text as a cell: number, formatted date or plain text.
 */
#include "exchange/expset.h"

#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

Celda cell(std::string_view kind, std::string_view stored) {
  if (kind == "num" || kind == "pct" || kind == "money") {
    // Blank stays an empty cell, not a zero.
    if (recorta(stored).empty()) return std::monostate{};
    return num(stored);
  }
  if (kind == "date" || kind == "dateopt") return dmy(stored);
  return std::string(stored);
}

}  // namespace tarvelo
