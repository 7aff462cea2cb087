/*
 * Pins the price signature to fixed answers, then checks the form that signs with the process key
 * and the current day, and last the comparison of two signatures. firmaPrecioCon takes key and
 * date as arguments, so its answers hold on whatever day the tests run; firmaPrecio is called
 * after prepararClaveFirma and under a ScopedClock.
 */
#include "sales/firma_precio.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/random.h"

namespace tarvelo {
namespace {

// Appended byte by byte because the key starts with a zero byte, where a plain C string would end.
std::string clave0a31() {
  std::string k;
  for (int i = 0; i < 32; ++i) k += static_cast<char>(i);
  return k;
}

// Known answers computed with Python's hmac over the same message.
TEST(FirmaPrecio, KnownAnswers) {
  // Rows 1 and 2 share an answer, so case and outer blanks do not count. The last two do as well:
  // 99.999 rounds to 100.00.
  struct Caso {
    std::string clave;
    const char* nombre;
    double precio;
    const char* hoy;
    const char* want;
  } casos[] = {
      {clave0a31(), "Yerba Mate 1kg", 1500, "2025-06-15", "e24a2596e2e400ed203329ec"},
      {clave0a31(), "  YERBA MATE 1KG\t", 1500, "2025-06-15", "e24a2596e2e400ed203329ec"},
      {clave0a31(), "Azúcar", 99.5, "2025-06-15", "5190786a5d2387ff61e9e785"},
      {clave0a31(), "Yerba Mate 1kg", 1500, "2025-06-16", "e34b94cc092015ef0f8bd19e"},
      {"clave-de-prueba", "ÑANDÚ", 99.999, "2025-01-01", "8fdb56ed32fbc3859c9a4878"},
      {"clave-de-prueba", "ñandú", 100, "2025-01-01", "8fdb56ed32fbc3859c9a4878"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(firmaPrecioCon(c.clave, c.nombre, c.precio, c.hoy), c.want) << c.nombre;
}

TEST(FirmaPrecio, ProcessKeyAndTodayDecide) {
  prepararClaveFirma();
  std::string antes;
  {
    platform::ScopedClock reloj(platform::fromLocal(2025, 6, 15, 23, 59, 0));
    antes = firmaPrecio("Yerba", 1500);
    EXPECT_EQ(firmaPrecio(" yerba ", 1500), antes);
    // Rounds to 1500.00, whereas 1500.01 is a full cent more.
    EXPECT_EQ(firmaPrecio("Yerba", 1500.001), antes);
    EXPECT_NE(firmaPrecio("Yerba", 1500.01), antes);
  }
  EXPECT_EQ(antes.size(), 24u);
  EXPECT_EQ(antes.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A signature made before midnight never matches after it.
  platform::ScopedClock despues(platform::fromLocal(2025, 6, 16, 0, 1, 0));
  EXPECT_FALSE(firmaCoincide(firmaPrecio("Yerba", 1500), antes));
  // Another key (a restart) signs otherwise: the process key is not a fixed one.
  EXPECT_NE(firmaPrecioCon(std::string(32, '\0'), "Yerba", 1500, "2025-06-15"), antes);
}

TEST(FirmaCoincide, LengthFirstThenBytes) {
  const std::string f = "e24a2596e2e400ed203329ec";
  EXPECT_TRUE(firmaCoincide(f, f));
  EXPECT_FALSE(firmaCoincide(f, f.substr(0, 23)));
  EXPECT_FALSE(firmaCoincide(f, f + "0"));
  // Same length, only the last digit differs.
  EXPECT_FALSE(firmaCoincide(f, "e24a2596e2e400ed203329ed"));
  EXPECT_FALSE(firmaCoincide(f, ""));
  EXPECT_FALSE(firmaCoincide("", ""));
}

}  // namespace
}  // namespace tarvelo
