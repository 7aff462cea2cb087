/*
 * Folds and compares UTF-8 text one code point at a time: leeCp decodes, a one-character function
 * maps, and the result is either encoded again with ponCp or compared directly. Accent removal and
 * the lower case below U+0250 come from one table built on first use, while case folding of
 * non-ASCII characters asks utf8proc each time. Accent removal answers 0 for a character to drop,
 * so loops that use it must skip that value. antes and mismoNombre stream their folded forms
 * without building strings, and the row look-ups try case folding before the looser name match.
 */
#include "store/folding.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

namespace {

constexpr char32_t kRepl = 0xFFFD;

// The two ranges of the folding table, indexed directly (cheaper than a hash).
constexpr char32_t kLatIni = 0x80, kLatFin = 0x250;  // [ini, fin)
constexpr char32_t kExtIni = 0x1E00, kExtFin = 0x1F00;

struct TablaTildes {
  // 0 = no entry.
  std::array<char32_t, kLatFin - kLatIni> lat{};
  std::array<char32_t, kExtFin - kExtIni> ext{};

  TablaTildes() {
    auto fill = [](char32_t ini, char32_t fin, char32_t* dst) {
      for (char32_t cp = ini; cp < fin; ++cp) {
        utf8proc_int32_t buf[8];
        int last = 0;
        // Decomposition is recursive, so U+01D6 reaches "u" in one step rather than stopping at
        // U+00FC. Only the first code point is kept below; the marks after it are discarded.
        utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), buf, 8,
                                                     UTF8PROC_DECOMPOSE, &last);
        // A canonical decomposition exists when the result differs from the character.
        if (n >= 1 && !(n == 1 && static_cast<char32_t>(buf[0]) == cp))
          dst[cp - ini] = static_cast<char32_t>(buf[0]);
      }
    };
    fill(kLatIni, kLatFin, lat.data());
    fill(kExtIni, kExtFin, ext.data());
    // Must come after both fills, because it reads the accent maps through at().
    fillRapidas();
  }

  // Below U+0250 every mapping is precomputed (no nonspacing marks live there).
  std::array<char32_t, kLatFin> lower{};  // minusculaCp
  std::array<char32_t, kLatFin> antes{};  // lower case of quitaTildes
  std::array<char32_t, kLatFin> busca{};  // quitaTildes of the lower case

  void fillRapidas() {
    for (char32_t cp = 0; cp < kLatFin; ++cp) {
      char32_t l = cp < 0x80
                       ? (cp >= 'A' && cp <= 'Z' ? cp + 32 : cp)
                       : static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
      lower[cp] = l;
    }
    for (char32_t cp = 0; cp < kLatFin; ++cp) {
      char32_t q = cp < 0x80 ? cp : (at(cp) ? at(cp) : cp);
      // For U+00C1, at() gives "A" and lower turns it into "a". The accent goes first here,
      // whereas busca below lowers first and then removes the accent.
      antes[cp] = q < kLatFin
                      ? lower[q]
                      : static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(q)));
      char32_t l = lower[cp];
      char32_t b = l;
      if (l >= 0x80) {
        // A lower case can leave the range of these arrays, as U+023A does with U+2C65. at()
        // accepts any code point and answers 0 outside its two ranges, which keeps the character
        // as it is.
        if (char32_t v = at(l))
          b = v;
        else if (utf8proc_category(static_cast<utf8proc_int32_t>(l)) == UTF8PROC_CATEGORY_MN)
          b = 0;
      }
      busca[cp] = b;
    }
  }

  char32_t at(char32_t cp) const {
    if (cp >= kLatIni && cp < kLatFin) return lat[cp - kLatIni];
    if (cp >= kExtIni && cp < kExtFin) return ext[cp - kExtIni];
    return 0;
  }
};

const TablaTildes& tabla() {
  static const TablaTildes t;
  return t;
}

constexpr unsigned char asciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

bool asciiEspacio(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Next character of antes' folded form: quitaTildes, then lower case.
bool sigAntes(std::string_view s, size_t& i, char32_t& out) {
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      out = asciiLower(c);
      return true;
    }
    char32_t cp = leeCp(s, i);
    if (cp < kLatFin) {
      out = tabla().antes[cp];
      return true;
    }
    char32_t q = quitaTildesCp(cp);
    if (q == 0) continue;  // a nonspacing mark
    out = minusculaCp(q);
    return true;
  }
  return false;
}

// Streams mismoNombre's form: white space runs as one space, ends trimmed,
// accents folded, lower case.
struct FormaIter {
  std::string_view s;
  size_t i = 0;
  bool empezo = false;
  bool espacio = false;

