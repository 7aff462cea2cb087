// Every table of a fixture shop exported in the three formats and opened by
// the real readers: openpyxl and LibreOffice for the workbooks and the CSV
// texts, qpdf and pdftotext for the PDFs.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "exchange/enviar.h"
#include "exchange/tablas_export.h"
#include "store/candado.h"
#include "tests/exchange/lectores_planilla.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

// Each workbook's first sheet: title and every row as [type, value] cells.
constexpr const char* kVolcar = R"(
import json, sys
from openpyxl import load_workbook
out = []
for p in sys.argv[1:]:
    ws = load_workbook(p).worksheets[0]
    filas = [[[c.data_type, c.value] for c in row] for row in ws.iter_rows()]
    out.append({"titulo": ws.title, "filas": filas})
print(json.dumps(out, default=str))
)";

// The values are picked to be hard on a reader: a name that looks like a formula, one with quotes
// and a line break, a customer with the CSV separator in it, and a sale number whose leading zeros
// are lost if it is taken for a number.
struct Tienda : prueba::Marco {
  Tienda() {
    s.D.rowsMut("productos") = {
        Row{{"id", "1"},
            {"nombre", "=1+1"},
            {"precio_manual", "150"},
            {"stock_inicial", "2"},
            {"vence", "2024-03-07"}},
        Row{{"id", "2"},
            {"nombre", "Yerba \"La Buena\"\nkilo"},
            {"precio_manual", "1234.5"},
            {"stock_inicial", "7"}},
        Row{{"id", "3"}, {"nombre", "Envío"}, {"tipo", "Servicio"}, {"precio_manual", "500"}},
    };
    s.D.rowsMut("ventas") = {Row{{"id", "1"},
                                 {"nro", "000001"},
                                 {"fecha", "2024-03-07"},
                                 {"producto", "Envío"},
                                 {"cantidad", "1"},
                                 {"precio_unit", "500"},
                                 {"total", "500"},
                                 {"medio", "Efectivo"},
                                 {"usuario", "ana"},
                                 {"cargado_en", "2024-03-07 10:00:00"}}};
    s.D.rowsMut("clientes") = {Row{{"id", "1"}, {"nombre", "Ana; Pérez"}}};
  }
};

// Gives one entry per path, in the order of the paths, which callers rely on to pair workbooks
// with tables. The exit code is checked with EXPECT because ASSERT can't be used in a function
// that returns a value; output that isn't JSON then makes parse throw, which also fails the test.
nlohmann::json volcar(const prueba::CarpetaTemporal& c, const std::vector<std::string>& xs) {
  auto s = prueba::conOpenpyxl(c, kVolcar, xs);
  EXPECT_EQ(s.rc, 0) << s.texto;
  return nlohmann::json::parse(s.texto);
}

// The row with a cell holding the text, and that cell's column.
const nlohmann::json* filaDe(const nlohmann::json& hoja, const std::string& a, int* col = nullptr) {
  // Element 1 of a cell is its value, element 0 its type. The first match wins, row by row. The
  // pointer returned lies inside the sheet passed in and is good only while that sheet lives; when
  // nothing matches, col is left as it was.
  for (const auto& f : hoja["filas"])
    for (size_t i = 0; i < f.size(); ++i)
      if (f[i][1] == a) {
        if (col) *col = static_cast<int>(i);
        return &f;
      }
  return nullptr;
}

