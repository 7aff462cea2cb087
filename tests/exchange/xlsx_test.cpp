// The XLSX writer: its members against golden files typed by hand, the
// package's headers, and its edge cases as one table.
#include "exchange/xlsx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/carpeta_temporal.h"
#include "tests/exchange/zip_prueba.h"

namespace tarvelo {
namespace {

using prueba::leer16;
using prueba::leer32;
using prueba::miembro;
using prueba::miembrosDe;

// The order matters: the golden test compares names by position, with the content types first.
const std::vector<std::string> kMiembros = {"[Content_Types].xml", "_rels/.rels",
                                            "xl/workbook.xml",     "xl/_rels/workbook.xml.rels",
                                            "xl/styles.xml",       "xl/worksheets/sheet1.xml"};

// A book's own folder is tried first and "comun" second, so members that are the same in both
// books need just one golden file. An empty result from contenido counts as not found, and when
// both places give nothing the empty text goes back to the caller, which must reject it.
std::string golden(const std::string& libro, const std::string& nombre) {
  const std::string base = TARVELO_SOURCE_DIR "/tests/exchange/testdata/xlsx/";
  std::string propio = prueba::contenido(base + libro + "/" + nombre);
  return propio.empty() ? prueba::contenido(base + "comun/" + nombre) : propio;
}

// The golden files under "sin_preambulo" describe exactly this input, so they have to change
// together with it. It covers both ways of having no value, std::monostate and an empty text, as
// well as a sum that needs rounding.
std::string sinPreambulo() {
  return writeXLSXCon("Ventas/Compras: enero", {}, {"Producto", "Precio", "Nota"},
                      {{std::string("Yerba & Co"), 1234.5, std::string("=1+1")},
                       {std::monostate{}, 0.1 + 0.2, std::string()}},
                      {30, 0});
}

// Matches the golden files under "con_preambulo", and the read-back test at the end uses it too.
// The & in the title has to be escaped on its way into the workbook.
std::string conPreambulo() {
  return writeXLSXCon("Caja & bancos", {"Caja del día", "Desde 01/12/2024", "Hasta 31/12/2024"},
                      {"Fecha", "Total"}, {{std::string("01/12/2024"), 100.0}}, {12});
}

TEST(XlsxEscribir, MembersEqualTheGoldenFilesByteForByte) {
  for (const auto& [libro, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"sin_preambulo", sinPreambulo()}, {"con_preambulo", conPreambulo()}}) {
    auto m = miembrosDe(bytes);
    // The loop indexes both lists by the same i, so a different count must stop the test first.
    ASSERT_EQ(m.size(), kMiembros.size()) << libro;
    for (size_t i = 0; i < m.size(); ++i) {
      EXPECT_EQ(m[i].first, kMiembros[i]) << libro;
      const std::string g = golden(libro, kMiembros[i]);
      // Without this, a missing golden file would show up as a difference from an empty text,
      // which hides the real cause.
      ASSERT_FALSE(g.empty()) << libro << " " << kMiembros[i];
      EXPECT_EQ(m[i].second, g) << libro << " " << kMiembros[i];
    }
  }
}

// Every header as the package rules say: Deflate, zero date and time, no
// extra field, sizes and CRC that libzip's consistency check accepts.
TEST(XlsxEscribir, HeadersCarryDeflateZeroTimesAndNoExtraFields) {
  const std::string z = sinPreambulo();
  // miembrosDe opens the archive with libzip's consistency check; an archive it refuses shows here
  // as a wrong count.
  EXPECT_EQ(miembrosDe(z).size(), 6u) << "ZIP_CHECKCONS refused the archive";
  size_t locales = 0, centrales = 0;
  // Walks the raw bytes looking for the two header signatures, because the test wants the fields
  // as stored and not as a library reports them. The bound leaves room for the four bytes of a
  // signature.
  for (size_t at = 0; at + 4 <= z.size(); ++at) {
    const uint32_t sig = leer32(z, at);
    if (sig == 0x04034b50) {
      ++locales;
      EXPECT_EQ(leer16(z, at + 8), 8) << "method";
      EXPECT_EQ(leer16(z, at + 10), 0) << "time";
      EXPECT_EQ(leer16(z, at + 12), 0) << "date";
      EXPECT_EQ(leer16(z, at + 28), 0) << "extra";
      // Jumps over the name and the compressed data, whose bytes could look like a signature by
      // chance. The fixed part of a local header is 30 bytes. With a 15-byte name and 100 bytes of
      // data the header and data span 145; this adds 143 and the loop one more, so the scan
      // resumes on the last data byte, just before the next header. It needs the compressed size
      // to be in the local header.
      at += 29 + leer16(z, at + 26) + leer32(z, at + 18) - 1;
    } else if (sig == 0x02014b50) {
      ++centrales;
      EXPECT_EQ(leer16(z, at + 10), 8) << "method";
      EXPECT_EQ(leer16(z, at + 12), 0) << "time";
      EXPECT_EQ(leer16(z, at + 14), 0) << "date";
      EXPECT_EQ(leer16(z, at + 30), 0) << "extra";
      EXPECT_EQ(leer16(z, at + 32), 0) << "comment";
    }
  }
  EXPECT_EQ(locales, 6u);
  EXPECT_EQ(centrales, 6u);
  // A second call must not bring in anything that varies between runs, such as the time.
  EXPECT_EQ(sinPreambulo(), z) << "the same input gives the same bytes";
}

// The defaults let a case name just what it changes. With two headings by default, a case that
// says nothing else gets a filter from A to B.
struct CasoHoja {
  const char* nombre;
  std::string titulo = "Hoja";
  std::vector<std::string> preambulo;
  std::vector<std::string> titulos = {"A", "B"};
  std::vector<std::vector<Celda>> filas;
  std::vector<std::string> contiene;    // in xl/worksheets/sheet1.xml
  std::vector<std::string> noContiene;  // nor here
  // Written in its escaped form, as it stands in the XML; an empty value means the name is not
  // checked.
  std::string hoja;                     // the sheet name in xl/workbook.xml, when given
};

// Counts from h1, so 27 headings are what it takes to reach column AA.
std::vector<std::string> nTitulos(int n) {
  std::vector<std::string> t;
  for (int i = 1; i <= n; ++i) t.push_back("h" + std::to_string(i));
  return t;
}

TEST(XlsxEscribir, EdgeCases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Its 31st character is a space, so the expected name ends in one: the cut does not trim. All of
  // it is ASCII, so substr by bytes is also a cut by characters.
  const std::string t40 = "Movimientos de caja del mes de diciembre";  // 40 characters
  // Some results to follow by hand: three preamble lines put the headings in row 3 + 2 = 5;
  // 1.0000005 rounds up to 1.000001; -0.0000001 rounds to 0 and must lose its minus sign. For the
  // name, 30 letters and an apostrophe fill the 31 places, so end apostrophes have to be dropped
  // after the cut as well as before any check for an empty name, which then becomes Hoja1.
  const std::vector<CasoHoja> casos = {
      {.nombre = "no preamble: heading row 1, pane at A2, data from row 2",
       .filas = {{1.0}},
       .contiene = {R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)",
                    R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t>A</t>)",
                    R"(<row r="2"><c r="A2" s="2"><v>1</v></c></row>)"}},
      {.nombre = "three preamble lines: heading row 5, row 4 left empty",
       .preambulo = {"uno", "dos", "tres"},
       .filas = {{1.0}},
       .contiene =
           {R"(<pane ySplit="5" topLeftCell="A6")",
            R"(<row r="1"><c r="A1" s="1" t="inlineStr"><is><t xml:space="preserve">uno</t>)",
            R"(<row r="2"><c r="A2" t="inlineStr">)", R"(</row><row r="5"><c r="A5" s="1")",
            R"(<row r="6"><c r="A6" s="2"><v>1</v>)", R"(<autoFilter ref="A5:B6"/>)"},
       .noContiene = {R"(<row r="4")"}},
      {.nombre = "two headings and no rows: the filter covers the heading row",
       .contiene = {R"(<autoFilter ref="A1:B1"/>)"}},
      {.nombre = "no headings: no filter and no empty cols",
       .titulos = {},
       .filas = {{std::string("x")}},
       .noContiene = {"autoFilter", "<cols"}},
      {.nombre = "27 headings end at AA",
       .titulos = nTitulos(27),
       .contiene = {R"(<c r="AA1" s="1")", R"(<autoFilter ref="A1:AA1"/>)",
                    R"(<col min="27" max="27" width="16" customWidth="1"/>)"}},
      {.nombre = "numbers: rounded to 6 decimals, shortest plain form",
       .filas = {{1234.5, 0.1 + 0.2, 0.0000001, 1e21, -0.0000001, -2.5, 1.0000005,
                  123456789.123456789}},
       .contiene = {"<v>1234.5</v>", "<v>0.3</v>", R"(<c r="C2" s="2"><v>0</v>)",
                    "<v>1000000000000000000000</v>", R"(<c r="E2" s="2"><v>0</v>)", "<v>-2.5</v>",
                    "<v>1.000001</v>", "<v>123456789.123457</v>"},
       .noContiene = {"e+", "e-", "-0<"}},
      {.nombre = "a number that is not finite writes no cell",
       .filas = {{nan, inf, -inf, 7.0}},
       .contiene = {R"(<row r="2"><c r="D2" s="2"><v>7</v></c></row>)"},
       .noContiene = {"nan", "inf", R"(r="A2")"}},
      {.nombre = "an empty text or nothing leaves no cell; the next skips a letter",
       .filas = {{std::string("a"), std::string(), std::monostate{}, std::string("d")}},
       .contiene =
           {R"(<row r="2"><c r="A2" t="inlineStr"><is><t xml:space="preserve">a</t></is></c>)"
            R"(<c r="D2" t="inlineStr">)"},
       .noContiene = {R"(r="B2")", R"(r="C2")"}},
      {.nombre = "a row longer than the headings writes every value",
       .filas = {{1.0, 2.0, 3.0}},
       .contiene = {R"(<c r="C2" s="2"><v>3</v>)", R"(<autoFilter ref="A1:B2"/>)"}},
      {.nombre = "texts that look like formulas stay inline strings",
       .filas = {{std::string("=HYPERLINK(\"http://x\",\"y\")"), std::string("@SUM(A1)"),
                  std::string("-2+3"), std::string("+54 11")}},
       .contiene =
           {R"(<c r="A2" t="inlineStr"><is><t xml:space="preserve">=HYPERLINK(&#34;http://x&#34;,&#34;y&#34;)</t>)",
            R"(<t xml:space="preserve">@SUM(A1)</t>)", R"(<t xml:space="preserve">-2+3</t>)",
            R"(<t xml:space="preserve">+54 11</t>)"},
       .noContiene = {"<f>", "<v>-2+3", R"(t="str")"}},
      {.nombre = "a title of 40 characters keeps its first 31",
       .titulo = t40,
       .hoja = t40.substr(0, 31)},
      {.nombre = "forbidden characters removed",
       .titulo = "Ventas/Compras: enero",
       .hoja = "VentasCompras enero"},
      {.nombre = "all of [ ] : * ? / \\ removed", .titulo = "a[b]c:d*e?f/g\\h", .hoja = "abcdefgh"},
      {.nombre = "empty title", .titulo = "", .hoja = "Hoja1"},
      {.nombre = "nothing left after cleaning", .titulo = "[/]:*?", .hoja = "Hoja1"},
      {.nombre = "apostrophes at the ends dropped",
       .titulo = "'Caja' del 'día'",
       .hoja = "Caja&#39; del &#39;día"},
      {.nombre = "an apostrophe the cut leaves at the end dropped",
       .titulo = std::string(30, 'x') + "'Neill",
       .hoja = std::string(30, 'x')},
      {.nombre = "only apostrophes", .titulo = "'''", .hoja = "Hoja1"},
      {.nombre = "the cut counts characters, not bytes",
       .titulo = "ñññññññññññññññññññññññññññññññññ",
       .hoja = "ñññññññññññññññññññññññññññññññ"},
      {.nombre = "controls dropped from the name", .titulo = "Caja\n\x01", .hoja = "Caja"},
      {.nombre = "the name escaped", .titulo = "A & B <C>", .hoja = "A &amp; B &lt;C&gt;"},
  };
  for (const auto& c : casos) {
    // No widths are passed, so columns take the default of 16 that the 27-heading case expects.
    const std::string z = writeXLSXCon(c.titulo, c.preambulo, c.titulos, c.filas, {});
    const std::string hoja = miembro(z, "xl/worksheets/sheet1.xml");
    for (const auto& s : c.contiene)
      EXPECT_NE(hoja.find(s), std::string::npos) << c.nombre << "\n  " << s << "\n" << hoja;
    // The search covers the whole sheet XML, so a short fragment such as "inf" must not occur in
    // the headings or elsewhere in it.
    for (const auto& s : c.noContiene)
      EXPECT_EQ(hoja.find(s), std::string::npos) << c.nombre << "\n  " << s << "\n" << hoja;
    if (!c.hoja.empty()) {
      // The quotes and the sheetId around the name make the match cover all of it; a name with
      // extra characters at either end would fail.
      EXPECT_NE(miembro(z, "xl/workbook.xml").find("<sheet name=\"" + c.hoja + "\" sheetId=\"1\""),
                std::string::npos)
          << c.nombre << "\n"
          << miembro(z, "xl/workbook.xml");
      // nombreHoja returns the name already escaped, so the same expected text serves for both
      // checks, and escaping its result again would spoil it.
      EXPECT_EQ(nombreHoja(c.titulo), c.hoja) << c.nombre;
    }
  }
}

