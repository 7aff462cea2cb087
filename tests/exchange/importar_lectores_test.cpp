// Files the outside programs made, imported through the engine: our template
// filled in by openpyxl and saved again by LibreOffice, and the committed
// LibreOffice workbook and CSV exports of the spreadsheet readers' tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exchange/importar.h"
#include "exchange/plantilla.h"
#include "exchange/xlsx.h"
#include "store/candado.h"
#include "store/data.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"
#include "tests/exchange/lectores_planilla.h"
#include "tests/exchange/zip_prueba.h"
#include "tests/usuarios_prueba.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The check is non-fatal, so a missing file is named in the failure and the caller goes on with an
// empty string.
std::string fijo(const std::string& nombre) {
  std::string b =
      prueba::contenido(TARVELO_SOURCE_DIR "/tests/exchange/testdata/planillas/" + nombre);
  EXPECT_FALSE(b.empty()) << nombre;
  return b;
}

// A throwaway shop on disk with one administrator. The folder is declared before the store, so it
// is destroyed after it.
struct Tienda {
  prueba::CarpetaTemporal carpeta{"tarvelo-importar-lectores-"};
  Store s;
  Tienda() {
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    // The import writes its backup copy in here before it touches any row, so the folder has to be
    // in place first.
    fs::create_directory(carpeta / "backups");
    prueba::agregarUsuario(s.D, "ana", "admin");
  }
  // The table name must be one findTable knows, because the result is dereferenced unchecked.
  // Users[0] is ana, added by the constructor.
  Result<ImpRes> importar(std::string_view tabla, std::string_view nombre, std::string_view bytes) {
    return importarArchivoConf(s, *findTable(tabla), bytes, nombre, {}, s.D.Users[0]);
  }
  // Gives the first row whose name matches exactly, or null. The pointer goes into the store's own
  // rows, so take it after the import that may move them.
  const Row* fila(std::string_view tabla, std::string_view nombre) {
    for (const Row& r : s.D.rows(tabla))
      if (r.get("nombre") == nombre) return &r;
    return nullptr;
  }
};

TEST(ImportarLectores, OurTemplateFilledByOpenpyxlAndSavedByLibreOffice) {
  Tienda t;
  const std::string plantilla =
      t.carpeta.escribir("plantilla.xlsx", plantillaXlsx(*findTable("productos"), t.s.D.Config));
  const std::string lleno = (t.carpeta / "lleno.xlsx").string();
  // The script finds columns by heading text, so it does not depend on the template's order. It
  // deletes row 2, the example, and writes from there: one cost as a number with a real date, the
  // other as the text "1.200,50" with no date.
  prueba::Salida py = prueba::conOpenpyxl(t.carpeta, R"py(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
col = {c.value: c.column for c in ws[1]}
ws.delete_rows(2)
for i, (nombre, costo, vence) in enumerate([("Arroz", 1500.5, datetime.date(2023, 3, 15)),
                                            ("Fideos", "1.200,50", None)], start=2):
    ws.cell(row=i, column=col["Producto *"], value=nombre)
    ws.cell(row=i, column=col["Costo ($)"], value=costo)
    ws.cell(row=i, column=col["Fecha de vencimiento"], value=vence)
wb.save(sys.argv[2])
)py",
                                          {plantilla, lleno});
  // A fatal check, since without the filled workbook the conversion below has nothing to work on.
  ASSERT_EQ(py.rc, 0) << py.texto;
  auto salidas = prueba::convertirConLibreOffice(t.carpeta, {lleno}, "xlsx", ".xlsx");
  ASSERT_EQ(salidas.size(), 1u);
  auto r = t.importar("productos", "lleno.xlsx", prueba::contenido(salidas[0]));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->Nuevos, 2);
  // The streamed Errores[0] is evaluated only when the expectation fails, which is when there is
  // at least one error to show.
  EXPECT_TRUE(r->Errores.empty()) << r->Errores[0];
  const Row* arroz = t.fila("productos", "Arroz");
  ASSERT_TRUE(arroz);
  EXPECT_EQ(arroz->get("costo"), "1500.5");
  EXPECT_EQ(arroz->get("vence"), "2023-03-15");
  ASSERT_TRUE(t.fila("productos", "Fideos"));
  // The text cell is read the local way: the point marks thousands and the comma decimals, so
  // "1.200,50" is stored as 1200.5.
  EXPECT_EQ(t.fila("productos", "Fideos")->get("costo"), "1200.5");
}

