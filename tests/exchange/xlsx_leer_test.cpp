// The XLSX reader: its edge cases as one table, its three refusals, and the
// defences against hostile uploads (bombs, amplification, entities).
#include <gtest/gtest.h>

#include <chrono>

#include "exchange/xlsx.h"
#include "tests/exchange/zip_prueba.h"

namespace tarvelo {
namespace {

using prueba::libro;
using prueba::paquete;
using Filas = std::vector<std::vector<std::string>>;
using Flags = std::vector<std::vector<bool>>;

// Writes ref and v as they come, without escaping, so callers pass text that is already valid
// inside XML. An empty t leaves the attribute out, which the reader takes as a number. The value
// goes in a v element, so the cases with inline strings spell out their XML by hand.
std::string celda(const std::string& ref, const std::string& t, const std::string& v) {
  return "<c r=\"" + ref + "\"" + (t.empty() ? "" : " t=\"" + t + "\"") + "><v>" + v + "</v></c>";
}

// One input package and the table the reader must give for it. Flags runs parallel to filas, one
// bool per cell, true where the cell held text.
struct CasoLeer {
  const char* nombre;
  std::string bytes;
  Filas filas;
  Flags flags;  // checked when not empty
};

// Damaged XML is no error for the reader: it returns ok with the rows closed before the damage. In
// the broken-token case A2 had been read in full, but its row never closed, so the row with "1" is
// the result. The last cases fix the choice of sheet: sheet1.xml if present, otherwise the first
// name in byte order, which puts sheet10 before sheet2 because '1' sorts before '2'.
TEST(XlsxLeer, EdgeCases) {
  // Five strings make index 4 the last valid one; the out-of-range case relies on that with 4 and
  // 7.
  const std::string cinco =
      "<si><t>s0</t></si><si><t>s1</t></si><si><t>s2</t></si>"
      "<si><t>s3</t></si><si><t>s4</t></si>";
  // The first case shows the trimming rules: the index " 1 " is trimmed and picks s1, the str
  // value " x " becomes "x", but the inline text " in " keeps its spaces. Booleans and date
  // serials come back as the digits in the file, with their flag false, and so does the error
  // text.
  const std::vector<CasoLeer> casos = {
      {.nombre = "types: shared, str, inlineStr, number, boolean, error, date serial",
       .bytes = libro("<row r=\"1\">" + celda("A1", "s", " 1 ") + celda("B1", "str", " x ") +
                          R"(<c r="C1" t="inlineStr"><is><t> in </t></is></c>)" +
                          celda("D1", "n", " 1234.5 ") + celda("E1", "b", "1") +
                          celda("F1", "e", "#DIV/0!") + celda("G1", "", "45000") + "</row>",
                      cinco),
       .filas = {{"s1", "x", " in ", "1234.5", "1", "#DIV/0!", "45000"}},
       .flags = {{true, true, true, false, false, false, false}}},
      {.nombre = "rich-text and phonetic runs of a shared string joined in order, untrimmed",
       .bytes =
           libro(R"(<row>)" + celda("A1", "s", "0") + "</row>",
                 R"(<si><r><rPr><b/></rPr><t xml:space="preserve">Año </t></r><r><t>2024</t></r>)"
                 R"(<rPh sb="0" eb="1"><t>ph</t></rPh></si>)"),
       .filas = {{"Año 2024ph"}}},
      {.nombre = "a shared-string index out of range reads empty but flagged",
       .bytes = libro("<row>" + celda("A1", "s", "7") + celda("B1", "s", "-1") +
                          celda("C1", "s", "x") + celda("D1", "s", "4") + "</row>",
                      cinco),
       .filas = {{"", "", "", "s4"}},
       .flags = {{true, true, true, true}}},
      {.nombre = "gaps filled; aa3 is column 26; no reference or GT ignored; GS kept",
       .bytes = libro("<row>" + celda("C1", "", "3") + "<c><v>x</v></c>" + celda("GT1", "", "y") +
                      "</row><row>" + celda("aa3", "", "z") + "</row><row>" +
                      celda("GS5", "", "w") + celda("ZZZZZZZZZZZZZZZZ5", "", "huge") + "</row>"),
       .filas = {{"", "", "3"},
                 [] {
                   // AA is 1*26 + 1 = 27, so the row needs 27 entries and the value sits at index
                   // 26. The 3 in the reference plays no part: this is the second row element, so
                   // it is the second row of the result.
                   std::vector<std::string> f(27);
                   f[26] = "z";
                   return f;
                 }(),
                 [] {
                   // GS is 7*26 + 19 = 201, the last column kept, so index 200. The very long
                   // reference in the same row must be dropped too, without making the row any
                   // longer.
                   std::vector<std::string> f(201);
                   f[200] = "w";
                   return f;
                 }()}},
      {.nombre = "rows the file leaves out are not counted; an empty row is kept",
       .bytes = libro(R"(<row r="1">)" + celda("A1", "", "1") + R"(</row><row r="2"/><row r="9">)" +
                      celda("A9", "", "9") + "</row>"),
       .filas = {{"1"}, {}, {"9"}}},
      {.nombre = "a later cell for the same column overwrites the text",
       .bytes = libro("<row>" + celda("A1", "", "1") + celda("A1", "str", "2") + "</row>"),
       .filas = {{"2"}},
       .flags = {{true}}},
      {.nombre = "a broken token ends the read keeping the closed rows",
       .bytes = libro("<row>" + celda("A1", "", "1") + "</row><row>" + celda("A2", "", "2") +
                      "<c r=\"B2\" <<</row>"),
       .filas = {{"1"}}},
      {.nombre = "an unclosed member reads what was closed",
       .bytes =
           paquete({{"xl/worksheets/sheet1.xml",
                     prueba::hojaXml("<row>" + celda("A1", "", "1") + "</row>").substr(0, 180)}}),
       .filas = {{"1"}}},
      {.nombre = "broken shared strings keep those gathered",
       .bytes = libro("<row>" + celda("A1", "s", "0") + celda("B1", "s", "1") + "</row>",
                      "<si><t>uno</t></si><si><t>dos<</si>"),
       .filas = {{"uno", ""}}},
      {.nombre = "prefixed element names are compared by local name",
       .bytes = paquete(
           {{"xl/worksheets/sheet1.xml",
             R"(<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
             R"(<x:sheetData><x:row><x:c r="A1" t="inlineStr"><x:is><x:t>p</x:t></x:is></x:c>)"
             R"(</x:row></x:sheetData></x:worksheet>)"}}),
       .filas = {{"p"}}},
      {.nombre = "an inline string's rich-text runs are read too",
       .bytes = libro(
           R"(<row><c r="A1" t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c></row>)"),
       .filas = {{"ab"}}},
      {.nombre = "sheets 2 and 3 but no sheet 1: sheet 2",
       .bytes = paquete({{"xl/worksheets/sheet3.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "3") + "</row>")},
                         {"xl/worksheets/sheet2.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "2") + "</row>")}}),
       .filas = {{"2"}}},
      {.nombre = "sheet 10 sorts before sheet 2",
       .bytes = paquete({{"xl/worksheets/sheet2.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "2") + "</row>")},
                         {"xl/worksheets/sheet10.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "10") + "</row>")}}),
       .filas = {{"10"}}},
      {.nombre = "sheet 1 wins over a name that sorts first",
       .bytes = paquete({{"xl/worksheets/sheet0.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "0") + "</row>")},
                         {"xl/worksheets/sheet1.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "1") + "</row>")}}),
       .filas = {{"1"}}},
      {.nombre = "member names match exactly, case included",
       .bytes = paquete({{"xl/worksheets/Sheet1.xml",
                          prueba::hojaXml("<row>" + celda("A1", "", "S") + "</row>")},
                         {"xl/worksheets/sheet5.xml",
                          prueba::hojaXml("<row>" + celda("A1", "s", "0") + "</row>")},
                         {"xl/SharedStrings.xml", prueba::cadenasXml("<si><t>no</t></si>")}}),
       .filas = {{""}}},
  };
  for (const auto& c : casos) {
    auto r = readXLSXCeldas(c.bytes);
    // The result is dereferenced below, so a failed read has to end the test here, naming its
    // case.
    ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error();
    EXPECT_EQ(r->filas, c.filas) << c.nombre;
    // Asserted, not just expected, because the loop below indexes esTexto by the rows of filas.
    ASSERT_EQ(r->esTexto.size(), r->filas.size()) << c.nombre;
    // Code that walks a row of filas may use the same index in esTexto. The cases that give no
    // flags have this checked too.
    for (size_t i = 0; i < r->filas.size(); ++i)
      EXPECT_EQ(r->esTexto[i].size(), r->filas[i].size()) << c.nombre << " row " << i;
    if (!c.flags.empty()) {
      EXPECT_EQ(r->esTexto, c.flags) << c.nombre;
    }
  }
}

// Row elements carry no number of their own, so the count the reader sees is the number of
// elements, n. For n = 0 the text is empty.
std::string filas(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "<row><c r=\"A" + std::to_string(i) + "\"><v>1</v></c></row>";
  return s;
}

// Each input must fail with one exact message. An archive that opens but holds no sheet is told
// apart from bytes that are no archive at all, so the empty package gets kXlsxSinHojas and the CSV
// text kXlsxInvalido. A relationships member below the worksheets folder does not count as a
// sheet, nor does a name in capitals.
TEST(XlsxLeer, Refusals) {
  // A ZIP keeps its central directory at the end, so the first half of these bytes has the
  // members' start but no directory to find them by.
  const std::string bueno = libro(filas(2));
  const std::vector<std::pair<std::string, std::string_view>> casos = {
      {"", kXlsxInvalido},
      {"nombre;precio\nyerba;100\n", kXlsxInvalido},
      {bueno.substr(0, bueno.size() / 2), kXlsxInvalido},  // the directory cut away
      {"%PDF-1.4\n", kXlsxInvalido},
      {paquete({}), kXlsxSinHojas},
      {paquete({{"xl/workbook.xml", "<workbook/>"}, {"xl/worksheets/_rels/sheet1.xml.rels", ""}}),
       kXlsxSinHojas},
      {paquete({{"XL/WORKSHEETS/SHEET1.XML", prueba::hojaXml(filas(1))}}), kXlsxSinHojas},
      {libro(filas(20002)), kXlsxDemasiadasFilas},
  };
  for (const auto& [bytes, texto] : casos) {
    auto r = readXLSXCeldas(bytes);
    ASSERT_FALSE(r.ok()) << texto;
    EXPECT_EQ(r.error(), texto);
  }
  // The other side of the limit: 20001 rows pass where 20002 were refused above.
  auto r = readXLSXCeldas(libro(filas(20001)));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->filas.size(), 20001u);
}

// One 1 MiB shared string named by many cells: 60 copies are the most the
// cells may hold; one more fails the read instead of asking for the memory.
TEST(XlsxLeer, SharedStringCopiesStopAtTheTextLimit) {
  // The package holds this text once and each cell adds just the index 0, so a small file asks for
  // one more MiB per cell.
  const std::string grande = "<si><t>" + std::string(1 << 20, 'a') + "</t></si>";
  const auto conCeldas = [&](int n) {
    std::string s = "<row>";
    // letrasColumna counts from 1 and gives an empty text for 0, hence i + 1. Even 61 cells stay
    // well inside the 201 columns the reader keeps, so the text limit is the one being tested.
    for (int i = 0; i < n; ++i) s += celda(letrasColumna(i + 1) + "1", "s", "0");
    return libro(s + "</row>", grande);
  };
  auto r = readXLSXCeldas(conCeldas(60));
  ASSERT_TRUE(r.ok()) << r.error();
  // Index 59 is the sixtieth cell: the last copy allowed is whole, not cut short.
  EXPECT_EQ(r->filas[0][59].size(), 1u << 20);
  auto mas = readXLSXCeldas(conCeldas(61));
  ASSERT_FALSE(mas.ok());
  EXPECT_EQ(mas.error(), kXlsxDemasiadoTexto);
}

// The package format has no DOCTYPE: one ends the walk before any entity is
// declared, so a billion laughs gives nothing, and an external entity never
// reads the file it names.
TEST(XlsxLeer, DoctypeEndsTheWalk) {
  // Each level repeats the one before ten times, so lol9 would stand for 10^9 copies of three
  // letters, about 3 GB of text.
  const std::string risas =
      R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
      R"(<!ENTITY lol1 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
      R"(<!ENTITY lol2 "&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;">)"
      R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">)"
      R"(<!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">)"
      R"(<!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">)"
      R"(<!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">)"
      R"(<!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">)"
      R"(<!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">)"
      R"(<!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">]>)"
      R"(<worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>&lol9;</t></is></c></row>)"
      R"(</sheetData></worksheet>)";
  // On a Linux system that file has a line for root, which is why the loop below looks for that
  // word in the cells.
  const std::string externa =
      R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"
      R"(<worksheet><sheetData><row><c r="A1" t="inlineStr"><is><t>&x;</t></is></c></row>)"
      R"(</sheetData></worksheet>)";
  // Here the sheet itself is sound and the DOCTYPE sits in the shared strings, so the row is still
  // read.
  const std::string cadenas =
      R"(<?xml version="1.0"?><!DOCTYPE s [<!ENTITY x SYSTEM "file:///etc/passwd">]><sst><si><t>&x;</t></si></sst>)";
  for (const auto& bytes : {paquete({{"xl/worksheets/sheet1.xml", risas}}),
                            paquete({{"xl/worksheets/sheet1.xml", externa}}),
                            paquete({{"xl/worksheets/sheet1.xml",
                                      prueba::hojaXml("<row>" + celda("A1", "s", "0") + "</row>")},
                                     {"xl/sharedStrings.xml", cadenas}})}) {
    // A steady clock is not moved by changes to the system time. Expanding the entities would go
    // far past two seconds.
    const auto t0 = std::chrono::steady_clock::now();
    auto r = readXLSXCeldas(bytes);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    for (const auto& f : r->filas)
      for (const auto& t : f) {
        EXPECT_EQ(t.find("lol"), std::string::npos);
        EXPECT_EQ(t.find("root"), std::string::npos);
      }
    // A ZIP stores member names uncompressed, so searching the raw bytes tells the third package
    // from the first two.
    if (bytes.find("sharedStrings") == std::string::npos) {
      EXPECT_TRUE(r->filas.empty());
    } else {
      // No shared string was gathered, so index 0 is out of range and reads as an empty cell in a
      // row that still exists.
      EXPECT_EQ(r->filas, (Filas{{""}}));
    }
  }
}

// A member is inflated in chunks through the limit, whatever it declares.
TEST(XlsxLeer, MembersAreReadThroughTheLimit) {
  // The sheet is left open after its first full row, so that more can be appended; an unclosed end
  // is something the reader accepts.
  const std::string cabeza = R"(<worksheet><sheetData><row><c r="A1"><v>1</v></c></row>)";
  // 61 MiB after the first row: the walk ends where the read stopped.
  std::string enorme = cabeza + "<row><c r=\"A2\"><v>" + std::string(61u << 20, '7');
  const std::vector<std::pair<const char*, std::string>> casos = {
      {"inflates past the limit", paquete({{"xl/worksheets/sheet1.xml", enorme}})},
      {"declares 4 GiB",
       prueba::conTamanoDeclarado("xl/worksheets/sheet1.xml", cabeza, 0xFFFFFFF0u)},
      {"inflates past what it declares",
       prueba::conTamanoDeclarado("xl/worksheets/sheet1.xml", enorme, 100)},
  };
  // The packages above already hold their compressed copies. clear alone keeps the capacity, so
  // shrink_to_fit asks for the 61 MiB to be given back before the reads.
  enorme.clear();
  enorme.shrink_to_fit();
  for (const auto& [nombre, bytes] : casos) {
    auto r = readXLSXCeldas(bytes);
    ASSERT_TRUE(r.ok()) << nombre << ": " << r.error();
    EXPECT_LE(r->filas.size(), 1u) << nombre;
  }

  // All ones is the marker of a ZIP64 size, which libzip looks for and refuses
  // without its extra field.
  auto marca =
      readXLSXCeldas(prueba::conTamanoDeclarado("xl/worksheets/sheet1.xml", cabeza, 0xFFFFFFFFu));
  EXPECT_EQ(marca.error(), kXlsxInvalido);

  // From here the member is read through zipFile directly, to see its exact size, which the rows
  // above cannot show.
  zip_error_t err;
  zip_error_init(&err);
  const std::string& bomba = casos[0].second;
  // The 0 tells libzip not to free the buffer. It reads from bomba in place, so casos must outlive
  // the open archive.
  zip_source_t* src = zip_source_buffer_create(bomba.data(), bomba.size(), 0, &err);
  // On success the archive takes over src, so zip_discard below releases both and src is not freed
  // separately.
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  ASSERT_NE(z, nullptr);
  auto m = zipFile(z, "xl/worksheets/sheet1.xml");
  ASSERT_TRUE(m.ok());
  // Passing the limit is not an error for zipFile: it returns ok with the member cut at exactly
  // kLimiteMiembro bytes.
  EXPECT_EQ(m->size(), kLimiteMiembro);
  // Neither a difference in case nor a name one letter short may find the member.
  EXPECT_FALSE(zipFile(z, "xl/worksheets/SHEET1.xml").ok());
  EXPECT_FALSE(zipFile(z, "xl/worksheets/sheet1.xm").ok());
  zip_discard(z);
  zip_error_fini(&err);
}

}  // namespace
}  // namespace tarvelo
