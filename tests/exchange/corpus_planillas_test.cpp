// Every file of tests/exchange/corpus through both readers, in the sanitized
// build: the XLSX reader gives rows or one of its known refusals, the CSV
// reader accepts anything. Names say what is expected of the XLSX reader:
// "seed_*.xlsx" must be read, "bad_*" refused; any other file may go either
// way (the bombs, the entities, the cut XML, the inputs the fuzzer found).
#include <gtest/gtest.h>

#include <string>

#include "exchange/xlsx.h"
#include "tests/corpus.h"

namespace tarvelo {
namespace {

TEST(CorpusPlanillas, EveryFileIsReadOrRefusedWithAKnownText) {
  const int n = prueba::recorrerCorpus("tests/exchange/corpus", [](const prueba::ArchivoCorpus& a) {
    const std::string& nombre = a.nombre;
    const std::string& b = a.bytes;
    auto x = readXLSXCeldas(b);
    if (a.semilla && nombre.ends_with(".xlsx")) {
      EXPECT_TRUE(x.ok()) << nombre << ": " << x.error();
    }
    if (a.malo) {
      EXPECT_FALSE(x.ok()) << nombre;
    }
    if (x.ok()) {
      EXPECT_LE(x->filas.size(), kMaxFilasXlsx) << nombre;
      size_t texto = 0;
      for (size_t i = 0; i < x->filas.size(); ++i) {
        ASSERT_EQ(x->filas[i].size(), x->esTexto[i].size()) << nombre;
        EXPECT_LE(x->filas[i].size(), static_cast<size_t>(kMaxColumnaXlsx) + 1) << nombre;
        for (const auto& t : x->filas[i]) texto += t.size();
      }
      EXPECT_LE(texto, kLimiteTextoCeldas) << nombre;
    } else {
      EXPECT_TRUE(x.error() == kXlsxInvalido || x.error() == kXlsxSinHojas ||
                  x.error() == kXlsxDemasiadasFilas || x.error() == kXlsxDemasiadoTexto)
          << nombre << ": " << x.error();
    }
    auto c = readCSVBytes(b);
    EXPECT_TRUE(c.ok()) << nombre << ": " << c.error();
  });
  EXPECT_GT(n, 10) << "the corpus is checked in with the tests";
}

}  // namespace
}  // namespace tarvelo
