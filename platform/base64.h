// Standard base64 (RFC 4648 alphabet with "+" and "/", "=" padding), and the
// URL-safe form without padding.
//
// Decoding is strict: the length must be a multiple of 4, padding only at the
// end, no other characters (no blanks or line breaks). Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvelo::platform {

std::string base64Encode(std::string_view bytes);
// The decoded bytes, or none when text is not valid standard base64.
std::optional<std::string> base64Decode(std::string_view text);

// URL-safe base64 ("-" and "_") without padding, decoded strictly and
// canonically: the unused last bits must be zero, so one value has one text
// (signatures and unlock codes compare as texts).
std::optional<std::string> base64URLDecode(std::string_view text);

}  // namespace tarvelo::platform
