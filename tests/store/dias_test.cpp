/*
 * Checks the calendar functions at their edges with tables of literal dates: adding days across
 * month and year ends, telling real dates from other text, and the length of each kind of
 * February.
 */
#include "store/dias.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarvelo {
namespace {

TEST(SumarDias, Table) {
  // The extreme counts would overflow if simply added to a day number, so the result has to stop
  // at the calendar's ends. The count -4294967295 catches a narrowing to 32 bits, where it would
  // turn into 1 and give 2025-06-16.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Caso {
    const char* fecha;
    int64_t dias;
    const char* want;
  } casos[] = {
      {"2025-06-15", 15, "2025-06-30"},
      {"2025-12-31", 1, "2026-01-01"},
      {"2024-02-28", 1, "2024-02-29"},
      {"2025-03-01", -1, "2025-02-28"},
      {"2025-06-15", 0, "2025-06-15"},
      {"2025-06-15", -30, "2025-05-16"},
      // Any stored count stays a date: the calendar's ends.
      {"2025-06-15", kMax, "9999-12-31"},
      {"2025-06-15", kMin, "0001-01-01"},
      {"2025-06-15", -4294967295LL, "0001-01-01"},
      {"0001-01-01", -1, "0001-01-01"},
      // Texts that are not dates come back unchanged.
      {"2025-02-30", 1, "2025-02-30"},
      {"15/06/2025", 1, "15/06/2025"},
      {"", 3, ""},
      {"2025-6-15", 1, "2025-6-15"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(sumarDias(c.fecha, c.dias), c.want) << c.fecha << " " << c.dias;
}

// The leap rule: every fourth year, but not the centuries, except every fourth century.
TEST(FechaReal, Table) {
  struct Caso {
    const char* fecha;
    bool real;
  } casos[] = {
      {"2024-02-29", true},  {"2000-02-29", true},  {"1600-02-29", true},   {"2023-02-29", false},
      {"1900-02-29", false}, {"2100-02-29", false}, {"2025-04-31", false},  {"2025-12-31", true},
      {"2025-13-01", false}, {"2025-00-10", false}, {"2025-01-00", false},  {"2025-1-01", false},
      {"2025/01/01", false}, {"", false},           {"2025-01-01 ", false},
  };
  // The form is strict as well: a one-digit month, slashes or a trailing space make the text no
  // date.
  for (const auto& c : casos) EXPECT_EQ(fechaReal(c.fecha), c.real) << c.fecha;
}

// Months count from 1, so 2 is February.
TEST(DiasDelMes, FebruaryFollowsTheLeapRule) {
  EXPECT_EQ(diasDelMes(2024, 2), 29);
  EXPECT_EQ(diasDelMes(1900, 2), 28);
  EXPECT_EQ(diasDelMes(2000, 2), 29);
  EXPECT_EQ(diasDelMes(2100, 2), 28);
  EXPECT_EQ(diasDelMes(2025, 4), 30);
  EXPECT_EQ(diasDelMes(2025, 12), 31);
}

}  // namespace
}  // namespace tarvelo
