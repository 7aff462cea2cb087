/*
 * Checks how texts are compared, ordered and looked up when case, accents and spacing may differ.
 * The accent table is tested first against utf8proc as an independent reference, then the
 * character functions built for folding and trimming, and then the name functions: igualPlegado
 * ignores case but not accents, while mismoNombre ignores case, accents and spacing. parecido and
 * canonico apply these to the rows of a Data. The last test feeds broken UTF-8 to the folding and
 * comparison functions.
 */
#include "store/folding.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {
namespace {

// ponCp appends to the string it is given, so this starts from an empty one.
std::string u8(char32_t cp) {
  std::string s;
  ponCp(s, cp);
  return s;
}

// The folding table holds exactly the pairs the rule describes: every code point
// of the two Latin ranges with a canonical decomposition, mapped to the first
// code point of its NFD form (checked here through utf8proc's string NFD, a
// different path from the one the table is built with).
TEST(FoldingTabla, MatchesTheCanonicalDecompositions) {
  auto t = tablaTildes();
  // The sizes checked in this test have to add up: 488 values in ASCII plus 9 outside it make 497.
  ASSERT_EQ(t.size(), 497u);
  std::map<char32_t, char32_t> m(t.begin(), t.end());
  size_t ascii = 0;
  for (auto [k, v] : t) {
    EXPECT_TRUE((k >= 0xC0 && k <= 0x24F) || (k >= 0x1E00 && k <= 0x1EFF))
        << std::hex << static_cast<uint32_t>(k);
    std::string s = u8(k);
    // utf8proc allocates this result and the caller has to free it. The full NFD is needed, not
    // one step: U+01D6 goes all the way down to "u" with two marks, and the table is expected to
    // give 'u'.
    utf8proc_uint8_t* nfd = utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(s.c_str()));
    ASSERT_NE(nfd, nullptr);
    utf8proc_int32_t first = -1;
    // A length of -1 tells utf8proc that the text ends at a NUL. For U+00C1 the NFD is "A" plus
    // U+0301, so first is 0x41.
    utf8proc_iterate(nfd, -1, &first);
    // A key whose NFD equals itself would have no place in the table. This reads nfd, so it must
    // stay ahead of the free.
    EXPECT_NE(std::string(reinterpret_cast<char*>(nfd)), s) << std::hex << static_cast<uint32_t>(k);
    std::free(nfd);
    EXPECT_EQ(v, static_cast<char32_t>(first)) << std::hex << static_cast<uint32_t>(k);
    if (v < 0x80) ++ascii;
  }
  EXPECT_EQ(ascii, 488u);
  // No other code point of the ranges decomposes.
  for (char32_t cp = 0x80; cp < 0x1F00; ++cp) {
    // Jumps the gap between the two ranges, so the loop covers 0x80 to 0x24F and then 0x1E00 to
    // 0x1EFF.
    if (cp == 0x250) cp = 0x1E00;
    if (m.count(cp)) continue;
    std::string s = u8(cp);
    utf8proc_uint8_t* nfd = utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(s.c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(nfd)), s)
        << std::hex << static_cast<uint32_t>(cp);
    std::free(nfd);
  }
  const std::pair<char32_t, char32_t> pairs[] = {
      {0xC0, 'A'},   {0xC7, 'C'},    {0xD1, 'N'},    {0xDC, 'U'},   {0xE1, 'a'},   {0xE9, 'e'},
      {0xED, 'i'},   {0xF1, 'n'},    {0xF3, 'o'},    {0xFA, 'u'},   {0xFC, 'u'},   {0x130, 'I'},
      {0x1EF9, 'y'}, {0x1D6, 'u'},   {0x1EC7, 'e'},  {0x1E2, 0xC6}, {0x1FC, 0xC6}, {0x1E3, 0xE6},
      {0x1FD, 0xE6}, {0x1EE, 0x1B7}, {0x1EF, 0x292}, {0x1FE, 0xD8}, {0x1FF, 0xF8}, {0x1E9B, 0x17F},
  };
  // m[k] inserts zero for a missing key, so a lost pair shows up as a mismatch and not as a crash.
  for (auto [k, v] : pairs) EXPECT_EQ(m[k], v) << std::hex << static_cast<uint32_t>(k);
  // The nine are the pairs listed above with a hexadecimal value, such as 0x1E2 to 0xC6.
  size_t nonAscii = std::count_if(t.begin(), t.end(), [](auto p) { return p.second >= 0x80; });
  EXPECT_EQ(nonAscii, 9u);
  // Letters without a canonical decomposition are not keys.
  for (char32_t cp : {0xC6, 0xD8, 0xDF, 0x110, 0x141, 0x131, 0x1C4, 0x1C5, 0x132, 0x13F, 0xE6, 0xF8,
                      0xF0, 0x111, 0xAA, 0xBA, 0xB7})
    EXPECT_EQ(m.count(cp), 0u) << std::hex << static_cast<uint32_t>(cp);
}

