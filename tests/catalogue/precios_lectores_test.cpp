// The price list's downloads opened by the outside readers: the PDF by qpdf
// and poppler, the workbook by openpyxl.
#include <gtest/gtest.h>

#include <fstream>

#include "precios_fixture.h"
#include "tests/exchange/lectores_planilla.h"

namespace tarvelo::prueba {
namespace {

TEST(PreciosLectores, ThePdfOpensInTheReaders) {
  // The shop also fixes the clock at 25/12/2026, which is where the date in the text and in the
  // file name comes from. It must stay alive while the readers work, since the file is written in
  // its folder.
  TiendaPrecios t;
  auto w = t.get(t.admin, "/precios/pdf?f=1&cod=1&stock=todos&nota=Hasta+el+viernes");
  ASSERT_EQ(w->status(), 200) << w->escrito().substr(0, 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  EXPECT_EQ(w->get("Content-Disposition"), "inline; filename=\"lista_de_precios_20261225.pdf\"");
  const std::string path = (t.carpeta / "lista.pdf").string();
  std::ofstream(path, std::ios::binary) << w->escrito();
  esperarQpdfLimpio(path);
  const std::string txt = espaciosSimples(textoDe(path));
  for (const char* s : {"Lista de precios - Almacén Ñandú", "Precios al 25/12/2026", "Código",
                        "Subcategoría", "Variantes", "Queso (precio por kg)", "$ 8.500",
                        "$ 1.234,50", "Talle / Color: S / Rojo, M / Rojo", "Hasta el viernes"})
    EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;
}

TEST(PreciosLectores, TheWorkbookOpensInOpenpyxl) {
  TiendaPrecios t;
  // Prints one line per row with | between cells. An empty cell prints as nothing, hence the ||
  // for the product without a subcategory.
  const std::string programa =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for fila in ws.iter_rows(values_only=True):\n"
      "    print('|'.join('' if v is None else str(v) for v in fila))\n";
  // The headings vary with the query and the products listed. The category is given in lower case
  // and must still match Almacén.
  struct {
    const char* query;
    std::string primeras;  // the headings and the first row
  } casos[] = {
      {"f=1&cat=otros", "Producto|Categoría|Precio\nBolsa|Otros|100\n"},
      {"f=1&cod=1&cat=almac%C3%A9n",
       "Código|Producto|Categoría|Subcategoría|Precio\n"
       "P-0001|Queso (precio por kg)|Almacén||8500\n"},
      {"f=1&stock=todos&cat=Ropa",
       "Producto|Categoría|Variantes|Precio\n"
       "Remera|Ropa|Talle / Color: S / Rojo, M / Rojo|10000\n"},
  };
  int n = 0;
  for (const auto& c : casos) {
    auto w = t.get(t.admin, std::string("/precios/xlsx?") + c.query);
    ASSERT_EQ(w->status(), 200) << c.query;
    EXPECT_EQ(w->get("Content-Type"),
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    EXPECT_EQ(w->get("Content-Disposition"),
              "attachment; filename=\"lista_de_precios_20261225.xlsx\"");
    // The counter gives each case its own file in the shared folder.
    const std::string path = (t.carpeta / ("lista" + std::to_string(n++) + ".xlsx")).string();
    std::ofstream(path, std::ios::binary) << w->escrito();
    Salida s = conOpenpyxl(t.carpeta, programa, {path});
    ASSERT_EQ(s.rc, 0) << s.texto;
    // Only the beginning is compared, so rows after the first may follow freely.
    EXPECT_EQ(s.texto.substr(0, c.primeras.size()), c.primeras) << c.query;
  }
}

}  // namespace
}  // namespace tarvelo::prueba
