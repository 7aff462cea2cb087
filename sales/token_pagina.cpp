#include "sales/token_pagina.h"

#include <algorithm>

namespace tarvelo {

bool tokenValido(std::string_view t) {
  if (t.size() < 8 || t.size() > 40) return false;
  return std::all_of(t.begin(), t.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

}  // namespace tarvelo
