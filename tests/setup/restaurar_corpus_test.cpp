// Every file of the data reader's fuzz corpus (tests/fuzz/corpus_datos)
// through decodeData, in the sanitized build: seed_* must be read, bad_*
// refused, fuzz_* (inputs the fuzzer once found) either; whatever is read
// must survive the writer and the reader unchanged, as datos_fuzz demands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/json_reader.h"
#include "store/json_writer.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

TEST(CorpusDatos, EveryFileIsReadOrRefusedAsItsNameSays) {
  const fs::path dir = fs::path(TARVELO_SOURCE_DIR) / "tests/fuzz/corpus_datos";
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string nombre = e.path().filename().string();
    const std::string bytes = prueba::contenido(e.path());
    Result<Data> d = decodeData(bytes);
    ++n;
    if (nombre.rfind("seed_", 0) == 0) {
      EXPECT_TRUE(d.ok()) << nombre << ": " << d.error();
    }
    if (nombre.rfind("bad_", 0) == 0) {
      EXPECT_FALSE(d.ok()) << nombre;
      if (!d.ok()) {
        EXPECT_FALSE(d.error().empty()) << nombre;
      }
    }
    if (!d.ok()) continue;
    Result<std::string> texto = encodeData(*d);
    ASSERT_TRUE(texto.ok()) << nombre << ": " << texto.error();
    Result<Data> otra = decodeData(*texto);
    ASSERT_TRUE(otra.ok()) << nombre << ": " << otra.error();
    EXPECT_TRUE(*otra == *d) << nombre;
    EXPECT_EQ(*encodeData(*otra), *texto) << nombre;
  }
  EXPECT_GT(n, 10) << "the corpus is checked in with the tests";
}

}  // namespace
}  // namespace tarvelo
