// The record side of the list search: every value of a row in the normal
// form, and how it meets the query words of store/busca.h.
#include "tables/busqueda.h"

#include <gtest/gtest.h>

#include "store/busca.h"

namespace tarvelo {
namespace {

bool coincide(const Row& r, std::string_view q) {
  return coincideBusca(textoBusca(r), palabrasBusca(q));
}

TEST(TextoBusca, EveryValueFoldedAndSpaced_KeysLeftOut) {
  Row r{{"id", "12"}, {"_rev", "3"}, {"nombre", "Jamón CRUDO"}, {"nota", ""}};
  // Keys in byte order: _rev id nombre nota; the empty value still adds its space.
  EXPECT_EQ(textoBusca(r), "3 12 jamon crudo  ");
  EXPECT_FALSE(coincide(r, "nombre"));
  EXPECT_TRUE(coincide(r, "12"));
}

TEST(TextoBusca, AppendsToTheBufferGiven) {
  std::string t = "x ";
  textoBuscaEn(t, Row{{"a", "Ñandú"}});
  EXPECT_EQ(t, "x nandu ");
}

TEST(TextoBusca, Matching) {
  Row venta{{"cliente", "Ferretería Sur"}, {"producto", "Alfajor"}};
  Row remera{{"producto", "Remera · M / Rojo"}};
  struct Caso {
    const Row* r;
    const char* q;
    bool sale;
  };
  const Caso casos[] = {
      {&venta, "ferreteria alfa", true},
      {&venta, "alfa FERRETERÍA", true},
      {&venta, "ferreteria alfa x", false},
      {&venta, "   ", true},
      // No word crosses two values.
      {&venta, "suralfajor", false},
      {&venta, "sur alfajor", true},
      {&remera, "remera m", true},
      {&remera, "remera·m", false},
      {&remera, "REMERA · m", true},
  };
  for (const Caso& c : casos) EXPECT_EQ(coincide(*c.r, c.q), c.sale) << c.q;
}

}  // namespace
}  // namespace tarvelo
