/*
 * Pins down how Row treats its cells: a missing key reads as empty text, iteration follows byte
 * order, and equality compares contents.
 */
#include "store/row.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(Row, MissingKeyReadsEmptyAndKeysIterateInByteOrder) {
  Row r;
  r.set("nombre", "Yerba");
  r.set("_rev", "1");
  r.set("costo", "12.5");
  EXPECT_EQ(r.get("nada"), "");
  EXPECT_FALSE(r.has("nada"));
  std::string order;
  for (const auto& c : r) order += c.name() + ",";
  EXPECT_EQ(order, "_rev,costo,nombre,");
  r["costo"] = "13";
  EXPECT_EQ(r.get("costo"), "13");
  EXPECT_TRUE(r.erase("costo"));
  // The second erase finds nothing and reports it.
  EXPECT_FALSE(r.erase("costo"));
  EXPECT_EQ(r.size(), 2u);
}

TEST(Row, KeysAreShared) {
  Row a{{"nombre", "x"}}, b{{"nombre", "y"}};
  // Equal names give equal keys across rows, even while the values differ.
  EXPECT_EQ(a.begin()->key, b.begin()->key);
  EXPECT_NE(a, b);
  b.set("nombre", "x");
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tarvelo
