// Looking past accents, capitals and spacing in names.
//
// The folding table maps every code point of U+00C0-U+024F and U+1E00-U+1EFF
// that has a canonical decomposition to the first code point of that
// decomposition (497 entries: á -> a, Ñ -> N, Ǣ -> Æ). It is built once from
// utf8proc's Unicode data on first use (a thread-safe static) and only read
// afterwards, so every function here may run on any thread without a lock.
// Letters with no canonical decomposition (Æ, Ø, ß, Đ, Ł, ı) stay as they are.
//
// Texts are UTF-8; a byte that does not start a valid sequence counts as the
// character U+FFFD, so invalid input is never a crash or a loop.
//
// parecido/canonico read the document they are given, with no lock of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

struct Data;
class Row;

// --- Characters ------------------------------------------------------------

// Decodes the character at s[i] and moves i past it; an invalid or truncated
// sequence gives U+FFFD and moves one byte. Needs i < s.size().
char32_t leeCpLento(std::string_view s, size_t& i);
inline char32_t leeCp(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // Two-byte sequences (all of Latin, Greek, Cyrillic) decode inline.
  if (c >= 0xC2 && c < 0xE0 && i + 1 < s.size()) {
    auto d = static_cast<unsigned char>(s[i + 1]);
    if ((d & 0xC0) == 0x80) {
      i += 2;
      return (static_cast<char32_t>(c & 0x1F) << 6) | (d & 0x3F);
    }
  }
  return leeCpLento(s, i);
}
// Appends the UTF-8 bytes of cp (U+FFFD for what is not a scalar value).
void ponCpLento(std::string& out, char32_t cp);
inline void ponCp(std::string& out, char32_t cp) {
  if (cp < 0x80)
    out.push_back(static_cast<char>(cp));
  else
    ponCpLento(out, cp);
}

// The folding rule for one character: below U+0080 unchanged; a key of the
// table becomes its value; a nonspacing mark (Mn) becomes 0 (removed); any
// other character unchanged (U+0000 itself stays 0).
char32_t quitaTildesCp(char32_t cp);
// The simple one-to-one Unicode lower-case mapping.
char32_t minusculaCp(char32_t cp);
// The key under which igualPlegado compares a character: its simple case folding
// (one code point), e.g. 'A', 'a' -> 'a', 'ſ' -> 's', 'ς' -> 'σ', 'ẞ' -> 'ß'.
char32_t plegarCp(char32_t cp);
// The search normal form of one character: minusculaCp, then quitaTildesCp
// (0 = removed). Table-driven below U+0250.
char32_t buscaCp(char32_t cp);
// Unicode white space (space separators, line and paragraph separators, tab,
// line breaks, U+0085, U+00A0 and the other no-break spaces included).
bool esEspacio(char32_t cp);

// The folding table as (key, value) pairs in key order (497 of them).
std::vector<std::pair<char32_t, char32_t>> tablaTildes();

// --- Texts -----------------------------------------------------------------

// quitaTildesCp applied to every character: "Ñandú" -> "Nandu".
std::string quitaTildes(std::string_view text);
// The simple lower-case mapping applied to every character: "ÁRBOL" -> "árbol".
// This is the key under which look-ups keep names.
std::string minusculas(std::string_view text);
// The text without Unicode white space (esEspacio) at either end: the trim of
// everything a person types.
std::string_view recorta(std::string_view text);
// Nothing but Unicode white space (or nothing at all).
inline bool blanco(std::string_view text) { return recorta(text).empty(); }
// The words of the text joined by single spaces: every run of Unicode white
// space one space, none at the ends.
std::string palabras(std::string_view text);
// The text without ASCII white space (space, \t \n \v \f \r) at either end:
// for machine texts (template output, codes, a file's contents), where a
// no-break space is content.
std::string_view recortaAscii(std::string_view text);
// The text without HTTP's optional white space (space and tab) at either end.
std::string_view recortaEspacioYTabulador(std::string_view text);
// Case rules of machine texts (HTTP names, template markers, interface
// names): only A-Z and a-z meet; every other byte is itself.
std::string minusculasAscii(std::string_view text);
bool igualSinCasoAscii(std::string_view a, std::string_view b);
bool empiezaSinCasoAscii(std::string_view text, std::string_view prefijo);
// Equal ignoring case under simple case folding (each character's lower- or
// upper-case forms meet): "EFECTIVO" == "efectivo", "ſ" == "s"; accents count.
bool igualPlegado(std::string_view a, std::string_view b);

// The key under which igualPlegado compares a whole text: plegarCp of every
// character. igualPlegado(a, b) exactly when clavePlegada(a) == clavePlegada(b), so a
// map keyed by it finds names ignoring case in one look-up.
std::string clavePlegada(std::string_view text);

// --- Names -----------------------------------------------------------------

// The order of names in every list: accent-folded lower-case forms first,
// their bytes when those are equal (so "ANA" < "ana", "Ana" < "Aña").
// A strict weak ordering; folds on the fly without allocating.
bool antes(std::string_view a, std::string_view b);
// Same name: equal once white space runs become one space (and ends are
// trimmed), accents are folded and letters lower-cased.
// "  Azúcar   Blanca " is "azucar blanca"; "Azúcar-Blanca" is not.
bool mismoNombre(std::string_view a, std::string_view b);
// The form mismoNombre compares, for keying many names at once.
std::string formaNombre(std::string_view name);

// The allowed text that the typed one means: the first element of the list
// equal to the trimmed text under igualPlegado, in the list's own form; "" when
// none is.
std::string findFold(const std::vector<std::string>& allowed, std::string_view typed);

// --- Rows a name means ------------------------------------------------------

// The first row of the table whose `nombre` equals the name under igualPlegado
// (not trimmed), else the first whose `nombre` is mismoNombre with it, else
// nullptr. A missing table is empty. The pointer lives as long as the row does.
const Row* parecido(const Data& d, std::string_view table, std::string_view name);
// The stored `nombre` of the row parecido finds, else the name as given; an
// empty name gives "".
std::string canonico(const Data& d, std::string_view table, std::string_view name);

}  // namespace tarvelo