TEST(ExportarLectores, EveryTableInTheThreeFormats) {
  Tienda t;
  prueba::CarpetaTemporal c("tarvelo-exportar-lectores-");
  std::vector<std::string> xlsx, csv, titulos;
  std::vector<expSet> sets;
  {
    // The read lock covers the exports and ends with this block, before the slower conversions
    // that work only on the files written.
    LecturaGuard g(t.s.mu);
    for (const Table& tb : tablas()) {
      for (const char* fmt : {"xlsx", "csv", "pdf"}) {
        // Built once for each format, since tableFmt is told which one it is for. The set kept for
        // later comparison is the one made for the workbook.
        const expSet x = tableFmt(t.s, tb, fmt);
        Respuesta w;
        send(*t.a, w, fmt, x);
        const std::string p = c.escribir(tb.Key + "." + fmt, w.escrito());
        if (std::string_view(fmt) == "xlsx") {
          // The path and the set are added together, once per table, as are the CSV path and the
          // title elsewhere in the loop. The four lists therefore share one index, which the
          // checks below use throughout.
          xlsx.push_back(p);
          sets.push_back(x);
        } else if (std::string_view(fmt) == "csv") {
          csv.push_back(p);
        } else {
          prueba::esperarQpdfLimpio(p);
          const std::string texto = prueba::textoDe(p);
          EXPECT_NE(texto.find(tb.Title), std::string::npos) << tb.Key;
          if (tb.Key == "productos") EXPECT_NE(texto.find("$ 1.234,5"), std::string::npos);
          if (tb.Key == "ventas") EXPECT_NE(texto.find("000001"), std::string::npos);
        }
      }
      titulos.push_back(tb.Title);
    }
  }

  // openpyxl: title, headings on row 1, numbers as numbers, dates as text,
  // "=1+1" as text.
  const auto j = volcar(c, xlsx);
  // Stops here if a workbook is absent from the dump, because the loop indexes both lists with the
  // same i.
  ASSERT_EQ(j.size(), sets.size());
  for (size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(j[i]["titulo"], titulos[i]);
    std::vector<std::string> cab;
    for (const auto& celda : j[i]["filas"][0]) cab.push_back(celda[1]);
    EXPECT_EQ(cab, sets[i].Cols) << titulos[i];
  }
  // Relies on products being the first table in tablas(); the CSV checks further down take entry 0
  // in the same way.
  const auto& prod = j[0];
  int nombre = -1;
  const auto* f = filaDe(prod, "=1+1", &nombre);
  ASSERT_TRUE(f) << prod.dump();
  // openpyxl marks text as "s", numbers as "n" and formulas as "f". An "s" here means that the
  // name "=1+1" was stored as text and will not be calculated.
  EXPECT_EQ((*f)[nombre][0], "s");
  // The price is taken to be the last column but one of the products. A column added after it in
  // that table moves this index, and the two price checks on the CSV use it too.
  const int precio = static_cast<int>(sets[0].Cols.size()) - 2;
  EXPECT_EQ((*f)[precio][0], "n");
  EXPECT_EQ((*f)[precio][1], 150);
  bool fecha = false;
  // The stored 2024-03-07 must arrive as the text 07/03/2024, day first, and not as a date cell.
  // Its column is not fixed, so the whole row is scanned.
  for (const auto& celda : *f) fecha = fecha || (celda[0] == "s" && celda[1] == "07/03/2024");
  EXPECT_TRUE(fecha);

  // LibreOffice gives the same cells back from each workbook.
  prueba::CarpetaTemporal lo("tarvelo-exportar-lo-");
  // Opens and saves each workbook again with a second program, in a separate folder since source
  // and result are both .xlsx. A workbook that only openpyxl tolerates would fail here.
  const auto vueltos = prueba::convertirConLibreOffice(lo, xlsx, "xlsx", ".xlsx");
  const auto jv = volcar(c, vueltos);
  ASSERT_EQ(jv.size(), j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    // Only the values are kept, in reading order; cell types are left out of this comparison.
    std::vector<nlohmann::json> a, b;
    for (const auto& fila : j[i]["filas"])
      for (const auto& celda : fila) a.push_back(celda[1]);
    for (const auto& fila : jv[i]["filas"])
      for (const auto& celda : fila) b.push_back(celda[1]);
    EXPECT_EQ(a, b) << titulos[i];
  }

  // LibreOffice reads the CSV texts as Argentine, semicolon-separated UTF-8.
  prueba::CarpetaTemporal lc("tarvelo-exportar-csv-");
  // In the filter options 59 and 34 are the character codes of the semicolon and the double quote.
  // The Argentine locale at the end matters for amounts: with it "1234,5" is read as a number with
  // a decimal comma.
  const auto deCsv =
      prueba::convertirConLibreOffice(lc, csv, "xlsx", ".xlsx", "CSV:59,34,76,1,,11274");
  const auto jc = volcar(c, deCsv);
  ASSERT_EQ(jc.size(), csv.size());
  for (size_t i = 0; i < jc.size(); ++i)
    EXPECT_EQ(jc[i]["filas"][0][0][1], sets[i].Cols[0]) << titulos[i];  // the BOM gone
  // Finding this text in a single cell shows that the doubled quotes and the line break survived
  // the CSV.
  const auto* y = filaDe(jc[0], "Yerba \"La Buena\"\nkilo");
  ASSERT_TRUE(y) << jc[0].dump();
  // The column index comes from the workbook, so this also requires both formats to have the same
  // column order.
  EXPECT_EQ((*y)[precio][0], "n");
  EXPECT_EQ((*y)[precio][1], 1234.5);
  // If no table has this title, find gives the end of the list and the index equals its size,
  // which the next line catches before it is used.
  const size_t cli = std::find(titulos.begin(), titulos.end(), "Clientes") - titulos.begin();
  ASSERT_LT(cli, jc.size());
  EXPECT_TRUE(filaDe(jc[cli], "Ana; Pérez")) << jc[cli].dump();
}

