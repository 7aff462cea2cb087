// The CSV reader: encodings, the separator table, quotes, record ends.
#include <gtest/gtest.h>

#include "exchange/xlsx.h"

namespace tarvelo {
namespace {

using Registros = std::vector<std::vector<std::string>>;

// The name says which rule a case pins down and is printed on failure. The expected value holds
// records of cells after decoding, always in UTF-8.
struct CasoCsv {
  const char* nombre;
  std::string bytes;
  Registros esperado;
};

TEST(CsvLeer, Cases) {
  // The separator is the one found most often in the first line; semicolons win a tie with commas,
  // and commas a tie with tabs. Quotes don't hide separators from this count: "a;b;c",d,e has two
  // of each, so semicolons win. The closing quote is then followed by a comma, not by a separator,
  // so it counts as text and the line stays one cell. One byte that isn't valid UTF-8 makes the
  // whole input Windows-1252, and the two bytes of a good ñ turn into Ã±.
  const std::vector<CasoCsv> casos = {
      {"two semicolons and one comma: semicolons",
       "a;b,c;d\n1;2;3\n",
       {{"a", "b,c", "d"}, {"1", "2", "3"}}},
      {"two commas and one semicolon: commas", "a,b;c,d\n", {{"a", "b;c", "d"}}},
      {"two tabs, one comma, one semicolon: tabs", "a\tb,c\td;e\n", {{"a", "b,c", "d;e"}}},
      {"one semicolon and one comma: semicolons", "a;b,c\n", {{"a", "b,c"}}},
      {"two tabs and two commas: commas", "a\tb\tc,d,e\n", {{"a\tb\tc", "d", "e"}}},
      {"a single column: semicolons", "nombre\nyerba, mate\n", {{"nombre"}, {"yerba, mate"}}},
      {"quoted separators count in the first line", "\"a;b;c\",d,e", {{"a;b;c\",d,e"}}},
      {"only the first line chooses", "a;b\nc,d,e,f\n", {{"a", "b"}, {"c,d,e,f"}}},
      {"the byte-order mark dropped", "\xEF\xBB\xBFnombre;precio\n", {{"nombre", "precio"}}},
      {"UTF-8 kept", "Año;€\n", {{"Año", "€"}}},
      {"Windows-1252: ñ, €, – and curly quotes",
       "A\xF1o;\x80 10;\x96;\x93x\x94\n",
       {{"Año", "€ 10", "–", "“x”"}}},
      {"the five undefined bytes keep their number",
       "\x81\x8D\x8F\x90\x9D\n",
       {{"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}}},
      {"one stray byte turns the whole file to Windows-1252", "Año;\xE9\n", {{"AÃ±o", "é"}}},
      {"quotes: doubled, separator and line break inside",
       "\"a \"\"b\"\"\";\"c;d\";\"e\nf\"\n",
       {{"a \"b\"", "c;d", "e\nf"}}},
      {"CR LF inside quotes becomes LF", "\"e\r\nf\";g\r\n", {{"e\nf", "g"}}},
      {"a quote inside an unquoted field is text", "a\"b;c\n", {{"a\"b", "c"}}},
      {"a lone quote inside a quoted field is text", "\"a\"b;c\";d\n", {{"a\"b;c", "d"}}},
      {"a quoted field left open takes the rest", "a;\"b\nc;d", {{"a", "b\nc;d"}}},
      {"leading spaces kept, quotes after them are text", " a; \"b\"\n", {{" a", " \"b\""}}},
      {"ragged rows", "a;b;c\n1\n1;2;3;4\n", {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}}},
      {"CR LF ends a record", "a;b\r\n1;2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a lone CR is text", "a\rb;c\n", {{"a\rb", "c"}}},
      {"a CR at the very end is dropped", "a;b\r", {{"a", "b"}}},
      {"blank lines skipped, a line of separators kept",
       "a;b\n\n\r\n;\n\nc;d\n",
       {{"a", "b"}, {"", ""}, {"c", "d"}}},
      {"no line end at the end", "a;b\n1;2", {{"a", "b"}, {"1", "2"}}},
      {"an empty last field", "a;\n", {{"a", ""}}},
      {"empty input", "", {}},
      {"only the mark", "\xEF\xBB\xBF", {}},
      {"a quoted empty field", "\"\";x\n", {{"", "x"}}},
  };
  for (const auto& c : casos) {
    auto r = readCSVBytes(c.bytes);
    // Stops the test here, since the next line dereferences the result. A wrong value there is
    // only recorded, and the remaining cases still run.
    ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error();
    // The comparison is exact: short records are not padded to the width of the first, spaces are
    // not trimmed, and blank lines leave no empty record.
    EXPECT_EQ(*r, c.esperado) << c.nombre;
  }
}

}  // namespace
}  // namespace tarvelo
