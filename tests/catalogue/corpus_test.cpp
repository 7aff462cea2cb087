// Every file of tests/catalogue/corpus through the whole pipeline: each one is
// refused with one of the known messages or gives a sound picture, never a
// crash (the sanitized build catches what a plain run would not). Files named
// "seed_" are sound pictures of each kind the decoders handle (they must be
// accepted), "bad_" ones damaged files (they must be refused); any other name
// is an input the fuzzer found, which may go either way.
#include "tests/corpus.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/imagen.h"

namespace tarvelo {
namespace {

TEST(CorpusImagenes, EveryFileIsRefusedOrSound) {
  const int n =
      prueba::recorrerCorpus("tests/catalogue/corpus", [](const prueba::ArchivoCorpus& a) {
        const std::string& b = a.bytes;
        const std::string& nombre = a.nombre;
        EXPECT_GE(orientacionExif(b), 1) << nombre;
        auto f = procesarFoto(b);
        if (a.semilla) EXPECT_TRUE(f.ok()) << nombre << ": " << f.error();
        if (a.malo) EXPECT_FALSE(f.ok()) << nombre;
        if (!f.ok()) {
          EXPECT_TRUE(f.error() == kImagenIlegible || f.error() == kImagenGrande ||
                      f.error() == kImagenChica || f.error() == kFotoPesada)
              << nombre << ": " << f.error();
          return;
        }
        EXPECT_LE(f->w, 800) << nombre;
        EXPECT_LE(f->h, 800) << nombre;
        EXPECT_LE(f->mw, 240) << nombre;
        auto g = leerImagen(f->grande);
        ASSERT_TRUE(g.ok() || f->w < kLadoMinimo || f->h < kLadoMinimo) << nombre;
        auto l = processLogo(b);
        EXPECT_TRUE(l.ok() || !l.error().empty()) << nombre;
      });
  EXPECT_GT(n, 0) << "the corpus is checked in with the tests";
}

}  // namespace
}  // namespace tarvelo
