// Every file of the data reader's fuzz corpus (tests/fuzz/corpus_datos)
// through decodeData, in the sanitized build: seed_* must be read, bad_*
// refused, fuzz_* (inputs the fuzzer once found) either; whatever is read
// must survive the writer and the reader unchanged, as datos_fuzz demands.
#include <gtest/gtest.h>

#include <string>

#include "store/json_reader.h"
#include "store/json_writer.h"
#include "tests/corpus.h"

namespace tarvelo {
namespace {

TEST(CorpusDatos, EveryFileIsReadOrRefusedAsItsNameSays) {
  const int n =
      prueba::recorrerCorpus("tests/fuzz/corpus_datos", [](const prueba::ArchivoCorpus& a) {
        const std::string& nombre = a.nombre;
        Result<Data> d = decodeData(a.bytes);
        if (a.semilla) {
          EXPECT_TRUE(d.ok()) << nombre << ": " << d.error();
        }
        if (a.malo) {
          EXPECT_FALSE(d.ok()) << nombre;
          if (!d.ok()) {
            EXPECT_FALSE(d.error().empty()) << nombre;
          }
        }
        if (!d.ok()) return;
        Result<std::string> texto = encodeData(*d);
        ASSERT_TRUE(texto.ok()) << nombre << ": " << texto.error();
        Result<Data> otra = decodeData(*texto);
        ASSERT_TRUE(otra.ok()) << nombre << ": " << otra.error();
        EXPECT_TRUE(*otra == *d) << nombre;
        EXPECT_EQ(*encodeData(*otra), *texto) << nombre;
      });
  EXPECT_GT(n, 10) << "the corpus is checked in with the tests";
}

}  // namespace
}  // namespace tarvelo
