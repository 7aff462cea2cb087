/*
 * Reduces text to one normal form and matches words in it by plain byte search. palabrasBusca
 * normalises the whole query before cutting it into words. coincideBusca folds nothing itself, so
 * its text must already have gone through normBuscaEn, as the words did. The only shared state is
 * a constant table.
 */
#include "store/busca.h"

#include <cstring>

#include "store/folding.h"

namespace tarvelo {

namespace {

struct AsciiLower {
  char t[128];
  constexpr AsciiLower() : t() {
    for (int c = 0; c < 128; ++c) t[c] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
};
constexpr AsciiLower kLower;

}  // namespace

void normBuscaEn(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII: one table look-up a byte.
    size_t j = i;
    while (j < n && static_cast<unsigned char>(text[j]) < 0x80) ++j;
    // Empty when the character at i is not ASCII; otherwise out grows once for the whole run and
    // the bytes are written in place.
    if (j > i) {
      size_t base = out.size();
      out.resize(base + (j - i));
      char* dst = out.data() + base;
      for (size_t k = i; k < j; ++k) *dst++ = kLower.t[static_cast<unsigned char>(text[k])];
      i = j;
      if (i >= n) break;
    }
    // Lower case first, then fold; the folded letter is not mapped again.
    if (char32_t q = buscaCp(leeCp(text, i))) ponCp(out, q);
  }
}

std::string normBusca(std::string_view text) {
  std::string out;
  normBuscaEn(out, text);
  return out;
}

std::vector<std::string> palabrasBusca(std::string_view query) {
  std::vector<std::string> words;
  std::string norm = normBusca(query);
  std::string_view s = norm;
  size_t ini = std::string_view::npos;
  for (size_t i = 0; i < s.size();) {
    // leeCp moves i past the character, so its start is kept: in "pan de" the space starts at 3
    // and the first word is bytes 0 to 2.
    size_t at = i;
    if (esEspacio(leeCp(s, i))) {
      if (ini != std::string_view::npos) {
        words.emplace_back(s.substr(ini, at - ini));
        ini = std::string_view::npos;
      }
    } else if (ini == std::string_view::npos) {
      ini = at;
    }
  }
  // The last word has no space after it to close it.
  if (ini != std::string_view::npos) words.emplace_back(s.substr(ini));
  return words;
}

bool coincideBusca(std::string_view normText, const std::vector<std::string>& words) {
  for (const auto& w : words) {
    if (w.empty()) continue;
    if (w.size() > normText.size()) return false;
    if (!memmem(normText.data(), normText.size(), w.data(), w.size())) return false;
  }
  return true;
}

}  // namespace tarvelo