// The letters have no zero digit, so 26 is Z and 27 is AA, not a carry into "A0". Two letters end
// at 26 + 26*26 = 702, which makes 703 the first with three. XFD is the last column of an XLSX
// sheet, and 0 gives an empty text.
TEST(XlsxEscribir, ColumnLetters) {
  const std::vector<std::pair<int, std::string>> casos = {
      {1, "A"},    {2, "B"},    {26, "Z"},    {27, "AA"},     {52, "AZ"}, {53, "BA"},
      {201, "GS"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}};
  for (const auto& [n, l] : casos) EXPECT_EQ(letrasColumna(n), l) << n;
}

TEST(XlsxEscribir, XmlEsc) {
  // The text with control characters is given its length, 8, because it contains a NUL that would
  // end it early. Its literal is split before the b, which would otherwise be read as one more hex
  // digit of \x1f. In malformed UTF-8 each bad byte becomes its own U+FFFD, so the three bytes of
  // a surrogate give three; U+FFFE and U+FFFF decode properly and give one each.
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"plain", "plain"},
      {"a & b < c > d", "a &amp; b &lt; c &gt; d"},
      {"\"dijo\" 'sí'", "&#34;dijo&#34; &#39;sí&#39;"},
      {"a\tb\nc\rd", "a&#x9;b&#xA;c&#xD;d"},
      {std::string("a\x00\x01\x08\x0b\x0c\x1f"
                   "b",
                   8),
       "ab"},
      {"\x7f\xc2\x80", "\x7f\xc2\x80"},  // DEL and C1 are XML characters
      {"año €", "año €"},
      {"\xff", "\xEF\xBF\xBD"},                                  // not UTF-8
      {"a\xc3", "a\xEF\xBF\xBD"},                                // cut in the middle
      {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xef\xbf\xbe\xef\xbf\xbf", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE, U+FFFF
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                  // beyond the BMP
      {"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const auto& [in, out] : casos) EXPECT_EQ(xmlEsc(in), out) << in;
}

// What the writer writes, the reader reads back: every text flagged, every
// number as its value.
TEST(XlsxEscribir, ReadsBackThroughTheReader) {
  auto r = readXLSXCeldas(conPreambulo());
  ASSERT_TRUE(r.ok()) << r.error();
  // The sheet has its headings in row 5, but the empty row 4 is never written and the reader
  // counts just the rows present, so they come back fourth.
  const std::vector<std::vector<std::string>> esperadas = {{"Caja del día"},
                                                           {"Desde 01/12/2024"},
                                                           {"Hasta 31/12/2024"},
                                                           {"Fecha", "Total"},
                                                           {"01/12/2024", "100"}};
  EXPECT_EQ(r->filas, esperadas);
  // The date was written as text and is flagged; 100.0 was written as a number and reads as "100"
  // without the flag.
  EXPECT_EQ(r->esTexto.back(), (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace tarvelo