// Folding is a single step that leaves case alone. In "Łódź" the ó and ź lose their marks, but Ł
// stays, because its stroke is not a canonical decomposition.
TEST(FoldingChars, QuitaTildes) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ñandú", "Nandu"},
      {"Azúcar", "Azucar"},
      {"e\u0301", "e"},  // combining acute removed
      {"\u0301", ""},    // a lone mark vanishes
      {"Æon Ørsted ß Łódź", "Æon Ørsted ß Łodz"},
      {"\u01E2", "\u00C6"},  // folds to a non-ASCII letter, not again
      {"Ǆ ĳ", "Ǆ ĳ"},        // compatibility only
      {"€ · º", "€ · º"},
      {"plain ASCII 123", "plain ASCII 123"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(quitaTildes(in), out) << in;
  // Zero is the answer for a combining mark, which has no base letter to give, and also for code
  // point 0 itself.
  EXPECT_EQ(quitaTildesCp(0x301), 0u);
  EXPECT_EQ(quitaTildesCp(0), 0u);
  EXPECT_EQ(quitaTildesCp('x'), U'x');
}

TEST(FoldingChars, MinusculasAndSpaces) {
  // Lowercasing maps one code point to one: İ becomes a plain "i" with no dot mark after it.
  EXPECT_EQ(minusculas("ÁRBOL Ñ İ ÆØ"), "árbol ñ i æø");
  EXPECT_EQ(minusculas("ẞ"), "ß");  // simple mapping, never "ss"
  for (char32_t cp : {0x20, 0x09, 0x0A, 0x0D, 0x85, 0xA0, 0x2003, 0x2028, 0x202F, 0x3000})
    EXPECT_TRUE(esEspacio(cp)) << std::hex << static_cast<uint32_t>(cp);
  // Zero-width space and the byte order mark are invisible but do not count as white space, so
  // trimming leaves them in place.
  for (char32_t cp : {U'a', U'\u200B', U'\uFEFF', U'\0', U'\u00B7'})
    EXPECT_FALSE(esEspacio(cp)) << std::hex << static_cast<uint32_t>(cp);
  EXPECT_EQ(recorta("  hola  "), "hola");
  EXPECT_EQ(recorta("\u00a0\u3000hola mundo\u2003\n"), "hola mundo");
  EXPECT_EQ(recorta(" \u00a0 "), "");
  EXPECT_EQ(recorta(""), "");
  EXPECT_EQ(recorta("é"), "é");
  EXPECT_EQ(recorta(" \xC3"), "\xC3");  // a truncated sequence is kept, not spun on
}

