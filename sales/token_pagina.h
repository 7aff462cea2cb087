// The one-time token a counter page (sale, purchase, quote, exchange) posts
// with its form, so that a repeated post is recognised and recorded once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// Whether the posted text is a token: 8 to 40 characters, each a lower-case
// ASCII letter or a digit. Anything else counts as no token.
bool tokenValido(std::string_view t);

// The row of the table that carries the token (`_tok`), the one of lowest
// numeric id when several do (the rows of one post share it); nullptr for an
// empty token or none. Reads the document given.
const Row* filaConToken(const Data& d, std::string_view tabla, std::string_view tok);

// The sale rows' answer of filaConToken: that row's id and sale number.
struct Registrada {
  std::string id, nro;
};
// The same for the sales of s, from an index of every sale token kept per
// revision of the sales (appended sales fold in). The caller holds s.mu, in
// any mode; under the write lock it is the sales as the lock found them.
std::optional<Registrada> ventaConToken(const Store& s, const std::string& tok);

}  // namespace tarvelo
