// How long a typed text may be, by the kind of its field, and how much of a
// typed value a message may quote.
//
// The limits stop texts that no shop types (a note of a million characters)
// from entering the data document, where every later save would carry them.
// They are counted in characters (UTF-8 sequences), never in bytes, so an
// accented name is not cut shorter. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/registry.h"

namespace tarvelo {

// The most characters a field of the kind may hold:
//   long (notes, addresses of several lines)        5,000
//   tel (phones, WhatsApp)                              40
//   num, money, pct (typed numbers), date, dateopt      40
//   cuit                                                20
//   every other kind (names, codes, choices, ...)      200
std::size_t limiteCampo(Kind kind);

// Ok when the value fits its field, else the refusal naming the field:
// "Notas es demasiado largo: como máximo 5.000 caracteres."
Status chequearLargo(const Field& f, std::string_view valor);

// The first n characters of a typed value for a message that quotes it, with
// "…" when more followed; the whole value when it is short.
std::string citaCorta(std::string_view valor, std::size_t n = 60);

}  // namespace tarvelo
