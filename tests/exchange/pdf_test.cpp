// The PDF writer: the golden file, the layout's edge cases read back from the
// bytes, the widths against the font's own metrics, and the text helpers.
#include "exchange/pdf.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "exchange/pdf_medidas.h"
#include "store/folding.h"
#include "tests/exchange/lectores.h"
#include "tests/exchange/pdf_leer.h"

namespace tarvelo {
namespace {

using prueba::conPrefijo;
using prueba::leerPDF;

// Keeps just leeCp's effect on i. The loop that lists code point ends has no increment of its own,
// so i must move forward at each call, invalid bytes included, or that loop would not end.
void leeCpPrueba(const std::string& t, size_t& i) { leeCp(t, i); }

// The count is cast to size_t, so n must not be negative. Zero gives a table with headings and no
// rows, which the empty-table case depends on.
std::vector<std::vector<std::string>> filas(int n, int columnas, const std::string& texto = "a") {
  return std::vector<std::vector<std::string>>(static_cast<size_t>(n),
                                               std::vector<std::string>(columnas, texto));
}

// A real JPEG (16 x 12), so the readers can decode the logo.
const std::string& jpegPrueba() {
  // Read from disk on the first call and kept for the whole run, so the reference handed out stays
  // valid. The logo case expects these very bytes in the output, with a length of 643.
  static const std::string j =
      prueba::contenido(TARVELO_SOURCE_DIR "/tests/catalogue/corpus/seed_baseline.jpg");
  return j;
}

// The cells drawn on a page (headings are bold, notes grey: neither starts so).
size_t celdas(const std::vector<std::string>& pagina) {
  // An empty cell is still drawn, as "()", so the count is rows times columns: 38 rows of 6
  // columns give 228.
  return conPrefijo(pagina, "BT /F1 9 Tf ").size();
}

TEST(PdfGolden, OneColumnTwoRowsNoteAndFootersByteForByte) {
  pdfDoc d;
  d.Titulo = "Lista";
  d.Sub = "Hoy";
  d.Cols = {"Item"};
  d.Filas = {{"Pan"}, {"Té"}};
  d.Nota = "Gracias";
  d.PieIzq = "Kiosco";
  d.PieDer = "Tarvelo";
  std::string esperado =
      prueba::contenido(TARVELO_SOURCE_DIR "/tests/exchange/testdata/golden.pdf");
  // Checked before the contents, and fatal, so an absent or altered golden file fails here with
  // its size instead of as a long difference of bytes.
  ASSERT_EQ(esperado.size(), 1208u);
  EXPECT_EQ(makePDF(d), esperado);
}

// One layout case. The document is built by a function because three tests walk the list and each
// makes its own; the check gets the parsed pages for positions and the raw bytes for what the
// reader does not keep, such as the image object.
struct CasoPDF {
  const char* nombre;
  std::function<pdfDoc()> doc;
  std::function<void(const prueba::PDFLeido&, const std::string&)> revisar;
};

// Every row is as wide as the headings, and no subtitle, note or footer is set, so a case adds
// just what it is about.
pdfDoc conCols(int n, int nFilas) {
  pdfDoc d;
  d.Titulo = "T";
  for (int i = 0; i < n; ++i) d.Cols.push_back("C");
  d.Filas = filas(nFilas, n);
  return d;
}

const std::vector<CasoPDF>& casosPDF() {
  static const std::vector<CasoPDF> c = {
      {"six columns are portrait", [] { return conCols(6, 1); },
       [](const prueba::PDFLeido& p, const std::string&) {
         ASSERT_EQ(p.cajas, std::vector<std::string>{"595 842"});
       }},
      {"seven columns are landscape with 23 then 26 rows", [] { return conCols(7, 50); },
       [](const prueba::PDFLeido& p, const std::string&) {
         // Page 1 loses room to the title, so it holds 23 rows and the next page 26; 23 + 26 = 49
         // leaves the 50th row alone on a third page. The check is fatal because the lines below
         // index the three pages.
         ASSERT_EQ(p.paginas.size(), 3u);
         EXPECT_EQ(p.cajas[0], "842 595");
         EXPECT_EQ(celdas(p.paginas[0]), 23u * 7);
         EXPECT_EQ(celdas(p.paginas[1]), 26u * 7);
         EXPECT_EQ(celdas(p.paginas[2]), 1u * 7);
         // Page objects start at 5 and go up in twos, as each page also has a content stream with
         // an object number of its own.
         EXPECT_EQ(p.kids, "5 0 R 7 0 R 9 0 R");
       }},
      {"no rows: one page, the rule right under the headings, then the note",
       [] {
         pdfDoc d = conCols(2, 0);
         d.Nota = "Nada";
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         ASSERT_EQ(p.paginas.size(), 1u);
         const auto& l = p.paginas[0];
         ASSERT_GE(l.size(), 8u);
         // Two lines come before the heading bar at index 2, and the two headings follow at 3 and
         // 4. The rule's y of 748 is the bar's own bottom edge, since no row has moved it down,
         // and the note's baseline is 15 points lower, at 733.
         EXPECT_TRUE(l[2].starts_with("0.12 0.23 0.54 rg 36.0 748.0 ")) << l[2];
         EXPECT_EQ(l[5], "0 g");
         EXPECT_TRUE(l[6].starts_with("0.8 G 36.0 748.0 m ")) << l[6];
         EXPECT_EQ(l[7], "0.3 g BT /F1 9 Tf 36.0 733.0 Td (Nada) Tj ET 0 g");
       }},
      {"39 rows: the 39th alone on page 2, not striped", [] { return conCols(6, 39); },
       [](const prueba::PDFLeido& p, const std::string&) {
         ASSERT_EQ(p.paginas.size(), 2u);
         EXPECT_EQ(celdas(p.paginas[0]), 38u * 6);
         EXPECT_EQ(celdas(p.paginas[1]), 6u);
         // Every second row is striped, so 38 rows give 19 stripes, and the 39th, an odd row, gets
         // none on page 2.
         EXPECT_EQ(conPrefijo(p.paginas[0], "0.95 0.96 0.98 rg").size(), 19u);
         EXPECT_TRUE(conPrefijo(p.paginas[1], "0.95 0.96 0.98 rg").empty());
         // Page 2 starts at the top: heading bar at T - 17 + 3.
         EXPECT_TRUE(p.paginas[1][0].starts_with("0.12 0.23 0.54 rg 36.0 788.0 "))
             << p.paginas[1][0];
         EXPECT_NE(p.paginas[1].back().find("P\xe1gina 2 de 2"), std::string::npos);
       }},
      {"40 rows: the 40th is striped", [] { return conCols(6, 40); },
       [](const prueba::PDFLeido& p, const std::string&) {
         ASSERT_EQ(p.paginas.size(), 2u);
         // The bar of page 2 has its bottom at 788 and rows are 17 high: row 39 sits at 771 and
         // row 40 at 754, where the stripe is expected.
         EXPECT_EQ(conPrefijo(p.paginas[1], "0.95 0.96 0.98 rg 36.0 754.0 ").size(), 1u);
       }},
      {"logo and three company lines: 35 rows on page 1",
       [] {
         pdfDoc d = conCols(2, 40);
         d.Logo = jpegPrueba();
         d.LogoW = 600;
         d.LogoH = 300;
         d.Encabezado = {"Kiosco", "CUIT 20-1", "Calle 1"};
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string& bytes) {
         ASSERT_EQ(p.paginas.size(), 2u);
         const auto& l = p.paginas[0];
         // The 600 x 300 logo keeps its 2:1 shape at a height of 46, hence 92 wide, and hangs from
         // the top margin: 802 - 46 = 756. It is taller than the three text lines (13 + 10.5 +
         // 10.5 = 34), so it sets the block's height and the rule lands at 802 - 46 - 14 + 8 =
         // 750.
         EXPECT_EQ(l[0], "q 92.0 0 0 46.0 36.0 756.0 cm /Im1 Do Q");
         // Right-aligned to R = 559: "Kiosco" is 3001 units, 33.011 pt at 11.
         EXPECT_EQ(l[1], "0 g BT /F2 11.0 Tf 526.0 793.0 Td (Kiosco) Tj ET 0 g");
         EXPECT_TRUE(l[2].starts_with("0.35 g BT /F1 8.5 Tf ")) << l[2];
         EXPECT_NE(l[2].find(" 778.5 Td (CUIT 20-1)"), std::string::npos) << l[2];
         EXPECT_NE(l[3].find(" 768.0 Td (Calle 1)"), std::string::npos) << l[3];
         EXPECT_EQ(l[4], "0.75 G 36.0 750.0 m 559.0 750.0 l S");
         EXPECT_EQ(l[5], "BT /F2 16 Tf 36.0 736.0 Td (T) Tj ET");
         // The block takes 46 + 14 = 60 points, a little over three rows of 17, so page 1 drops
         // from 38 rows to 35 and the other 5 go to page 2.
         EXPECT_EQ(celdas(l), 35u * 2);
         EXPECT_EQ(p.kids, "6 0 R 8 0 R");
         // The size comes from LogoW and LogoH, not from the picture's own 16 x 12, and the JPEG
         // bytes are stored unchanged. The dictionary opens with /Type, which keeps leerPDF from
         // taking the image for a page's content stream.
         EXPECT_NE(bytes.find("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 600 /Height 300 "
                              "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode "
                              "/Length 643 >>\nstream\n" +
                              jpegPrueba() + "\nendstream\nendobj\n"),
                   std::string::npos);
         EXPECT_NE(bytes.find("/XObject << /Im1 5 0 R >>"), std::string::npos);
       }},
      {"company lines are cut to 300 points and end at R; no logo: the text block alone",
       [] {
         pdfDoc d = conCols(1, 1);
         d.Encabezado = {std::string(60, 'W'), std::string(100, 'W')};
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         const auto& l = p.paginas[0];
         // 944 units: at 11 pt 28 W and "..." fit in 300 (299.9); at 8.5 pt 36 (296.0).
         EXPECT_EQ(l[0],
                   "0 g BT /F2 11.0 Tf 259.1 793.0 Td (" + std::string(28, 'W') + "...) Tj ET 0 g");
         EXPECT_EQ(l[1], "0.35 g BT /F1 8.5 Tf 263.0 778.5 Td (" + std::string(36, 'W') +
                             "...) Tj ET 0 g");
         // Block 13 + 10.5 = 23.5, + 14: the rule at 802 - 37.5 + 8.
         EXPECT_EQ(l[2], "0.75 G 36.0 772.5 m 559.0 772.5 l S");
       }},
      {"a logo without a width is left out",
       [] {
         pdfDoc d = conCols(1, 1);
         d.Logo = "JPEG";
         // Zero width alone disables the logo, although bytes and a height are present. No image
         // object is written, so the first page is object 5 again instead of 6.
         d.LogoW = 0;
         d.LogoH = 300;
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string& bytes) {
         EXPECT_EQ(p.kids, "5 0 R");
         EXPECT_EQ(bytes.find("/Im1"), std::string::npos);
         EXPECT_EQ(bytes.find("/XObject"), std::string::npos);
       }},
      {"a cell cut to its squeezed column",
       [] {
         pdfDoc d;
         d.Cols = {"Nombre", "Detalle"};
         d.Filas = {{std::string(100, 'x'), std::string(300, 'x')}};
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         auto c = celdas(p.paginas[0]);
         ASSERT_EQ(c, 2u);
         auto l = conPrefijo(p.paginas[0], "BT /F1 9 Tf ");
         EXPECT_NE(l[0].find("(" + std::string(100, 'x') + ")"), std::string::npos);
         // 462 + 61 = 523: the second column gave up all the excess.
         EXPECT_EQ(l[1], "BT /F1 9 Tf 502.0 736.0 Td (xxxxxxxxxx...) Tj ET");
         EXPECT_EQ(conPrefijo(p.paginas[0], "0.8 G ")[0], "0.8 G 36.0 731.0 m 559.0 731.0 l S");
       }},
      {"squeezed far below the minimums: scaled to exactly U",
       [] {
         pdfDoc d;
         // Fourteen W measure 118.9 points, so with 12 of padding six columns would want about
         // 786. Scaled to 523 each gets 87.2, leaving 79.2 for text: eight W and the stops take
         // 75.5, nine would take 84.0.
         d.Cols = std::vector<std::string>(6, "Columna");
         d.Filas = filas(2, 6, std::string(14, 'W'));
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         const auto& l = p.paginas[0];
         EXPECT_TRUE(l[2].starts_with("0.12 0.23 0.54 rg 36.0 748.0 523.0 17.0 ")) << l[2];
         EXPECT_EQ(conPrefijo(l, "0.8 G ")[0], "0.8 G 36.0 714.0 m 559.0 714.0 l S");
         EXPECT_EQ(conPrefijo(l, "0.95 0.96 0.98 rg ")[0],
                   "0.95 0.96 0.98 rg 36.0 714.0 523.0 17.0 re f 0 g");
         EXPECT_EQ(conPrefijo(l, "BT /F1 9 Tf ")[0],
                   "BT /F1 9 Tf 40.0 736.0 Td (WWWWWWWW...) Tj ET");
       }},
      {"Ancho: the first column takes the spare width, the last ends 4 before R",
       [] {
         pdfDoc d;
         d.Cols = {"Producto", "Total"};
         d.Der = {false, true};
         d.Filas = {{"Pan", "$ 10"}};
         d.Ancho = true;
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         const auto& l = p.paginas[0];
         EXPECT_TRUE(l[2].starts_with("0.12 0.23 0.54 rg 36.0 748.0 523.0 17.0 ")) << l[2];
         // Right-aligned text ends at 559 - 4 = 555. "Total" is 2223 units, 20.007 points at 9, so
         // it starts at 535.0; "$ 10" is 1946 units, 17.514 points, and starts at 537.5.
         EXPECT_EQ(l[4], "BT /F2 9 Tf 535.0 753.0 Td (Total) Tj ET");
         EXPECT_EQ(l[7], "BT /F1 9 Tf 537.5 736.0 Td ($ 10) Tj ET");
       }},
      {"without Ancho the same table keeps its natural width",
       [] {
         pdfDoc d;
         d.Cols = {"Producto", "Total"};
         d.Der = {false, true};
         d.Filas = {{"Pan", "$ 10"}};
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         // The headings decide both widths here: (4002 + 2223) units at 9 points, times 1.1, is
         // 61.6, and 12 of padding for each column brings it to 85.6.
         EXPECT_TRUE(p.paginas[0][2].starts_with("0.12 0.23 0.54 rg 36.0 748.0 85.6 17.0 "))
             << p.paginas[0][2];
       }},
      {"a long note on a full last page stops above y = 60",
       [] {
         pdfDoc d = conCols(6, 38);
         for (int i = 0; i < 40; ++i) d.Nota += "linea\n";
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         ASSERT_EQ(p.paginas.size(), 1u);
         auto notas = conPrefijo(p.paginas[0], "0.3 g BT /F1 9 Tf ");
         // The 38 rows end at 748 - 38 * 17 = 102. The note's lines then fall at 87, 75 and 63;
         // the next would be at 51, below the limit, so the rest is dropped and no second page is
         // opened.
         ASSERT_EQ(notas.size(), 3u);
         EXPECT_EQ(notas[2], "0.3 g BT /F1 9 Tf 36.0 63.0 Td (linea) Tj ET 0 g");
       }},
      {"an empty PieIzq starts with the two blanks; no right footer when PieDer is empty",
       [] { return conCols(1, 1); },
       [](const prueba::PDFLeido& p, const std::string&) {
         auto pies = conPrefijo(p.paginas[0], "0.5 g BT /F1 8 Tf ");
         // Both footers share this prefix, so a count of one also shows that no right footer was
         // drawn.
         ASSERT_EQ(pies.size(), 1u);
         EXPECT_EQ(pies[0], "0.5 g BT /F1 8 Tf 36.0 22 Td (  -  P\xe1gina 1 de 1) Tj ET");
       }},
      {"PieIzq with format marks is printed as typed; PieEmpresa cut to U",
       [] {
         pdfDoc d = conCols(1, 1);
         // The left footer is joined with the page number, so these marks would be replaced or
         // lost if the text ever served as a format string.
         d.PieIzq = "100% {} %d %s";
         d.PieEmpresa = std::string(200, 'm');
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string&) {
         auto pies = conPrefijo(p.paginas[0], "0.5 g BT /F1 8 Tf ");
         ASSERT_EQ(pies.size(), 1u);
         EXPECT_EQ(pies[0],
                   "0.5 g BT /F1 8 Tf 36.0 22 Td (100% {} %d %s  -  P\xe1gina 1 de 1) Tj ET");
         // The company footer has its own baseline, 34, above the one at 22. With 77 m it measures
         // 519.8 points; 78 would measure 526.5 and pass the 523 available.
         auto emp = conPrefijo(p.paginas[0], "0.3 g BT /F1 8 Tf 36.0 34 Td (");
         ASSERT_EQ(emp.size(), 1u);
         // 833 units at 8 pt: 77 m and "..." fit in 523.
         EXPECT_NE(emp[0].find("(" + std::string(77, 'm') + "...)"), std::string::npos) << emp[0];
       }},
      {"a row with fewer cells prints the missing ones empty; extra cells are ignored",
       [] {
         pdfDoc d;
         d.Cols = {"A", "B"};
         d.Filas = {{"uno"}, {"x", "y", "zzz-extra"}};
         return d;
       },
       [](const prueba::PDFLeido& p, const std::string& bytes) {
         auto l = conPrefijo(p.paginas[0], "BT /F1 9 Tf ");
         // Two rows of two headings give four cells, whatever the rows hold: index 1 is the
         // missing cell of the first row, and "zzz-extra" has no column to go to.
         ASSERT_EQ(l.size(), 4u);
         EXPECT_NE(l[1].find("() Tj ET"), std::string::npos) << l[1];
         EXPECT_EQ(bytes.find("zzz-extra"), std::string::npos);
       }},
  };
  return c;
}

TEST(PdfCasos, LayoutReadBackFromTheBytes) {
  for (const auto& c : casosPDF()) {
    SCOPED_TRACE(c.nombre);
    std::string bytes = makePDF(c.doc());
    // The comment of four bytes above 127 right after the version marks the file as binary for
    // tools that would otherwise treat it as text.
    ASSERT_TRUE(bytes.starts_with("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    ASSERT_TRUE(bytes.ends_with("\n%%EOF\n"));
    // A fatal check inside revisar leaves just that function, so the loop goes on to the next
    // case. The fatal checks above end the whole test.
    c.revisar(leerPDF(bytes), bytes);
  }
}

TEST(PdfCasos, TheGoldenAndEveryCasePassQpdf) {
  prueba::CarpetaTemporal dir("tarvelo-pdf-");
  ASSERT_FALSE(dir.str().empty());
  prueba::esperarQpdfLimpio(TARVELO_SOURCE_DIR "/tests/exchange/testdata/golden.pdf");
  int i = 0;
  for (const auto& c : casosPDF()) {
    SCOPED_TRACE(c.nombre);
    // The running number gives each case a file name of its own; the case names hold colons and
    // blanks and serve for the trace alone.
    prueba::esperarQpdfLimpio(
        dir.escribir("caso" + std::to_string(i++) + ".pdf", makePDF(c.doc())));
  }
}

// Every xref entry points at its object, and startxref at the table.
TEST(PdfCasos, CrossReferenceMatchesTheObjects) {
  for (const auto& c : casosPDF()) {
    SCOPED_TRACE(c.nombre);
    std::string b = makePDF(c.doc());
    // The search runs from the end because the offset that counts is the one in the file's tail.
    // The 10 skips "startxref" and its line feed.
    size_t sx = b.rfind("startxref\n");
    size_t xref = std::stoul(b.substr(sx + 10));
    ASSERT_EQ(b.compare(xref, 5, "xref\n"), 0);
    // The 7 skips "xref", its line feed and the "0 " that opens the section, leaving the number of
    // entries. That number includes entry 0, the head of the free list, so real objects run from 1
    // to n - 1.
    size_t n = std::stoul(b.substr(xref + 7));
    size_t e = b.find('\n', xref + 5) + 1;
    ASSERT_EQ(b.compare(e, 20, "0000000000 65535 f \n"), 0);
    for (size_t i = 1; i < n; ++i) {
      // Entries are exactly 20 bytes, ten digits of offset first, which is why entry i is found by
      // multiplying. A line ending of one byte without the blank before it would shift every later
      // entry.
      std::string entrada = b.substr(e + 20 * i, 20);
      ASSERT_EQ(entrada.substr(10), " 00000 n \n");
      size_t off = std::stoul(entrada.substr(0, 10));
      // The length compared is the number's digits plus the 7 bytes of " 0 obj" and its line feed:
      // for object 12, 9 bytes. Comparing from the offset itself catches an error of a single
      // byte.
      EXPECT_EQ(b.compare(off, std::to_string(i).size() + 7, std::to_string(i) + " 0 obj\n"), 0)
          << "object " << i;
    }
    EXPECT_NE(b.find("trailer\n<< /Size " + std::to_string(n) + " /Root 1 0 R >>"),
              std::string::npos);
    // Each content stream's length is its bytes up to the line feed before endstream.
    for (size_t i = b.find("<< /Length "); i != std::string::npos;
         i = b.find("<< /Length ", i + 1)) {
      // The declared length also decides where leerPDF cuts a page, so a wrong one would spoil the
      // lines the layout cases look at.
      size_t len = std::stoul(b.substr(i + 11));
      size_t ini = b.find(">>\nstream\n", i) + 10;
      EXPECT_EQ(b.compare(ini + len, 11, "\nendstream\n"), 0);
    }
  }
}

// The WinAnsi glyph name of each position 32-126; the font's metrics file is in
// the standard encoding, which names 39 and 96 differently.
std::map<std::string, int> anchosAFM() {
  // If the file cannot be opened, getline fails at once and the map comes back empty, which the
  // caller reports as a missing font package.
  std::ifstream f("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm");
  std::map<std::string, int> r;
  std::string linea;
  while (std::getline(f, linea)) {
    if (!linea.starts_with("C ")) continue;
    // A metrics line looks like "C 65 ; WX 667 ; N A ; B ...": the width follows "WX " and the
    // name runs from after "N " to the next blank, here giving A = 667. The code after C is not
    // used, so the lookup goes by name.
    auto wx = linea.find("WX "), n = linea.find("N ");
    if (wx == std::string::npos || n == std::string::npos) continue;
    std::string nombre = linea.substr(n + 2, linea.find(' ', n + 2) - n - 2);
    r[nombre] = std::stoi(linea.substr(wx + 3));
  }
  return r;
}

TEST(PdfAnchos, TheWidthsAreHelveticasByWinAnsiName) {
  auto afm = anchosAFM();
  ASSERT_FALSE(afm.empty()) << "NimbusSans-Regular.afm of fonts-urw-base35 is not installed";
  // Indexed by code point less 32, so 95 names in exact order cover 32 to 126; one name out of
  // place would compare every later character with the wrong glyph.
  static const char* const kNombres[95] = {"space",       "exclam",
                                           "quotedbl",    "numbersign",
                                           "dollar",      "percent",
                                           "ampersand",   "quotesingle",
                                           "parenleft",   "parenright",
                                           "asterisk",    "plus",
                                           "comma",       "hyphen",
                                           "period",      "slash",
                                           "zero",        "one",
                                           "two",         "three",
                                           "four",        "five",
                                           "six",         "seven",
                                           "eight",       "nine",
                                           "colon",       "semicolon",
                                           "less",        "equal",
                                           "greater",     "question",
                                           "at",          "A",
                                           "B",           "C",
                                           "D",           "E",
                                           "F",           "G",
                                           "H",           "I",
                                           "J",           "K",
                                           "L",           "M",
                                           "N",           "O",
                                           "P",           "Q",
                                           "R",           "S",
                                           "T",           "U",
                                           "V",           "W",
                                           "X",           "Y",
                                           "Z",           "bracketleft",
                                           "backslash",   "bracketright",
                                           "asciicircum", "underscore",
                                           "grave",       "a",
                                           "b",           "c",
                                           "d",           "e",
                                           "f",           "g",
                                           "h",           "i",
                                           "j",           "k",
                                           "l",           "m",
                                           "n",           "o",
                                           "p",           "q",
                                           "r",           "s",
                                           "t",           "u",
                                           "v",           "w",
                                           "x",           "y",
                                           "z",           "braceleft",
                                           "bar",         "braceright",
                                           "asciitilde"};
  for (char32_t cp = 32; cp <= 126; ++cp) {
    const char* n = kNombres[cp - 32];
    // Fatal and done first, because afm[n] would insert a width of 0 for a name that is not there
    // and the comparison would then blame the table.
    ASSERT_TRUE(afm.count(n)) << n;
    EXPECT_EQ(anchoCp(cp), afm[n]) << n;
  }
  // Fixed values for the two positions where the encodings differ, so taking the curly quotes'
  // widths for them would show even without the metrics file.
  EXPECT_EQ(anchoCp(U'\''), 191);
  EXPECT_EQ(anchoCp(U'`'), 333);
  // Everything outside 32 to 126 counts as 556, controls and letters such as á alike. The expected
  // widths of "ñ" in the fit cases rest on this.
  for (char32_t otro : {U'\t', U'\x7f', U'á', U'ñ', U'€', U'中', U'\xA0'})
    EXPECT_EQ(anchoCp(otro), 556);
  // Headings count 1.1 times their natural width only for the column width.
  EXPECT_DOUBLE_EQ(anchoTexto("Wi", 10), (944 + 222) * 10 / 1000.0);
}

TEST(PdfStr, WindowsBytesAndEscapes) {
  // Brackets and backslashes get a backslash because they have a meaning inside a PDF string. A
  // character with no Windows byte, an invalid byte and a sequence cut short each become one
  // question mark, while tab, line feed and carriage return each become one blank.
  struct {
    const char* entrada;
    std::string salida;
  } casos[] = {
      {"Año (2024) — 10 €", "A\xF1o \\(2024\\) \x97 10 \x80"},
      {"中", "?"},
      {"a\tb\nc\rd", "a b c d"},
      {"\xff", "?"},
      {"x\xC3", "x?"},
      {"\\", "\\\\"},
      {"–‘’“”•…", "\x96\x91\x92\x93\x94\x95\x85"},
      {"\xC2\x85", "\x85"},  // a C1 control keeps its byte: only bytes below 0x20 become blanks
      {"ÿ", "\xFF"},
      {"Ā", "?"},
      {"", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(pdfStr(c.entrada), c.salida) << c.entrada;
}

TEST(PdfFit, CutsFromTheEndWithTheFullStops) {
  // The limit is inclusive. The result can be wider than the limit in one case: "..." alone takes
  // 7.5 points at size 9 and is returned even when 5 are allowed.
  struct {
    std::string texto;
    double maximo, size;
    std::string esperado;
  } casos[] = {
      {"Pan", 16.011, 9, "Pan"},                   // exactly its width
      {"Panes", 20, 9, "Pa..."},                   // 1223 + 834 = 2057 units = 18.5 pt
      {"Panes", 13.5, 9, "..."},                   // P... is 13.509
      {"abc", 5, 9, "..."},                        // too narrow even for "...": "..." alone
      {"ñññññ", 25, 9, "ñññ..."},                  // 556 each: 3 * 556 + 834 = 2502 = 22.5
      {std::string(10, 'W'), 60, 10, "WWWWW..."},  // 5 * 944 + 834 = 5554 = 55.5
      {"", 0, 9, ""},
  };
  for (const auto& c : casos) EXPECT_EQ(fit(c.texto, c.maximo, c.size), c.esperado) << c.texto;
}

// The one walk back gives what measuring every candidate anew gives, also
// over multi-byte and invalid sequences.
TEST(PdfFit, TheWalkBackEqualsMeasuringEachCandidate) {
  // The plain reference for fit: note where each code point ends, then try the prefixes from the
  // longest to the shortest and measure each with its full stops. Cutting at those ends alone
  // keeps a multi-byte character from being split.
  auto ingenuo = [](const std::string& t, double maximo, double size) {
    if (anchoTexto(t, size) <= maximo) return t;
    std::vector<size_t> fines;
    for (size_t i = 0; i < t.size();) {
      leeCpPrueba(t, i);
      fines.push_back(i);
    }
    // k counts prefixes and stops at 1, so fines[k - 1] stays in range; the empty prefix is the
    // return after the loop.
    for (size_t k = fines.size(); k > 0; --k) {
      std::string c = t.substr(0, fines[k - 1]) + "...";
      if (anchoTexto(c, size) <= maximo) return c;
    }
    return std::string("...");
  };
  // Characters of one to four bytes mixed with a lone continuation byte, cut sequences, an encoded
  // surrogate and a byte that UTF-8 never uses. Neighbours can join into something valid: "\xC3"
  // followed by "\x80" reads as À, so boundaries depend on the whole string.
  const std::vector<std::string> piezas = {"a",    "W",    "i",        " ",
                                           "é",    "€",    "中",       "\xF0\x9F\x98\x80",
                                           "\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80",
                                           "\xFF"};
  // A fixed seed and plain remainders instead of a distribution give the same 3000 strings with
  // every standard library, so a failure can be repeated.
  std::mt19937 g(11);
  for (int n = 0; n < 3000; ++n) {
    std::string t;
    int largo = static_cast<int>(g() % 12);
    for (int k = 0; k < largo; ++k) t += piezas[g() % piezas.size()];
    double maximo = static_cast<double>(g() % 60);
    ASSERT_EQ(fit(t, maximo, 9), ingenuo(t, maximo, 9))
        << testing::PrintToString(t) << " " << maximo;
  }
}

TEST(PdfPartir, GreedyLinesPerParagraph) {
  using L = std::vector<std::string>;
  // Lines break at blanks, and runs of blanks shrink to one. A word wider than the limit stays
  // whole on its own line. Each line feed starts a paragraph, and an empty one still yields an
  // empty line, so "x\n" gives two.
  struct {
    std::string texto;
    double maximo;
    L esperado;
  } casos[] = {
      {"uno dos tres", 1000, {"uno dos tres"}},
      // "uno dos" is 1668 + 278 + 1612 = 3558 units, 32.02 pt at 9
      {"uno dos tres", 33, {"uno dos", "tres"}},
      {"uno dos tres", 32, {"uno", "dos", "tres"}},
      {"  uno   dos  ", 1000, {"uno dos"}},
      {"uno\n\ndos", 1000, {"uno", "", "dos"}},
      {"", 1000, {""}},
      {"a " + std::string(50, 'W') + " b", 100, {"a", std::string(50, 'W'), "b"}},
      {"x\n", 1000, {"x", ""}},
  };
  for (const auto& c : casos) EXPECT_EQ(partirTexto(c.texto, c.maximo, 9), c.esperado) << c.texto;
}

// The operators' numbers equal printf's in the C locale, ties included.
TEST(PdfNumeros, OneDecimalAsPrintfWhateverTheLocale) {
  // to_chars ignores the locale and with a precision rounds as printf does in the C locale. It
  // writes no closing zero, so the string is cut at r.ptr.
  auto referencia = [](double v, int dec) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec);
    return std::string(buf, r.ptr);
  };
  // Exact ties go to the even digit: 0.25 gives 0.2 and 0.75 gives 0.8, while without decimals 2.5
  // gives 2 and 3.5 gives 4. The double for 0.05 lies just above the tie and gives 0.1; -0.04
  // keeps its sign as -0.0.
  std::vector<double> v = {0,   0.05, 0.25,    0.75,       2.5,   3.5, -0.04, -0.0, 31.2555,
                           595, 842,  532.328, 1e6 + 0.25, 778.5, 8.5, 11,    9};
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> u(-2000, 2000);
  for (int i = 0; i < 20000; ++i) v.push_back(u(g));
  // Multiples of 0.025 below 2000 often end in .25, .5 or .75, which a double holds exactly, so
  // ties turn up here that the random values above would hardly ever hit.
  for (int i = 0; i < 2000; ++i) v.push_back(static_cast<double>(g() % 80000) / 40);  // exact ties
  for (double x : v) {
    std::string a, b;
    ponF1(a, x);
    ponF0(b, x);
    ASSERT_EQ(a, referencia(x, 1)) << x;
    ASSERT_EQ(b, referencia(x, 0)) << x;
  }
}

TEST(PdfLocale, RerunUsesTheDecimalCommaLocale) {
  const char* lc = std::getenv("LC_ALL");
  if (!lc || std::string(lc) != "de_DE.UTF-8") GTEST_SKIP() << "only in the de_DE rerun";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 1.5);
  // Shows that the comma locale is in force in the process and not just named in the environment;
  // otherwise the checks below would pass without having tested anything.
  ASSERT_STREQ(buf, "1,5");
  pdfDoc d;
  d.Cols = {"Item"};
  EXPECT_NE(makePDF(d).find("re f 1 g"), std::string::npos);
  // The whole output is searched, so the document must hold no comma in its text. "Item" has none,
  // and any comma found would come from a number.
  EXPECT_EQ(makePDF(d).find(","), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
