/*
 * Looks up the token of a form post among the stored rows. filaConToken scans the given table on
 * each call, while ventaConToken answers for sales from a kept index that anotarTokens fills and
 * extends. Both apply the same lowest-id rule, so a change to one must be matched in the other.
 */
#include "sales/token_pagina.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // The whole id must parse: "12a" stops before the end, and an empty or overflowing id gives an
    // error.
    auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    bool numero = ec == std::errc() && p == id.data() + id.size();
    if (!out || (numero && n < menor)) {
      out = &r;
      // A non-numeric first match ranks as INT64_MAX, so ids "x", "12", "7" move the choice to 12,
      // then 7.
      menor = numero ? n : INT64_MAX;
    }
  }
  return out;
}

namespace {

// Every token of the sale rows seen so far with what ventaConToken gives for
// it (and the smallest id as a number, INT64_MAX when it is not one), kept per
// revision of the sales; appended sales fold in, in table order.
struct TokensVentas {
  size_t filas = 0;
  std::unordered_map<std::string, std::pair<Registrada, int64_t>> de;
};

void anotarTokens(TokensVentas& t, const std::vector<Row>& ventas) {
  // Resuming at filas holds only while the rows already counted stay unchanged.
  for (size_t i = t.filas; i < ventas.size(); ++i) {
    const Row& r = ventas[i];
    const std::string& tok = r.get("_tok");
    if (tok.empty()) continue;
    const std::string& id = r.get("id");
    int64_t n = 0;
    auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    bool numero = ec == std::errc() && p == id.data() + id.size();
    auto [it, nuevo] = t.de.try_emplace(tok);
    // A new token's entry is still blank here, so nuevo forces the first write whatever the id.
    if (nuevo || (numero && n < it->second.second))
      it->second = {Registrada{id, r.get("nro")}, numero ? n : INT64_MAX};
  }
  t.filas = ventas.size();
}

}  // namespace

std::optional<Registrada> ventaConToken(const Store& s, const std::string& tok) {
  if (tok.empty()) return std::nullopt;
  const std::vector<Row>& ventas = s.D.rows("ventas");
  auto t = s.derivados.obtener<TokensVentas>(
      s.mu, "ventas:tokens", {"ventas"},
      [&ventas] {
        TokensVentas x;
        anotarTokens(x, ventas);
        return x;
      },
      [&ventas](TokensVentas& x) { anotarTokens(x, ventas); });
  auto it = t->de.find(tok);
  if (it == t->de.end()) return std::nullopt;
  // Copies the strings out, so the answer does not depend on the index staying alive.
  return it->second.first;
}

}  // namespace tarvelo
