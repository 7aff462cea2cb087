// The one-time token a counter page (sale, purchase, quote, exchange) posts
// with its form, so that a repeated post is recognised and recorded once.
#pragma once

#include <string_view>

namespace tarvelo {

// Whether the posted text is a token: 8 to 40 characters, each a lower-case
// ASCII letter or a digit. Anything else counts as no token.
bool tokenValido(std::string_view t);

}  // namespace tarvelo
