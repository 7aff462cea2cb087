// Our workbooks opened by the real readers (openpyxl, LibreOffice, zipinfo
// and unzip), and the real files those programs wrote read by us.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "exchange/xlsx.h"
#include "tests/exchange/lectores_planilla.h"

namespace tarvelo {
namespace {

using prueba::correr;

// Both reader tests type out this book's values, so a change here must be carried into each of
// them. The texts start with =, @, - and + to tempt a reader into a formula or a number, and the
// std::monostate must leave A3 without a cell. One width is given for three columns, so B and C
// take the default of 16.
std::string ventas() {
  return writeXLSXCon(
      "Ventas/Compras: enero", {}, {"Producto", "Precio", "Nota"},
      {{std::string("Yerba & Co"), 1234.5, std::string("=HYPERLINK(\"http://x\",\"y\")")},
       {std::monostate{}, 0.1 + 0.2, std::string("@SUM(A1)")},
       {std::string("-2+3"), 7.0, std::string("+54 11")},
       {std::string("=1+1"), -0.5, std::string("Año\nnuevo")}},
      {30});
}

// The three preamble lines push the headings down to row 5, and the pane and the filter move with
// them. A width of 0 counts as none given: column B comes out at 16.
std::string caja() {
  return writeXLSXCon("Caja del 31/12/2024",
                      {"Caja del día", "Desde 01/12/2024", "Hasta 31/12/2024"}, {"Fecha", "Total"},
                      {{std::string("01/12/2024"), 100.0}}, {12, 0});
}

// Prints one JSON array with an object per path, in the order of the arguments. Cells whose value
// is None are skipped, so a coordinate absent from "celdas" means a cell with nothing in it.
constexpr const char* kLeer = R"(
import json, sys
from openpyxl import load_workbook
out = []
for p in sys.argv[1:]:
    wb = load_workbook(p)
    ws = wb.worksheets[0]
    d = {"titulo": ws.title, "hojas": len(wb.worksheets), "freeze": ws.freeze_panes,
         "filtro": ws.auto_filter.ref,
         "anchos": {k: v.width for k, v in ws.column_dimensions.items()}, "celdas": {}}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            d["celdas"][c.coordinate] = {
                "tipo": c.data_type, "valor": c.value, "formato": c.number_format,
                "negrita": bool(c.font.b),
                "color": c.font.color.rgb if c.font.color is not None else None,
                "relleno": c.fill.patternType,
                "fondo": c.fill.fgColor.rgb if c.fill.patternType else None}
    out.append(d)
print(json.dumps(out))
)";

TEST(XlsxLectores, OpenpyxlReadsOurFiles) {
  prueba::CarpetaTemporal c("tarvelo-xlsx-");
  const std::string a = c.escribir("ventas.xlsx", ventas());
  const std::string b = c.escribir("caja.xlsx", caja());
  auto s = prueba::conOpenpyxl(c, kLeer, {a, b});
  // Stops when the script failed: its output would not be JSON, and parse would throw instead of
  // showing the text.
  ASSERT_EQ(s.rc, 0) << s.texto;
  const auto j = nlohmann::json::parse(s.texto);
  ASSERT_EQ(j.size(), 2u);

  const auto& v = j[0];
  EXPECT_EQ(v["titulo"], "VentasCompras enero");
  EXPECT_EQ(v["hojas"], 1);
  EXPECT_EQ(v["freeze"], "A2");
  EXPECT_EQ(v["filtro"], "A1:C5");
  EXPECT_EQ(v["anchos"]["A"], 30);
  EXPECT_EQ(v["anchos"]["B"], 16);
  EXPECT_EQ(v["anchos"]["C"], 16);
  const auto& h = v["celdas"]["A1"];
  EXPECT_EQ(h["valor"], "Producto");
  EXPECT_EQ(h["tipo"], "s");
  EXPECT_TRUE(h["negrita"].get<bool>());
  EXPECT_EQ(h["color"], "FFFFFFFF");
  EXPECT_EQ(h["relleno"], "solid");
  EXPECT_EQ(h["fondo"], "FF1E3A8A");
  // The doubles are compared exactly. 0.1 + 0.2 is 0.30000000000000004 in a double, so B3 equals
  // 0.3 just because the writer rounds to six decimals.
  for (const auto& [ref, valor] : std::vector<std::pair<const char*, double>>{
           {"B2", 1234.5}, {"B3", 0.3}, {"B4", 7}, {"B5", -0.5}}) {
    const auto& n = v["celdas"][ref];
    EXPECT_EQ(n["tipo"], "n") << ref;
    EXPECT_EQ(n["valor"].get<double>(), valor) << ref;
    EXPECT_EQ(n["formato"], "#,##0.00") << ref;
    EXPECT_FALSE(n["negrita"].get<bool>()) << ref;
  }
  // openpyxl gives a formula the type "f", so "s" with the text unchanged shows that "=1+1" was
  // stored as text.
  for (const auto& [ref, texto] :
       std::vector<std::pair<const char*, const char*>>{{"A2", "Yerba & Co"},
                                                        {"C2", "=HYPERLINK(\"http://x\",\"y\")"},
                                                        {"C3", "@SUM(A1)"},
                                                        {"A4", "-2+3"},
                                                        {"C4", "+54 11"},
                                                        {"A5", "=1+1"},
                                                        {"C5", "Año\nnuevo"}}) {
    const auto& t = v["celdas"][ref];
    EXPECT_EQ(t["tipo"], "s") << ref;
    EXPECT_EQ(t["valor"], texto) << ref;
  }
  EXPECT_FALSE(v["celdas"].contains("A3"));

  const auto& k = j[1];
  EXPECT_EQ(k["titulo"], "Caja del 31122024");
  // Three preamble rows, an empty row 4 and the headings in row 5 make row 6 the first that
  // scrolls.
  EXPECT_EQ(k["freeze"], "A6");
  EXPECT_EQ(k["filtro"], "A5:B6");
  EXPECT_EQ(k["anchos"]["A"], 12);
  EXPECT_EQ(k["anchos"]["B"], 16);
  EXPECT_TRUE(k["celdas"]["A1"]["negrita"].get<bool>());
  EXPECT_EQ(k["celdas"]["A1"]["valor"], "Caja del día");
  EXPECT_FALSE(k["celdas"]["A2"]["negrita"].get<bool>());
  EXPECT_TRUE(k["celdas"]["B5"]["negrita"].get<bool>());
  EXPECT_EQ(k["celdas"]["B6"]["valor"], 100);
}

TEST(XlsxLectores, LibreOfficeGivesTheRawCellsWeWrote) {
  prueba::CarpetaTemporal c("tarvelo-xlsx-");
  const std::string a = c.escribir("ventas.xlsx", ventas());
  const std::string b = c.escribir("caja.xlsx", caja());
  auto csv = prueba::convertirConLibreOffice(
      c, {a, b}, "csv:Text - txt - csv (StarCalc):59,34,76,1,,1033,false,false,false", "csv");
  ASSERT_EQ(csv.size(), 2u);
  // Numbers as the values we wrote (LibreOffice quotes them); texts as text,
  // "=1+1" and "@SUM(A1)" included.
  EXPECT_EQ(prueba::contenido(csv[0]),
            "Producto;Precio;Nota\n"
            "Yerba & Co;\"1234.5\";\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\n"
            ";\"0.3\";@SUM(A1)\n"
            "-2+3;\"7\";+54 11\n"
            "=1+1;\"-0.5\";\"Año\nnuevo\"\n");
  // Row 4 comes out as a lone semicolon, and the preamble lines end in one because the sheet is
  // two columns wide.
  EXPECT_EQ(prueba::contenido(csv[1]),
            "Caja del día;\nDesde 01/12/2024;\nHasta 31/12/2024;\n;\nFecha;Total\n"
            "01/12/2024;\"100\"\n");
}

TEST(XlsxLectores, ZipinfoShowsNoTimesAndUnzipFindsNoErrors) {
  prueba::CarpetaTemporal c("tarvelo-xlsx-");
  const std::string a = c.escribir("ventas.xlsx", ventas());
  auto info = correr("zipinfo -v '" + a + "'");
  ASSERT_EQ(info.rc, 0) << info.texto;
  const auto veces = [&](const std::string& x) {
    size_t n = 0;
    for (size_t at = 0; (at = info.texto.find(x, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  // Six is one per member. A DOS date counts its years from 1980, so zero fields print as 1980
  // with month 0 and day 0. The runs of spaces are zipinfo's layout and must match exactly.
  EXPECT_EQ(veces("file last modified on (DOS date/time):          1980 000 0 00:00:00"), 6u)
      << info.texto;
  EXPECT_EQ(veces("compression method:                             deflated"), 6u) << info.texto;
  EXPECT_EQ(veces("length of extra field:                          0 bytes"), 6u) << info.texto;
  // The six length lines already hold these words, so a seventh hit would mean that some member
  // carries an extra field.
  EXPECT_EQ(veces("extra field"), 6u) << "no other mention of extra fields\n" << info.texto;
  // Unlike the listing above, this inflates each member and compares its CRC.
  auto t = correr("unzip -t '" + a + "'");
  EXPECT_EQ(t.rc, 0) << t.texto;
  EXPECT_NE(t.texto.find("No errors detected"), std::string::npos) << t.texto;
  auto l = correr("unzip -Z1 '" + a + "'");
  EXPECT_EQ(l.texto,
            "[Content_Types].xml\n_rels/.rels\nxl/workbook.xml\nxl/_rels/workbook.xml.rels\n"
            "xl/styles.xml\nxl/worksheets/sheet1.xml\n");
}

}  // namespace
}  // namespace tarvelo