// Measured with LibreOffice 7.4: an unguarded "=1+1" in such a CSV becomes a
// formula worth 2; the guarded one stays text. Both, so the test fails if the
// guard goes.
TEST(ExportarLectores, TheFormulaGuardHoldsInLibreOffice) {
  prueba::CarpetaTemporal c("tarvelo-exportar-formula-");
  expSet x;
  x.Cols = {"Producto"};
  x.Tipos = {"text"};
  x.Filas = {{"=1+1"}};
  // Both files hold the same heading and the same cell; they differ in the guard that csvDe adds,
  // while the second is written by hand without it.
  const std::string guardado = c.escribir("guardado.csv", csvDe(x));
  const std::string crudo = c.escribir("crudo.csv", "\xEF\xBB\xBFProducto\r\n=1+1\r\n");
  prueba::CarpetaTemporal lo("tarvelo-exportar-formula-lo-");
  // The order of this list decides the results below: entry 0 is the guarded file, entry 1 the raw
  // one.
  const auto salidas = prueba::convertirConLibreOffice(lo, {guardado, crudo}, "xlsx", ".xlsx",
                                                       "CSV:59,34,76,1,,11274");
  // Each workbook is loaded twice because openpyxl doesn't calculate: a normal load gives the
  // formula itself, and data_only gives the result that LibreOffice stored when it saved the file.
  auto s = prueba::conOpenpyxl(c, R"(
import json, sys
from openpyxl import load_workbook
out = []
for p in sys.argv[1:]:
    v = load_workbook(p).worksheets[0]["A2"]
    w = load_workbook(p, data_only=True).worksheets[0]["A2"]
    out.append([v.data_type, str(v.value), w.value])
print(json.dumps(out, default=str))
)",
                               salidas);
  ASSERT_EQ(s.rc, 0) << s.texto;
  const auto j = nlohmann::json::parse(s.texto);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0][0], "s") << j.dump();
  // Looks for the text inside the cell instead of asking for equality, so the check holds whether
  // or not the apostrophe is kept as part of the value.
  EXPECT_NE(j[0][1].get<std::string>().find("=1+1"), std::string::npos) << j.dump();
  EXPECT_EQ(j[1][0], "f") << j.dump();
  // The raw cell must really have been worked out to 2. This shows that LibreOffice does evaluate
  // such text on import, so the guarded result above means something.
  EXPECT_EQ(j[1][2], 2) << j.dump();
}

}  // namespace
}  // namespace tarvelo