  // Traced on " Á  b": the first space is ignored because empezo is still false, Á gives "a", and
  // the next two spaces only set espacio. Reading "b" then rewinds i and gives one space, and the
  // following call gives "b". Spaces at the end set espacio but no character follows to release
  // it, which is how the end gets trimmed.
  bool next(char32_t& out) {
    while (i < s.size()) {
      size_t antes = i;
      char32_t cp = leeCp(s, i);
      if (cp < 0x80 ? asciiEspacio(static_cast<unsigned char>(cp)) : esEspacio(cp)) {
        if (empezo) espacio = true;
        continue;
      }
      empezo = true;
      if (espacio) {
        espacio = false;
        i = antes;  // read this character again after the space
        out = ' ';
        return true;
      }
      if (cp < 0x80) {
        out = asciiLower(static_cast<unsigned char>(cp));
        return true;
      }
      char32_t q = quitaTildesCp(cp);
      if (q == 0) continue;
      out = minusculaCp(q);
      return true;
    }
    return false;
  }
};

}  // namespace

char32_t leeCpLento(std::string_view s, size_t& i) {
  utf8proc_int32_t cp = -1;
  utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                                        static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
  if (n <= 0 || cp < 0) {
    // Moving one byte even on failure is what makes the decoding loops end. A broken sequence does
    // not swallow what follows: the byte 0xC3 before "a" gives U+FFFD and then "a".
    ++i;
    return kRepl;
  }
  i += static_cast<size_t>(n);
  return static_cast<char32_t>(cp);
}

void ponCpLento(std::string& out, char32_t cp) {
  // Has to precede the encoding: utf8proc would write a surrogate as three bytes that are not
  // valid UTF-8, and nothing at all for a value above U+10FFFF.
  if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(cp))) cp = kRepl;
  utf8proc_uint8_t buf[4];
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

char32_t quitaTildesCp(char32_t cp) {
  if (cp < 0x80) return cp;
  if (char32_t v = tabla().at(cp)) return v;
  // Lets decomposed text meet composed text: "a" followed by U+0301 loses the mark and becomes the
  // same "a" that U+00E1 maps to.
  if (utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_MN) return 0;
  return cp;
}

char32_t minusculaCp(char32_t cp) {
  if (cp < 0x80) return asciiLower(static_cast<unsigned char>(cp));
  if (cp < kLatFin) return tabla().lower[cp];
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

char32_t plegarCp(char32_t cp) {
  if (cp < 0x80) return asciiLower(static_cast<unsigned char>(cp));
  utf8proc_int32_t buf[4];
  int last = 0;
  utf8proc_ssize_t n =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), buf, 4, UTF8PROC_CASEFOLD, &last);
  // Several code points cannot be returned as one. U+1E9E folds to "ss", so it falls through to
  // its lower case U+00DF; U+00DF also folds to "ss" and stays itself, so the two still meet.
  if (n == 1) return static_cast<char32_t>(buf[0]);
  // Only a full folding exists. U+0130 has no simple one (it folds to itself);
  // for the rest (ẞ, the Greek letters with iota) the simple folding is the lower case.
  if (cp == 0x130) return cp;
  return minusculaCp(cp);
}

char32_t buscaCp(char32_t cp) {
  if (cp < kLatFin) return tabla().busca[cp];
  char32_t l = minusculaCp(cp);
  return quitaTildesCp(l);
}

bool esEspacio(char32_t cp) {
  if (cp < 0x80) return asciiEspacio(static_cast<unsigned char>(cp));
  // U+0085 is a control character by category, so the switch below would miss it.
  if (cp == 0x85) return true;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

std::vector<std::pair<char32_t, char32_t>> tablaTildes() {
  std::vector<std::pair<char32_t, char32_t>> out;
  for (char32_t cp = kLatIni; cp < kLatFin; ++cp)
    if (char32_t v = tabla().at(cp)) out.emplace_back(cp, v);
  for (char32_t cp = kExtIni; cp < kExtFin; ++cp)
    if (char32_t v = tabla().at(cp)) out.emplace_back(cp, v);
  return out;
}

std::string quitaTildes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // A removed mark adds nothing. A NUL byte in the text is kept, since the ASCII branch copies
    // it before this test for 0.
    if (char32_t q = quitaTildesCp(leeCpLento(text, i))) ponCp(out, q);
  }
  return out;
}

std::string minusculas(std::string_view text) {
  std::string out;
  // Only a first estimate: a lower case may take more bytes, as U+023A (two) does with U+2C65
  // (three).
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(asciiLower(c)));
      ++i;
      continue;
    }
    ponCp(out, minusculaCp(leeCpLento(text, i)));
  }
  return out;
}

