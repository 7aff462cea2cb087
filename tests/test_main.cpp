#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  // Adopt the environment's locale, as the program does, so a rerun under a
  // decimal-comma locale proves the formatters ignore it.
  std::setlocale(LC_ALL, "");
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
