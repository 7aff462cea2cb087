// The one-time token a counter page (sale, purchase, quote, exchange) posts
// with its form, so that a repeated post is recognised and recorded once.
#pragma once

#include <string_view>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// Whether the posted text is a token: 8 to 40 characters, each a lower-case
// ASCII letter or a digit. Anything else counts as no token.
bool tokenValido(std::string_view t);

// The row of the table that carries the token (`_tok`), the one of lowest
// numeric id when several do (the rows of one post share it); nullptr for an
// empty token or none. Reads the document given.
const Row* filaConToken(const Data& d, std::string_view tabla, std::string_view tok);

}  // namespace tarvelo
