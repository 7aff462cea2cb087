// Every file of tests/catalogue/corpus through the whole pipeline: each one is
// refused with one of the known messages or gives a sound picture, never a
// crash (the sanitized build catches what a plain run would not). Files named
// "seed_" are sound pictures of each kind the decoders handle (they must be
// accepted), "bad_" ones damaged files (they must be refused); any other name
// is an input the fuzzer found, which may go either way.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/imagen.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

TEST(CorpusImagenes, EveryFileIsRefusedOrSound) {
  const fs::path dir = fs::path(TARVELO_SOURCE_DIR) / "tests/catalogue/corpus";
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().filename() == "README.md") continue;
    ++n;
    std::string b;
    ASSERT_TRUE(platform::leerArchivo(e.path(), b).ok());
    const std::string nombre = e.path().filename();
    EXPECT_GE(orientacionExif(b), 1) << nombre;
    auto f = procesarFoto(b);
    if (nombre.rfind("seed_", 0) == 0) EXPECT_TRUE(f.ok()) << nombre << ": " << f.error();
    if (nombre.rfind("bad_", 0) == 0) EXPECT_FALSE(f.ok()) << nombre;
    if (!f.ok()) {
      EXPECT_TRUE(f.error() == kImagenIlegible || f.error() == kImagenGrande ||
                  f.error() == kImagenChica || f.error() == kFotoPesada)
          << nombre << ": " << f.error();
      continue;
    }
    EXPECT_LE(f->w, 800) << nombre;
    EXPECT_LE(f->h, 800) << nombre;
    EXPECT_LE(f->mw, 240) << nombre;
    auto g = leerImagen(f->grande);
    ASSERT_TRUE(g.ok() || f->w < kLadoMinimo || f->h < kLadoMinimo) << nombre;
    auto l = processLogo(b);
    EXPECT_TRUE(l.ok() || !l.error().empty()) << nombre;
  }
  EXPECT_GT(n, 0) << "the corpus is checked in with the tests";
}

}  // namespace
}  // namespace tarvelo