// The three white-space rules side by side: what a person types is trimmed of
// any Unicode space; a machine text only of ASCII white space, so a no-break
// space stays content.
TEST(FoldingChars, TrimsByWhoWroteTheText) {
  struct {
    const char* texto;
    const char* recortado;
    const char* recortadoAscii;
    // True in exactly the cases where recorta leaves nothing, so it follows the Unicode rule and
    // not the ASCII one.
    bool blanco;
    // Unlike the two trims, this also joins inner runs into one plain space: "M\t\tRoja" becomes
    // "M Roja".
    const char* palabras;
  } casos[] = {
      {.texto = " \t hola \r\n",
       .recortado = "hola",
       .recortadoAscii = "hola",
       .blanco = false,
       .palabras = "hola"},
      {.texto = "\u00a0hola\u00a0",
       .recortado = "hola",
       .recortadoAscii = "\u00a0hola\u00a0",
       .blanco = false,
       .palabras = "hola"},
      {.texto = "\v\f", .recortado = "", .recortadoAscii = "", .blanco = true, .palabras = ""},
      {.texto = "\u2003",
       .recortado = "",
       .recortadoAscii = "\u2003",
       .blanco = true,
       .palabras = ""},
      {.texto = " remera \u00a0 M\t\tRoja ",
       .recortado = "remera \u00a0 M\t\tRoja",
       .recortadoAscii = "remera \u00a0 M\t\tRoja",
       .blanco = false,
       .palabras = "remera M Roja"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(recorta(c.texto), c.recortado) << c.texto;
    EXPECT_EQ(recortaAscii(c.texto), c.recortadoAscii) << c.texto;
    EXPECT_EQ(blanco(c.texto), c.blanco) << c.texto;
    EXPECT_EQ(palabras(c.texto), c.palabras) << c.texto;
  }
}

// Case folding is one to one and keeps accents, so "ß" differs from "ss" and "cafe" from "café". İ
// does not equal "i" here, although minusculas turns one into the other.
TEST(FoldingChars, IgualFold) {
  const struct {
    const char *a, *b;
    bool eq;
  } cases[] = {
      {"Efectivo", "EFECTIVO", true},
      {"café", "CAFÉ", true},
      {"cafe", "café", false},
      {"ſ", "S", true},
      {"σ", "ς", true},
      {"K", "\u212A", true},
      {"ß", "ss", false},
      {"ẞ", "ß", true},
      {"", "", true},
      {"a", "", false},
      {"Ñandú", "ñANDÚ", true},
      {"ab", "abc", false},
      {"İ", "i", false},
      {"ᾈ", "ᾀ", true},
      {"\xff", "\xfe", true},  // both invalid: both read as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(igualPlegado(c.a, c.b), c.eq) << c.a << " / " << c.b;
}

// Names compare first without accents or case, so "Ñandú" sorts as "nandu", between "Nacho" and
// "Oscar". Ties are then broken: "Ana" before "Aña", "ANA" before "ana". Æ does not fold and lands
// after "Zorro".
TEST(FoldingNombres, Antes) {
  const std::pair<const char*, const char*> before[] = {
      {"ana", "Bruno"}, {"Álvaro", "Beatriz"}, {"Nacho", "Ñandú"}, {"Ñandú", "Oscar"},
      {"ANA", "ana"},   {"Ana", "Aña"},        {"Zorro", "Æon"},   {"Ana", "Ana María"},
      {"", "a"},        {"e\u0301", "f"},      {"café", "cafes"},  {"Café", "café"},
  };
  for (const auto& [a, b] : before) {
    EXPECT_TRUE(antes(a, b)) << a << " < " << b;
    EXPECT_FALSE(antes(b, a)) << b << " !< " << a;
  }
  // std::sort requires that no element come before itself, and that has to hold for an invalid
  // byte too.
  for (const char* a : {"ana", "", "Ñandú", "\xff"}) EXPECT_FALSE(antes(a, a)) << a;

  std::vector<std::string> names = {"Oscar",  "ñandú", "Æon", "Bruno", "ana",    "Ñandú",
                                    "Álvaro", "Nacho", "ANA", "Zorro", "Beatriz"};
  // std::sort is not stable, but the result is still fixed, because antes separates even "Ñandú"
  // from "ñandú".
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return antes(a, b); });
  const std::vector<std::string> want = {"Álvaro", "ANA",   "ana",   "Beatriz", "Bruno", "Nacho",
                                         "Ñandú",  "ñandú", "Oscar", "Zorro",   "Æon"};
  EXPECT_EQ(names, want);
}

TEST(FoldingNombres, MismoNombre) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"  Azúcar   Blanca ", "azucar blanca", true},
      {"Azúcar Blanca", "Azúcar-Blanca", false},
      {"Café  Molido", "cafe molido", true},
      {"Cafe", "Café ", true},
      {"Caf", "Café", false},
      {"Cafe\u0301", "Café", true},
      {"Café\u00a0Molido", "cafe\tmolido", true},
      {"", "   ", true},
      {"a b", "ab", false},
      {"ANA", "ana", true},
      {"Æon", "aeon", false},
      {"a \u0301 b", "a  b", false},  // the lone mark leaves its two spaces
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mismoNombre(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(mismoNombre(c.b, c.a), c.same) << c.b << " / " << c.a;
    // Equal forms and mismoNombre must agree, so that comparing stored forms gives the same answer
    // as comparing the names.
    EXPECT_EQ(formaNombre(c.a) == formaNombre(c.b), c.same) << c.a << " / " << c.b;
  }
  EXPECT_EQ(formaNombre("  Azúcar \n  Blanca "), "azucar blanca");
}

