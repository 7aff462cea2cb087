#include "store/busca.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/folding.h"
#include "store/row.h"

namespace tarvelo {
namespace {

using Words = std::vector<std::string>;

TEST(Busca, NormalForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jamón Crudo ÑANDÚ", "jamon crudo nandu"},
      {"Ærø", "ærø"},    // Æ lower-cases to æ; æ and ø have no decomposition
      {"e\u0301", "e"},  // same as the precomposed é
      {"é", "e"},
      {"İstanbul", "istanbul"},  // U+0130 lower-cases to plain i
      {"Remera · M / Rojo", "remera · m / rojo"},
      {"STRASSE Straße", "strasse straße"},
      {"Ǣ", "æ"},  // lower-case first, then fold once: ǣ -> æ
      {"€ 1.500 Nº 3", "€ 1.500 nº 3"},
      {"", ""},
      {"ABC xyz 019 !?", "abc xyz 019 !?"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normBusca(in), out) << in;
  std::string buf = "x ";
  normBuscaEn(buf, "ÁRBOL");
  EXPECT_EQ(buf, "x arbol");
}

TEST(Busca, Words) {
  const std::pair<const char*, Words> cases[] = {
      {"  Coca   COLA ", {"coca", "cola"}},
      {"   ", {}},
      {"", {}},
      {"jamón", {"jamon"}},
      {"a\tb\nc\u00a0d\u3000e", {"a", "b", "c", "d", "e"}},
      {"remera·m", {"remera·m"}},
      {"\u0301", {}},  // a lone mark leaves nothing
  };
  for (const auto& [q, want] : cases) EXPECT_EQ(palabrasBusca(q), want) << q;
}

// A row's search text as the list pages build it: every value in normal form,
// each followed by one space.
std::string textoDe(const Row& r) {
  std::string t;
  for (const auto& c : r) {
    normBuscaEn(t, c.value);
    t.push_back(' ');
  }
  return t;
}

TEST(Busca, Matching) {
  Row venta{{"id", "17"}, {"_rev", "3"}, {"cliente", "Ferretería Sur"}, {"producto", "Alfajor"}};
  std::string t = textoDe(venta);
  const std::pair<const char*, bool> cases[] = {
      {"ferreteria alfa", true},
      {"alfa ferreteria", true},
      {"ferreteria alfa x", false},
      {"FERRETERÍA", true},
      {"1", true},
      {"17", true},
      {"sur alfajor", true},
      {"suralfajor", false},
      {"", true},
      {"   ", true},
      {"reteria", true},
      {"ferreteria sur", true},
  };
  for (const auto& [q, want] : cases) EXPECT_EQ(coincideBusca(t, palabrasBusca(q)), want) << q;

  std::string remera = normBusca("Remera · M / Rojo");
  EXPECT_TRUE(coincideBusca(remera, palabrasBusca("remera m")));
  EXPECT_FALSE(coincideBusca(remera, palabrasBusca("remera·m")));
  EXPECT_TRUE(coincideBusca(normBusca("banana"), palabrasBusca("ana")));
  EXPECT_TRUE(coincideBusca(normBusca("2024-03-05"), palabrasBusca("20")));
}

TEST(Busca, LettersWithoutDecompositionOnlyMatchThemselves) {
  std::string t = normBusca("Straße Ørsted");
  EXPECT_FALSE(coincideBusca(t, palabrasBusca("strasse")));
  EXPECT_FALSE(coincideBusca(t, palabrasBusca("orsted")));
  EXPECT_TRUE(coincideBusca(t, palabrasBusca("STRAßE ørsted")));
  EXPECT_FALSE(coincideBusca(normBusca("strasse orsted"), palabrasBusca("ß")));
  EXPECT_FALSE(coincideBusca(normBusca("strasse orsted"), palabrasBusca("ø")));
}

TEST(Busca, EmptyWordListMatchesEverything) {
  EXPECT_TRUE(coincideBusca("", {}));
  EXPECT_TRUE(coincideBusca("abc", {}));
  EXPECT_FALSE(coincideBusca("", {"a"}));
  EXPECT_FALSE(coincideBusca("ab", {"abc"}));
}

// Invalid UTF-8 in values or queries never crashes; the normal form is the
// same whether a value is normalised alone or appended to a buffer.
TEST(Busca, ArbitraryBytes) {
  std::mt19937 rng(777);
  const std::string pieces[] = {"\xC3", "\xB1",   "\xE2\x80", "\xFF",  "A",
                                " ",    "\u00a0", "É",        "\u0301"};
  for (int n = 0; n < 1000; ++n) {
    std::string s;
    int len = static_cast<int>(rng() % 10);
    for (int k = 0; k < len; ++k) s += pieces[rng() % std::size(pieces)];
    std::string norm = normBusca(s);
    std::string buf = "pre ";
    normBuscaEn(buf, s);
    EXPECT_EQ(buf, "pre " + norm);
    for (const auto& w : palabrasBusca(s)) {
      EXPECT_FALSE(w.empty());
      EXPECT_TRUE(coincideBusca(norm, {w}));
    }
  }
}

}  // namespace
}  // namespace tarvelo
