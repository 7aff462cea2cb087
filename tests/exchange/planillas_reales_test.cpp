// Real files written once by LibreOffice and openpyxl (made as
// tests/exchange/testdata/README.md says) read by our readers.
#include <gtest/gtest.h>

#include "exchange/xlsx.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

using Filas = std::vector<std::vector<std::string>>;
using Flags = std::vector<std::vector<bool>>;

std::string fijo(const std::string& nombre) {
  std::string b =
      prueba::contenido(TARVELO_SOURCE_DIR "/tests/exchange/testdata/planillas/" + nombre);
  EXPECT_FALSE(b.empty()) << nombre;
  return b;
}

// Shared strings with rich-text runs, numbers as t="n", a date as its serial,
// a string formula's cached result, an empty middle row left out, and a
// second sheet that is not read.
TEST(PlanillasReales, LibreOfficeWorkbook) {
  auto r = readXLSXCeldas(fijo("libreoffice.xlsx"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->filas, (Filas{{"Nombre", "Precio", "Alta", "Código"},
                             {"Yerba Mate", "1234.5", "45000", "YM-01"},
                             {"Té", "0.3"}}));
  EXPECT_EQ(r->esTexto,
            (Flags{{true, true, true, true}, {true, false, false, true}, {true, false}}));
}

// Inline strings, booleans as t="b", formulas with an empty cached value.
TEST(PlanillasReales, OpenpyxlWorkbook) {
  auto r = readXLSXCeldas(fijo("openpyxl.xlsx"));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->filas, (Filas{{"Nombre", "Activo", "Saldo", "Doble"},
                             {"Ana", "1", "1500.25", ""},
                             {"Beto", "0", "-3", ""}}));
  EXPECT_EQ(
      r->esTexto,
      (Flags{{true, true, true, true}, {true, false, false, false}, {true, false, false, false}}));
}

TEST(PlanillasReales, LibreOfficeCsvExports) {
  const Filas utf8 = {{"Año", "Precio", "Nota"},
                      {"2024", "€ 10", "dijo \"hola\" – “sí”"},
                      {"", "", ""},
                      {"Ñandú", "1234.5", "primera\nsegunda; con coma, y tab\tfin"}};
  Filas latin1 = utf8;  // ISO-8859-1 has no €, dash or curly quotes: LibreOffice put its own
  latin1[1] = {"2024", "? 10", "dijo \"hola\" - \"sí\""};
  for (const auto& [archivo, esperado] :
       std::vector<std::pair<std::string, Filas>>{{"lo_utf8.csv", utf8},
                                                  {"lo_windows1252.csv", utf8},
                                                  {"lo_latin1.csv", latin1},
                                                  {"lo_utf8_bom.csv", utf8},
                                                  {"lo_utf8_crlf.csv", utf8},
                                                  {"lo_comas.csv", utf8},
                                                  {"lo_tabs.csv", utf8}}) {
    auto r = readCSVBytes(fijo(archivo));
    ASSERT_TRUE(r.ok()) << archivo << ": " << r.error();
    EXPECT_EQ(*r, esperado) << archivo;
  }
}

}  // namespace
}  // namespace tarvelo