// The answer is the list's own spelling, after trimming the text looked for. An empty answer means
// not found.
TEST(FoldingNombres, FindFold) {
  const std::vector<std::string> medios = {"Efectivo", "Transferencia", "Débito"};
  EXPECT_EQ(findFold(medios, "efectivo"), "Efectivo");
  EXPECT_EQ(findFold(medios, "  EFECTIVO \t"), "Efectivo");
  EXPECT_EQ(findFold(medios, "Tarjeta"), "");
  EXPECT_EQ(findFold(medios, "DÉBITO"), "Débito");
  EXPECT_EQ(findFold(medios, "debito"), "");  // accents count
  EXPECT_EQ(findFold(medios, ""), "");
  EXPECT_EQ(findFold({}, "x"), "");
}

// Ids count from "1" in the order given, so a test can tell which of two similar names was picked.
Data conProductos(std::initializer_list<const char*> names) {
  Data d;
  auto& rows = d.rowsMut("productos");
  int id = 1;
  for (const char* n : names) rows.push_back(Row{{"id", std::to_string(id++)}, {"nombre", n}});
  return d;
}

TEST(FoldingNombres, ParecidoPrefersCaseOnlyMatch) {
  Data d = conProductos({"Cafe", "Café", "Azúcar"});
  // "Cafe" comes first and matches without accents, but the second row differs from the text by
  // case alone and must win.
  const Row* r = parecido(d, "productos", "CAFÉ");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->get("id"), "2");
  r = parecido(d, "productos", "cafe\u0301");  // only the folded form matches: the first one
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->get("id"), "1");
  EXPECT_EQ(parecido(d, "productos", "Te"), nullptr);
  EXPECT_EQ(parecido(d, "clientes", "Cafe"), nullptr);  // a missing table is empty
  r = parecido(d, "productos", " azucar ");  // not trimmed for the first pass, but same name
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->get("id"), "3");
}

// Gives the stored spelling of a matching name, or else the text exactly as it came, also when the
// table is missing.
TEST(FoldingNombres, Canonico) {
  Data d = conProductos({"Azúcar", "Yerba Mate"});
  EXPECT_EQ(canonico(d, "productos", "azucar"), "Azúcar");
  EXPECT_EQ(canonico(d, "productos", "YERBA  mate"), "Yerba Mate");
  EXPECT_EQ(canonico(d, "productos", "harina"), "harina");
  EXPECT_EQ(canonico(d, "productos", ""), "");
  EXPECT_EQ(canonico(d, "clientes", "azucar"), "azucar");
}

bool validUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    utf8proc_int32_t cp;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                              static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    // A negative count is an invalid sequence. Stopping at zero as well keeps the loop from
    // standing still.
    if (n <= 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

// Arbitrary bytes (broken sequences, surrogates, overlong forms) never crash or
// spin, and the folded outputs are valid UTF-8.
TEST(FoldingInvalid, ArbitraryBytes) {
  // The fixed seed makes a failure repeatable; the round number in the message then identifies the
  // text.
  std::mt19937 rng(12345);
  // Neighbouring pieces can join: "\xC3" followed by "\xA9" is a valid "é", so good and broken
  // sequences meet at random places.
  const std::string pieces[] = {
      "\xC3", "\xA9",     "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xFF", "a",
      " ",    "\xC2\xA0", "é",        "\u0301",       "Ñ"};
  for (int n = 0; n < 2000; ++n) {
    std::string s;
    int len = static_cast<int>(rng() % 12);
    for (int k = 0; k < len; ++k) s += pieces[rng() % std::size(pieces)];
    std::string q = quitaTildes(s), l = minusculas(s), f = formaNombre(s);
    EXPECT_TRUE(validUtf8(q) && validUtf8(l) && validUtf8(f)) << n;
    EXPECT_TRUE(mismoNombre(s, s));
    EXPECT_FALSE(antes(s, s));
    EXPECT_TRUE(igualPlegado(s, s));
    // Only the length is checked, because recorta keeps invalid bytes and its result need not be
    // valid UTF-8.
    std::string_view r = recorta(s);
    EXPECT_LE(r.size(), s.size());
  }
  // The literal is split because "b" is a hexadecimal digit and would otherwise be read as part of
  // the \xFF escape.
  EXPECT_EQ(quitaTildes("a\xFF"
                        "b"),
            "a\uFFFDb");
  EXPECT_EQ(quitaTildes("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // a surrogate is not a character
}

}  // namespace
}  // namespace tarvelo
