#include "sales/token_pagina.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace tarvelo {

bool tokenValido(std::string_view t) {
  if (t.size() < 8 || t.size() > 40) return false;
  return std::all_of(t.begin(), t.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

const Row* filaConToken(const Data& d, std::string_view tabla, std::string_view tok) {
  if (tok.empty()) return nullptr;
  const Row* out = nullptr;
  int64_t menor = 0;
  for (const Row& r : d.rows(tabla)) {
    if (r.get("_tok") != tok) continue;
    const std::string& id = r.get("id");
    int64_t n = 0;
    auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    bool numero = ec == std::errc() && p == id.data() + id.size();
    if (!out || (numero && n < menor)) {
      out = &r;
      menor = numero ? n : INT64_MAX;
    }
  }
  return out;
}

}  // namespace tarvelo