TEST(ImportarLectores, TheLibreOfficeWorkbook) {
  const std::string libro = fijo("libreoffice.xlsx");
  {
    // The rich-text name comes joined; the row after the one the workbook
    // leaves out takes the next number.
    Tienda t;
    auto r = t.importar("clientes", "libreoffice.xlsx", libro);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->Nuevos, 2);
    EXPECT_TRUE(t.fila("clientes", "Yerba Mate"));
    EXPECT_TRUE(t.fila("clientes", "Té"));
    auto p = t.importar("productos", "libreoffice.xlsx", libro);
    ASSERT_TRUE(p.ok()) << p.error();
    // The workbook's price heading is not one that products know, so both rows lack the required
    // cost. The heading is row 1, which makes the second error row 3.
    ASSERT_EQ(p->Errores.size(), 2u);
    EXPECT_EQ(p->Errores[1], "Fila 3: Costo ($) es obligatorio (en los servicios es opcional).");
  }
  // Its date serial under a date field.
  auto celdas = readXLSXCeldas(libro);
  ASSERT_TRUE(celdas.ok());
  const Field vence{.Key = "vence",
                    .Label = "Vence",
                    .Kind = Kind::dateopt,
                    .Req = false,
                    .Opts = {},
                    .Help = {},
                    .Def = {}};
  // filas and esTexto run in parallel: row 1 is the first under the heading and column 2 is the
  // third cell.
  EXPECT_EQ(fixCell(celdas->filas[1][2], celdas->esTexto[1][2], vence), "2023-03-15");
}

// The same workbook with two headings renamed to products' keys, so that its
// date serial (a plain number under a date style) goes through the whole
// import and lands as the date.
TEST(ImportarLectores, TheLibreOfficeDateSerialThroughTheImport) {
  std::vector<MiembroZip> miembros;
  for (auto& [nombre, datos] : prueba::miembrosDe(fijo("libreoffice.xlsx"))) {
    // A workbook keeps its texts in this shared table and the cells refer to them by position, so
    // renaming a heading here needs no change in the sheet.
    if (nombre == "xl/sharedStrings.xml") {
      // The angle brackets tie each match to a whole text, so a longer one that merely contains
      // the word is left alone.
      for (const auto& [de, a] :
           {std::pair<std::string, std::string>{">Precio<", ">costo<"}, {">Alta<", ">vence<"}}) {
        const size_t i = datos.find(de);
        // Stops here when the heading is not found, because replace would throw on npos.
        ASSERT_NE(i, std::string::npos) << de;
        datos.replace(i, de.size(), a);
      }
    }
    miembros.push_back({nombre, datos});
  }
  Tienda t;
  auto r = t.importar("productos", "libreoffice.xlsx", prueba::paquete(miembros));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->Errores.empty()) << r->Errores[0];
  EXPECT_EQ(r->Nuevos, 2);
  const Row* yerba = t.fila("productos", "Yerba Mate");
  ASSERT_TRUE(yerba);
  EXPECT_EQ(yerba->get("vence"), "2023-03-15");
  EXPECT_EQ(yerba->get("costo"), "1234.5");
  EXPECT_EQ(yerba->get("codigo"), "YM-01");
  ASSERT_TRUE(t.fila("productos", "Té"));
  EXPECT_EQ(t.fila("productos", "Té")->get("costo"), "0.3");
}

TEST(ImportarLectores, TheLibreOfficeCsvExports) {
  // Our headings over the exports' rows: their first row becomes a customer too.
  for (const char* archivo : {"lo_windows1252.csv", "lo_utf8.csv", "lo_utf8_bom.csv",
                              "lo_utf8_crlf.csv", "lo_comas.csv", "lo_tabs.csv"}) {
    // Names the export in any failure. A fatal check ends the whole test, so the exports after it
    // would not run.
    SCOPED_TRACE(archivo);
    std::string bytes = fijo(archivo);
    const char sep = std::string(archivo) == "lo_comas.csv"  ? ','
                     : std::string(archivo) == "lo_tabs.csv" ? '\t'
                                                             : ';';
    // The heading has to use the export's own separator, as the two are read as one file.
    std::string encabezado = std::string("Cliente") + sep + "Razón social" + sep + "Notas\n";
    // The byte order mark means something only at the very start. With the heading put in front it
    // would end up inside the first cell of the next row, and "Año" would not be found.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
      bytes = bytes.substr(3);
    }
    // The rest of this file is Windows-1252, so the ó goes in as its single byte F3. A UTF-8 ó
    // would mix two encodings in one file.
    if (std::string(archivo) == "lo_windows1252.csv")
      encabezado = "Cliente;Raz\xF3n social;Notas\n";
    Tienda t;
    auto r = t.importar("clientes", archivo, encabezado + bytes);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r->Errores.empty()) << r->Errores[0];
    // The three are "Año", which was the export's own heading, "2024" and "Ñandú".
    EXPECT_EQ(r->Nuevos, 3) << "the row of separators alone is skipped";
    const Row* anio = t.fila("clientes", "Año");
    ASSERT_TRUE(anio);
    EXPECT_EQ(anio->get("razon_social"), "Precio");
    ASSERT_TRUE(t.fila("clientes", "2024"));
    EXPECT_EQ(t.fila("clientes", "2024")->get("razon_social"), "€ 10");
    EXPECT_TRUE(t.fila("clientes", "Ñandú"));
  }
}

}  // namespace
}  // namespace tarvelo
