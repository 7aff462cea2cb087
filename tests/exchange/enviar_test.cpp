// Sending an export: widths, the PDF view of a set, the CSV text and its
// formula guard, the file names and the headers of each format.
#include "exchange/enviar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/clock.h"

namespace tarvelo {
namespace {

TEST(Widths, HeadingsTextsAndKinds) {
  expSet e;
  e.Cols = {"Producto", "Precio", "Nota", "Año", "Número"};
  e.Tipos = {"text", "money", "text", "text", "num"};
  // The last text has 17 characters but 23 bytes; a width of 20 can only come from counting
  // characters. The 200 letters stop at 50, and the fifteen-digit amount leaves its column at 14.
  // The second row has two cells for five columns, so short rows must be accepted.
  e.Filas = {{std::string("Sal"), 10.0, std::string(200, 'x'), std::string("ñandú ñandú ñandú")},
             {std::monostate{}, 123456789012345.0}};
  EXPECT_EQ(widths(e), (std::vector<int>{12, 14, 50, 20, 14}))
      << "characters, not bytes; numbers never widen";
}

TEST(SinFormula, Cases) {
  // The apostrophe goes at the very start, before any leading spaces. A minus followed by a number
  // stays as it is, so negative amounts remain numbers, but "- una cosa" is guarded and so is
  // "+10". An equals sign later in the text is harmless and is left alone.
  struct {
    std::string in, out;
  } casos[] = {
      {"=1+1", "'=1+1"},
      {"  =SUMA(A1)", "'  =SUMA(A1)"},
      {"+Hola", "'+Hola"},
      {"@usuario", "'@usuario"},
      {"- una cosa", "'- una cosa"},
      {"\r=1", "'\r=1"},
      {"-5", "-5"},
      {"-1.234,50", "-1.234,50"},
      {"+10", "'+10"},
      {"   ", "   "},
      {"", ""},
      {"Hola = chau", "Hola = chau"},
  };
  for (const auto& c : casos) EXPECT_EQ(sinFormula(c.in), c.out) << c.in;
}

TEST(CSV, BytesOfTheText) {
  expSet e;
  e.Cols = {"=Total", "Cant", "Nota"};
  e.Tipos = {"money", "num", "text"};
  // Covers a cell with separator and quotes, one with a line break, an empty value in the middle
  // and a row shorter than the headings.
  e.Filas = {{1234.5, 2.25, std::string("a;\"b\"")},
             {1500.0, 12.0, std::string("línea 1\nlínea 2")},
             {-0.125, std::monostate{}, std::string("=HYPERLINK(1)")},
             {std::monostate{}}};
  // Headings are written without the formula guard, text cells with it. Numbers use a decimal
  // comma, no thousands mark and at most two decimals; -0.125 lies exactly halfway and rounds away
  // from zero to -0,13. Records end in CR LF while the break inside the quoted cell stays LF. The
  // last row holds one empty value and gives a blank line, not filled up with separators.
  EXPECT_EQ(csvDe(e),
            "\xEF\xBB\xBF=Total;Cant;Nota\r\n"
            "1234,5;2,25;\"a;\"\"b\"\"\"\r\n"
            "1500;12;\"línea 1\nlínea 2\"\r\n"
            "-0,13;;'=HYPERLINK(1)\r\n"
            "\r\n");
}

// Accents are dropped, spaces become underscores and the date loses its dashes. A name with no
// usable character, like "%%%", falls back to "archivo" instead of leaving the file with only a
// date.
TEST(Archivo, NameAndDate) {
  expSet e;
  e.Archivo = "Años cerrados";
  EXPECT_EQ(archivoDeExportacion(e, "xlsx", "2024-12-31"), "Anos_cerrados_20241231.xlsx");
  EXPECT_EQ(archivoDeExportacion(e, "pdf", "2024-12-31"), "Anos_cerrados_20241231.pdf");
  e.Archivo = "%%%";
  EXPECT_EQ(archivoDeExportacion(e, "csv", "2025-01-02"), "archivo_20250102.csv");
}

TEST(PdfDeSet, CellsByKindAndTheBrand) {
  Config c;
  c.negocio = "Almacén Sur";
  expSet e;
  e.Titulo = "Lista";
  e.Sub = "Sub";
  e.Nota = "Nota";
  e.Cols = {"Producto", "Precio", "Desc.", "Cant", "Cosa"};
  e.Tipos = {"text", "money", "pct", "num", "der"};
  // The second row puts a number in a text column, which must come out as plain "5", and stops
  // after two cells.
  e.Filas = {{std::string("Sal"), 1234.5, 10.5, 2.0, 3.25}, {5.0, std::monostate{}}};
  pdfDoc d = pdfDocDe(c, e);
  EXPECT_EQ(d.Titulo, "Lista");
  EXPECT_EQ(d.Sub, "Sub");
  EXPECT_EQ(d.Nota, "Nota");
  EXPECT_EQ(d.Cols, e.Cols);
  // Every kind used here except text is aligned to the right, "der" included, although its value
  // is formatted like a plain number.
  EXPECT_EQ(d.Der, (std::vector<bool>{false, true, true, true, true}));
  EXPECT_EQ(d.Filas[0], (std::vector<std::string>{"Sal", "$ 1.234,50", "10,5 %", "2", "3,25"}));
  EXPECT_EQ(d.Filas[1], (std::vector<std::string>{"5", ""}));
  EXPECT_EQ(d.PieIzq, "Almacén Sur");
  EXPECT_FALSE(d.Ancho);
}

TEST(Send, HeadersOfEachFormat) {
  // Holds the clock at a fixed local time until the test ends, so the date in the three file names
  // is known beforehand.
  platform::ScopedClock reloj{platform::fromLocal(2024, 12, 31, 18, 5, 0)};
  Store s;
  App a(s, "0");
  expSet e;
  e.Archivo = "Años cerrados";
  e.Cols = {"A"};
  e.Tipos = {"text"};
  e.Filas = {{std::string("x")}};
  LecturaGuard g(s.mu);
  Respuesta pdf;
  send(a, pdf, "pdf", e);
  EXPECT_EQ(pdf.status(), 200);
  EXPECT_EQ(pdf.get("Content-Type"), "application/pdf");
  EXPECT_EQ(pdf.get("Content-Disposition"), "inline; filename=\"Anos_cerrados_20241231.pdf\"");
  // A PDF starts with "%PDF-" and an XLSX, being a ZIP file, with "PK", so these few bytes show
  // that the right writer ran. The PDF is sent inline to open in the browser; the other two are
  // attachments.
  EXPECT_EQ(pdf.escrito().substr(0, 5), "%PDF-");
  Respuesta xlsx;
  send(a, xlsx, "xlsx", e);
  EXPECT_EQ(xlsx.get("Content-Type"),
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(xlsx.get("Content-Disposition"),
            "attachment; filename=\"Anos_cerrados_20241231.xlsx\"");
  EXPECT_EQ(xlsx.escrito().substr(0, 2), "PK");
  Respuesta csv;
  send(a, csv, "csv", e);
  EXPECT_EQ(csv.get("Content-Type"), "text/csv; charset=utf-8");
  EXPECT_EQ(csv.get("Content-Disposition"), "attachment; filename=\"Anos_cerrados_20241231.csv\"");
  // The mark and the text must stay separate literals: a hex escape takes as many hex digits as
  // follow, so an A right after \xBF would be read as part of it.
  EXPECT_EQ(csv.escrito(),
            "\xEF\xBB\xBF"
            "A\r\nx\r\n");
}

// A path that can't be opened gives an empty string, which the golden test checks for before it
// compares.
std::string leer(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The whole CSV against a file written by hand (tests/exchange/testdata/README.md).
expSet conjuntoCSV() {
  // Title, subtitle and preamble are filled in although the CSV must contain none of them, so a
  // writer that let one through would no longer match the golden file.
  expSet x;
  x.Archivo = "x";
  x.Titulo = "no va";
  x.Sub = "tampoco";
  x.Preambulo = {"nada"};
  x.Cols = {"Producto", "=Suma", "Cantidad", "Precio", "Pct"};
  x.Tipos = {"text", "text", "num", "money", "pct"};
  // Besides quotes and line breaks, the rows include a bare CR, amounts with more than two
  // decimals, text that looks like a number or a formula, a row cut short and a row with no cells
  // at all.
  x.Filas = {
      {"Yerba; \"La Buena\"", "=1+1", 2.25, 1234.5, 10.0},
      {"Línea\nDos", std::monostate{}, 1234.5678, -0.125, 12.5},
      {"-5", "+A", std::monostate{}, 1500.0},
      {"cr\rin"},
      {},
  };
  return x;
}

TEST(CSV, ByteForByteAgainstTheGoldenFile) {
  const std::string golden = leer(TARVELO_SOURCE_DIR "/tests/exchange/testdata/export.csv");
  // Without this check a golden file that couldn't be read would show up only as a confusing
  // difference against an empty text.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(csvDe(conjuntoCSV()), golden);
}

}  // namespace
}  // namespace tarvelo
