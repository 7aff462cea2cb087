// UTF-8 read character by character for the spreadsheet files: each valid
// character with its bytes, each byte that starts no valid character as
// kReemplazo with that one byte (overlong forms, surrogates and values past
// U+10FFFF count as invalid).
#pragma once

#include <string_view>

namespace tarvelo {

inline constexpr char32_t kReemplazo = 0xFFFD;

// The length of the valid character at s[i], or 0 when there is none.
inline size_t largoUtf8(std::string_view s, size_t i, char32_t& c) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char b0 = b(0);
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  size_t n;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

template <class F>
void recorrerUtf8(std::string_view s, F&& f) {
  for (size_t i = 0; i < s.size();) {
    char32_t c;
    size_t n = largoUtf8(s, i, c);
    if (n == 0) {
      f(kReemplazo, s.substr(i, 1));
      ++i;
    } else {
      f(c, s.substr(i, n));
      i += n;
    }
  }
}

inline bool esUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t c;
    size_t n = largoUtf8(s, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace tarvelo
