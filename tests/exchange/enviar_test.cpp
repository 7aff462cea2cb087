#include "exchange/enviar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "store/candado.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

std::string leer(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Widths, ByHeadingTextsAndKind) {
  // Characters, not bytes: twenty "ñ" are 40 bytes and count 20.
  std::string enies;
  for (int i = 0; i < 20; ++i) enies += "ñ";
  expSet x;
  x.Cols = {"Nombre", "Total", "Nota", "Stock que decía el sistema", "Ñ"};
  x.Tipos = {"text", "money", "text", "num", "text"};
  x.Filas = {
      {"ab", 1234567890123.0, std::string(200, 'x'), 1.0, enies},
      {std::monostate{}, "corto", "", std::monostate{}},
  };
  EXPECT_EQ(widths(x), (std::vector<int>{12, 14, 50, 30, 23}));
}

TEST(SinFormula, GuardsWhatASpreadsheetWouldRun) {
  const std::pair<std::string, std::string> casos[] = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+A1", "'+A1"},
      {"@SUMA(A1)", "'@SUMA(A1)"},
      {"- hola", "'- hola"},
      {"  =1", "'  =1"},
      {" \t+x", "' \t+x"},
      {"  \rx", "'  \rx"},
      {"-1.234,50", "-1.234,50"},
      {"-5", "-5"},
      {"   ", "   "},
      {"", ""},
      {"hola = chau", "hola = chau"},
      {"1+1", "1+1"},
  };
  for (const auto& [entrada, salida] : casos) EXPECT_EQ(sinFormula(entrada), salida) << entrada;
}

expSet conjuntoCSV() {
  expSet x;
  x.Archivo = "x";
  x.Titulo = "no va";
  x.Sub = "tampoco";
  x.Preambulo = {"nada"};
  x.Cols = {"Producto", "=Suma", "Cantidad", "Precio", "Pct"};
  x.Tipos = {"text", "text", "num", "money", "pct"};
  x.Filas = {
      {"Yerba; \"La Buena\"", "=1+1", 2.25, 1234.5, 10.0},
      {"Línea\nDos", std::monostate{}, 1234.5678, -0.125, 12.5},
      {"-5", "+A", std::monostate{}, 1500.0},
      {"cr\rin"},
      {},
  };
  return x;
}

TEST(Csv, ByteForByteAgainstTheGoldenFile) {
  const std::string golden = leer(TARVELO_SOURCE_DIR "/tests/exchange/testdata/export.csv");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(csvDe(conjuntoCSV()), golden);
}

TEST(Send, NamesTypesAndDispositions) {
  prueba::Marco m;
  platform::ScopedClock reloj(platform::fromLocal(2024, 12, 31, 18, 5));
  expSet x = conjuntoCSV();
  x.Archivo = "Años cerrados";
  struct Caso {
    const char* fmt;
    const char* tipo;
    const char* disp;
  } casos[] = {
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
       "attachment; filename=\"Anos_cerrados_20241231.xlsx\""},
      {"pdf", "application/pdf", "inline; filename=\"Anos_cerrados_20241231.pdf\""},
      {"csv", "text/csv; charset=utf-8", "attachment; filename=\"Anos_cerrados_20241231.csv\""},
  };
  for (const Caso& c : casos) {
    Respuesta w;
    {
      LecturaGuard g(m.s.mu);  // callers hold it: the PDF reads the brand
      send(*m.a, w, c.fmt, x);
    }
    EXPECT_EQ(w.status(), 200) << c.fmt;
    EXPECT_EQ(w.get("Content-Type"), c.tipo);
    EXPECT_EQ(w.get("Content-Disposition"), c.disp);
    const std::string body = w.escrito();
    if (std::string_view(c.fmt) == "pdf") EXPECT_EQ(body.substr(0, 5), "%PDF-");
    if (std::string_view(c.fmt) == "xlsx") EXPECT_EQ(body.substr(0, 2), "PK");
    if (std::string_view(c.fmt) == "csv") EXPECT_EQ(body, csvDe(x));
  }
}

}  // namespace
}  // namespace tarvelo
