#include "exchange/expset.h"

#include <algorithm>

#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

Celda cell(std::string_view kind, std::string_view stored) {
  if (kind == "num" || kind == "pct" || kind == "money") {
    if (recorta(stored).empty()) return std::monostate{};
    return num(stored);
  }
  if (kind == "date" || kind == "dateopt") return dmy(stored);
  return std::string(stored);
}

namespace {

// Characters of a UTF-8 text: the bytes that start one.
int caracteres(std::string_view t) {
  int n = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::vector<int> widths(const expSet& x) {
  std::vector<int> w;
  w.reserve(x.Cols.size());
  for (const std::string& c : x.Cols) w.push_back(caracteres(c) + 4);
  for (const auto& fila : x.Filas)
    for (size_t j = 0; j < fila.size() && j < w.size(); ++j)
      if (const auto* t = std::get_if<std::string>(&fila[j]))
        w[j] = std::max(w[j], caracteres(*t) + 3);
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = std::clamp(w[i], 12, 50);
    const bool texto = i < x.Tipos.size() && x.Tipos[i] == "text";
    if (!texto) w[i] = std::max(w[i], 14);
  }
  return w;
}

}  // namespace tarvelo
