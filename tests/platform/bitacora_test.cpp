/*
 * Writes the program log from one thread under a fixed clock, then from eight at once, and reads
 * the file back to check that old content is kept and no line is broken.
 */
#include "platform/bitacora.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo::platform {
namespace {

TEST(Bitacora, DatedLinesAppendedWholeFromManyThreads) {
  prueba::CarpetaTemporal carpeta("tarvelo-bitacora-");
  std::string path = (carpeta / "programa.log").string();
  std::ofstream(path) << "línea anterior\n";
  ASSERT_TRUE(abrirBitacora(path));
  {
    // The clock is fixed for this block alone, so the stamp can be compared exactly; the threads'
    // stamps are matched by shape.
    ScopedClock c(fromLocal(2025, 3, 4, 9, 5, 1));
    logLinea("iniciado en puerto 8080");
  }
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([i] {
      for (int k = 0; k < 20; ++k) logLinea(std::string(200, static_cast<char>('a' + i)));
    });
  for (auto& t : ts) t.join();
  cerrarBitacora();
  std::ifstream in(path);
  std::string l;
  std::getline(in, l);
  EXPECT_EQ(l, "línea anterior");
  std::getline(in, l);
  EXPECT_EQ(l, "2025/03/04 09:05:01 iniciado en puerto 8080");
  int n = 0;
  while (std::getline(in, l)) {
    ++n;
    // \1{199} asks for the first letter 199 more times, 200 in all, so text from two threads on
    // one line fails.
    EXPECT_TRUE(std::regex_match(l, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d ([a-h])\1{199})")))
        << l.substr(0, 40);
  }
  // 8 threads by 20 lines.
  EXPECT_EQ(n, 160);
  EXPECT_FALSE(abrirBitacora((carpeta / "no/existe/programa.log").string()));
}

}  // namespace
}  // namespace tarvelo::platform
