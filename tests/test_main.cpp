#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "platform/fin.h"

int main(int argc, char** argv) {
  // Dates must never depend on the machine: the shop's zone unless the run pins another.
  setenv("TZ", "America/Argentina/Buenos_Aires", 0);
  tzset();
  // Adopt the environment's locale, as the program does, so a rerun under a
  // decimal-comma locale proves the formatters ignore it.
  std::setlocale(LC_ALL, "");
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A route that ends the process fails the test that reached it instead.
  tarvelo::platform::fijarGuardiaFin(
      [] { ADD_FAILURE() << "el programa se habría cerrado (POST /salir sin un fin de prueba)"; });
  return RUN_ALL_TESTS();
}
