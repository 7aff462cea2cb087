/*
 * Checks how saved copies of the program are named, listed and pruned. The date and time at the
 * end of a name decide whether a file is a copy and how new it is, and both name forms, with and
 * without a version, share one order. Saving a copy prunes as well, so the folder never needs a
 * separate clean-up to stay at three.
 */
#include "platform/versiones_anteriores.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/carpeta_temporal.h"
#include "tests/status_asserts.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using prueba::contenido;

TEST(VersionesAnteriores, NamesCarryTheirDateInBothForms) {
  // An empty fecha means the name is not taken for a copy. The refused names have something after
  // the time, a date of seven digits, no date, an empty version, another prefix, or a letter among
  // the digits.
  struct Caso {
    std::string nombre, fecha;
  } casos[] = {
      {"tarvelo-20270307-093015", "20270307-093015"},
      {"tarvelo-1.24-20270307-093015", "20270307-093015"},
      {"tarvelo-2.0.1-20261231-235959", "20261231-235959"},
      {"tarvelo-20270307-093015.tmp", ""},
      {"tarvelo-1.24-2027030-093015", ""},
      {"tarvelo-1.24", ""},
      {"tarvelo--20270307-093015", ""},
      {"otro-20270307-093015", ""},
      {"tarvelo-2027x307-093015", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(fechaDeCopia(c.nombre), c.fecha) << c.nombre;
  const TimePoint t = fromLocal(2027, 3, 7, 9, 30, 15);
  EXPECT_EQ(nombreCopia(t, ""), "tarvelo-20270307-093015");
  EXPECT_EQ(nombreCopia(t, "1.24"), "tarvelo-1.24-20270307-093015");
}

TEST(VersionesAnteriores, TheThreeNewestByTheirDatesStayWhateverTheNameForm) {
  prueba::CarpetaTemporal d{"tarvelo-versiones-"};
  const fs::path carpeta = d.dir / "versiones-anteriores";
  // By whole names the program's copies ("tarvelo-1.24-...") sort before the
  // installer's ("tarvelo-2..."): the dates are what count.
  for (const char* n :
       {"tarvelo-1.24-20270105-100000", "tarvelo-20270101-100000", "tarvelo-1.24-20270103-100000",
        "tarvelo-20270104-100000", "tarvelo-1.24-20270102-100000", "tarvelo-notas.txt"})
    prueba::escribirArchivo(carpeta / n, n);
  podarCopias(carpeta.string());
  // The copies are dated 1 to 5 January; the 5th, 4th and 3rd stay, listed newest first, and the
  // two name forms alternate.
  EXPECT_EQ(copiasGuardadas(carpeta.string()),
            (std::vector<std::string>{"tarvelo-1.24-20270105-100000", "tarvelo-20270104-100000",
                                      "tarvelo-1.24-20270103-100000"}));
  EXPECT_TRUE(fs::exists(carpeta / "tarvelo-notas.txt"));  // not a copy: left alone
}

TEST(VersionesAnteriores, KeepingACopyMakesAPrivateFolderAndPrunes) {
  prueba::CarpetaTemporal d{"tarvelo-versiones-"};
  const fs::path datos = d.dir / "datos";
  const std::string exe = d.escribir("tarvelo", "programa viejo");
  // Nothing to keep: nothing is created.
  ASSERT_OK(guardarCopia(datos.string(), (d.dir / "falta").string(), ""));
  EXPECT_FALSE(fs::exists(datos));

  for (int i = 0; i < 5; ++i) {
    // Each copy gets its own second, 0 to 4, so the names differ and their order is fixed. Odd
    // seconds carry the version, which leaves 04, 03 (with 1.24) and 02 after pruning.
    ScopedClock reloj(fromLocal(2027, 3, 7, 9, 30, i));
    ASSERT_OK(guardarCopia(datos.string(), exe, i % 2 ? "1.24" : ""));
  }
  const fs::path carpeta = datos / "versiones-anteriores";
  // Only the owner may enter the folder, while the copy inside stays executable (0755) so that it
  // can be run again.
  EXPECT_EQ(fs::status(carpeta).permissions() & fs::perms::all, fs::perms(0700));
  EXPECT_EQ(copiasGuardadas(carpeta.string()),
            (std::vector<std::string>{"tarvelo-20270307-093004", "tarvelo-1.24-20270307-093003",
                                      "tarvelo-20270307-093002"}));
  const fs::path una = carpeta / "tarvelo-20270307-093004";
  EXPECT_EQ(contenido(una), "programa viejo");
  EXPECT_EQ(fs::status(una).permissions() & fs::perms::all, fs::perms(0755));
}

}  // namespace
}  // namespace tarvelo::platform
