/*
 * Pins safeName with a table of inputs and expected names: accents are folded to plain letters,
 * other signs are dropped, a run of blanks or underscores gives one underscore, and none stays at
 * either end.
 */
#include "exchange/nombre_archivo.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

TEST(SafeName, FileNameBases) {
  struct {
    const char* entrada;
    // When nothing usable is left, the result is "archivo", never an empty name.
    const char* salida;
  } casos[] = {
      {"  Lista de precios — Año 2024  ", "Lista_de_precios_Ano_2024"},
      {"%%%", "archivo"},
      {"", "archivo"},
      {"Ñandú\t\tCañas", "Nandu_Canas"},
      {"__a__b__", "a_b"},
      {"a _ b", "a_b"},
      {"ventas", "ventas"},
      {"000123", "000123"},
      {"x-1_y", "x-1_y"},
      {"\"a\"\r\nb;c", "a_bc"},
      {"../../etc/passwd", "etcpasswd"},
      {"a\xC2\xA0"
       "b",
       "a_b"},  // a no-break space is white space too
      {"中文", "archivo"},
  };
  for (const auto& c : casos) EXPECT_EQ(safeName(c.entrada), c.salida) << c.entrada;
}

}  // namespace
}  // namespace tarvelo
