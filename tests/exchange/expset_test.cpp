/*
 * Runs cell over a table of kinds and stored texts: readable numbers come out as doubles, blank
 * numeric cells as monostate, an unreadable amount as 0.0, ISO dates day first, and other text
 * unchanged.
 */
#include "exchange/expset.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(Cell, TypedByTheFieldKind) {
  struct Caso {
    const char* kind;
    std::string stored;
    Celda esperado;
  };
  const Caso casos[] = {
      {"num", "1.5", 1.5},
      {"num", "  ", std::monostate{}},
      {"money", "", std::monostate{}},
      {"money", "x", 0.0},
      {"pct", "12.5", 12.5},
      {"date", "2024-03-07", "07/03/2024"},
      {"dateopt", "7/3", "7/3"},
      {"date", "", ""},
      {"text", " 12 ", " 12 "},
      {"sel", "2024-03-07", "2024-03-07"},
  };
  for (const Caso& c : casos) EXPECT_EQ(cell(c.kind, c.stored), c.esperado) << c.kind << c.stored;
}

}  // namespace
}  // namespace tarvelo