std::string_view recorta(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && asciiEspacio(static_cast<unsigned char>(text[b]))) ++b;
  size_t e = text.size();
  while (e > b && asciiEspacio(static_cast<unsigned char>(text[e - 1]))) --e;
  // With ASCII characters at both ends, no wider space can be left to trim, so the decoding walk
  // is skipped.
  bool ascii = (b == text.size() || static_cast<unsigned char>(text[b]) < 0x80) &&
               (e == b || static_cast<unsigned char>(text[e - 1]) < 0x80);
  if (ascii) return text.substr(b, e - b);
  // Non-ASCII at an end: walk forward, keeping the end of the last non-space.
  size_t ini = text.size(), fin = 0;
  // For a space, U+00A0, "ab" and a space, ini stops at byte 3 and fin at byte 5, which gives
  // "ab". ini equal to the size means that no visible character was found.
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    if (!esEspacio(leeCp(text, i))) {
      if (ini == text.size()) ini = at;
      fin = i;
    }
  }
  if (ini == text.size()) return {};
  return text.substr(ini, fin - ini);
}

std::string palabras(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool hueco = false;
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    if (esEspacio(leeCp(text, i))) {
      // A gap counts only once there is output, and it is written only before a later word, so
      // neither end gets a space.
      hueco = !out.empty();
    } else {
      if (hueco) out.push_back(' ');
      hueco = false;
      // Copies the original bytes, so an invalid byte passes through instead of turning into
      // U+FFFD.
      out.append(text.substr(at, i - at));
    }
  }
  return out;
}

std::string_view recortaAscii(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && asciiEspacio(static_cast<unsigned char>(text[b]))) ++b;
  size_t e = text.size();
  while (e > b && asciiEspacio(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

std::string_view recortaEspacioYTabulador(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

namespace {
char minusculaAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string minusculasAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = minusculaAscii(c);
  return out;
}

bool igualSinCasoAscii(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since std::equal reads as many bytes from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return minusculaAscii(x) == minusculaAscii(y);
         });
}

bool empiezaSinCasoAscii(std::string_view text, std::string_view prefijo) {
  return text.size() >= prefijo.size() &&
         igualSinCasoAscii(text.substr(0, prefijo.size()), prefijo);
}

std::string clavePlegada(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) ponCp(out, plegarCp(leeCp(text, i)));
  return out;
}

bool igualPlegado(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    // Both bytes must be ASCII for this shortcut: "s" also equals the two-byte "ſ", so a mixed
    // pair needs the folding below. For the same reason the byte lengths are not compared up
    // front.
    if (ca < 0x80 && cb < 0x80) {
      if (asciiLower(ca) != asciiLower(cb)) return false;
      ++i;
      ++j;
      continue;
    }
    char32_t x = leeCp(a, i), y = leeCp(b, j);
    if (x != y && plegarCp(x) != plegarCp(y)) return false;
  }
  return i == a.size() && j == b.size();
}

bool antes(std::string_view a, std::string_view b) {
  // Common ASCII prefix first: most names differ there.
  size_t i = 0, n = std::min(a.size(), b.size());
  for (; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    // Stops before consuming the byte, so both streams start again at the same place. "Ana" and
    // "Aña" stop at byte 1, then fold to the same letters, and the final byte comparison puts
    // "Ana" first.
    if ((ca | cb) >= 0x80) break;
    ca = asciiLower(ca);
    cb = asciiLower(cb);
    if (ca != cb) return ca < cb;
  }
  size_t j = i;
  char32_t x = 0, y = 0;
  for (;;) {
    bool hx = sigAntes(a, i, x);
    bool hy = sigAntes(b, j, y);
    if (!hx || !hy) {
      if (hx != hy) return hy;  // the shorter folded form comes first
      break;
    }
    if (x != y) return x < y;
  }
  return a < b;  // equal once folded: byte order, capitals first
}

bool mismoNombre(std::string_view a, std::string_view b) {
  FormaIter x{a}, y{b};
  char32_t cx = 0, cy = 0;
  for (;;) {
    bool hx = x.next(cx);
    bool hy = y.next(cy);
    if (hx != hy) return false;
    if (!hx) return true;
    if (cx != cy) return false;
  }
}

std::string formaNombre(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  FormaIter it{name};
  char32_t cp = 0;
  while (it.next(cp)) ponCp(out, cp);
  return out;
}

std::string findFold(const std::vector<std::string>& allowed, std::string_view typed) {
  std::string_view t = recorta(typed);
  for (const auto& a : allowed)
    if (igualPlegado(a, t)) return a;
  return {};
}

const Row* parecido(const Data& d, std::string_view table, std::string_view name) {
  const auto& rows = d.rows(table);
  // Two full passes, so that a match that respects accents wins wherever it stands. With rows
  // "Jose" and "José", the name "JOSÉ" finds the second; a single loop testing both rules would
  // stop at the first.
  for (const auto& r : rows)
    if (igualPlegado(r.get("nombre"), name)) return &r;
  for (const auto& r : rows)
    if (mismoNombre(r.get("nombre"), name)) return &r;
  return nullptr;
}

std::string canonico(const Data& d, std::string_view table, std::string_view name) {
  // Without this an empty name would match a row whose nombre is blank and could return its
  // spaces.
  if (name.empty()) return {};
  if (const Row* r = parecido(d, table, name)) return r->get("nombre");
  return std::string(name);
}

}  // namespace tarvelo
