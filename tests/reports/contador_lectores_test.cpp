// The accountant's and the audit's files opened by the outside readers: the
// workbook by openpyxl and LibreOffice, the PDFs by qpdf and poppler.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/registry.h"
#include "tests/carpeta_temporal.h"
#include "tests/exchange/lectores_planilla.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

// Gives each test a fixed clock, a temporary folder, a Marco with the report routes, an admin
// session and a small March. Members are built in order and destroyed in reverse, so the fixed
// time is in place before m exists and lasts until m is gone.
struct Tienda {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  prueba::CarpetaTemporal carpeta;
  prueba::Marco m;
  std::string cookie;
  Tienda() {
    registrarRutasReportes(*m.a, *m.r);
    m.usuario("ana", "admin");
    cookie = "zqx=" + m.sesion("ana");
    Data& d = m.s.D;
    d.Config.medios = {"Efectivo", "Tarjeta"};
    // With the second sale and the return below, March nets 1500.5 + 300 - 100 = 1700.5. Cost is 1
    // x 500, since neither of those two rows carries one, and the expense of 200 leaves 1700.5 -
    // 500 - 200 = 1000.5.
    d.rowsMut("ventas").push_back({{"id", "1"},
                                   {"nro", "000001"},
                                   {"fecha", "2025-03-02"},
                                   {"medio", "Efectivo"},
                                   {"total", "1500.5"},
                                   {"cantidad", "1"},
                                   {"costo_unit", "500"}});
    // The method is stored in lower case while the setting says "Tarjeta"; the workbook is
    // expected to show the configured spelling.
    d.rowsMut("ventas").push_back({{"id", "2"},
                                   {"nro", "000002"},
                                   {"fecha", "2025-03-03"},
                                   {"medio", "tarjeta"},
                                   {"total", "300"}});
    d.rowsMut("devoluciones")
        .push_back({{"fecha", "2025-03-04"}, {"medio", "Efectivo"}, {"monto", "100"}});
    d.rowsMut("gastos").push_back(
        {{"fecha", "2025-03-05"}, {"categoria", "Luz"}, {"monto", "200"}});
    // The unit "Kilo" is printed by the audit as "kg". The adjustment below has no concepto, so it
    // comes out as "Sin concepto", worth 0.75 x 1000 = 750.
    d.rowsMut("productos").push_back({{"nombre", "Maní"}, {"unidad", "Kilo"}, {"costo", "1000"}});
    d.rowsMut("ajustes").push_back({{"id", "1"},
                                    {"fecha", "2025-03-06"},
                                    {"producto", "Maní"},
                                    {"tipo", std::string(tipoAjuste::merma)},
                                    {"cantidad", "0.75"},
                                    {"costo_unit", "1000"},
                                    {"usuario", "ana"}});
  }
  std::string bajar(const std::string& url, const std::string& nombre) {
    auto w = m.pedir("GET", url, {{"Cookie", cookie}});
    // An EXPECT, since gtest's ASSERT macros need a function returning void. After a bad status
    // the body is still saved and the path returned.
    EXPECT_EQ(w->status(), 200) << url << "\n" << w->escrito().substr(0, 300);
    const std::string path = (carpeta / nombre).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, before an
    // outside program opens the path. Binary mode keeps the bytes as served.
    std::ofstream(path, std::ios::binary) << w->escrito();
    return path;
  }
};

TEST(ContadorLectores, TheWorkbookReadsBackWithItsRowsAsNumbers) {
  Tienda t;
  const std::string path = t.bajar("/contador/xlsx?mes=2025-03", "contador.xlsx");
  // Prints a row when its third cell is a number, which drops headings and blank rows; an amount
  // stored as text would be missing from the output and fail the search. openpyxl gives whole
  // amounts back as int, so 500 does not print as 500.0.
  const std::string programa =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "for fila in ws.iter_rows(values_only=True):\n"
      "    if len(fila) >= 3 and isinstance(fila[2], (int, float)):\n"
      "        print('%s|%s|%r' % (fila[0], fila[1], round(fila[2], 2)))\n";
  prueba::Salida s = prueba::conOpenpyxl(t.carpeta, programa, {path});
  ASSERT_EQ(s.rc, 0) << s.texto;
  for (const char* linea :
       {"Resumen|Ventas (menos devoluciones)|1700.5", "Resumen|Costo de lo vendido|500",
        "Resumen|Resultado neto|1000.5", "Ventas por medio de pago|Efectivo|1500.5",
        "Ventas por medio de pago|Tarjeta|300", "Devoluciones por medio de pago|Efectivo|-100",
        "Ventas por medio de pago|Total neto (ventas menos devoluciones)|1700.5",
        "Gastos por categoría|Luz|200"})
    EXPECT_NE(s.texto.find(std::string(linea) + "\n"), std::string::npos) << linea << "\n"
                                                                          << s.texto;
  auto csv = prueba::convertirConLibreOffice(t.carpeta, {path},
                                             "csv:Text - txt - csv (StarCalc):59,34,76,1", "csv");
  ASSERT_EQ(csv.size(), 1u);
  std::ifstream f(csv[0]);
  std::string todo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(todo.find("Resultado neto"), std::string::npos) << todo;
}

// The audit's workbook: its row, unit and total read back, quantities and
// values as numbers.
TEST(ContadorLectores, TheAuditWorkbookReadsBackWithItsAmountsAsNumbers) {
  Tienda t;
  // A second loss of the same product, this one with a concepto, so the totals have to add two
  // rows: 0.5 + 0.75 = 1.25 kg and 500 + 750 = 1250.
  t.m.s.D.rowsMut("ajustes").push_back({{"id", "2"},
                                        {"fecha", "2025-03-07"},
                                        {"producto", "Maní"},
                                        {"tipo", std::string(tipoAjuste::rotura)},
                                        {"cantidad", "0.5"},
                                        {"costo_unit", "1000"},
                                        {"concepto", "Se cayó"},
                                        {"usuario", "ana"}});
  const std::string path = t.bajar("/merma/xlsx?desde=&hasta=", "merma.xlsx");
  // The title is printed first so that the first data row also has a newline before it, as the
  // search below wants whole lines. Numeric cells get a # in front: a 500 stored as text would
  // print without it and not match.
  const std::string programa =
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "print(ws.title)\n"
      "for fila in ws.iter_rows(values_only=True):\n"
      "    if any(isinstance(v, (int, float)) for v in fila):\n"
      "        print('|'.join('#%g' % v if isinstance(v, (int, float)) else str(v or '')\n"
      "                       for v in fila))\n";
  prueba::Salida s = prueba::conOpenpyxl(t.carpeta, programa, {path});
  ASSERT_EQ(s.rc, 0) << s.texto;
  for (const std::string linea :
       {"07/03/2025|ana|Maní|#0.5|kg|" + std::string(tipoAjuste::rotura) + "|Se cayó|#500",
        "06/03/2025|ana|Maní|#0.75|kg|" + std::string(tipoAjuste::merma) + "|Sin concepto|#750",
        std::string("TOTAL|||||||#1250"), std::string("Se cayó|||||||#500"),
        std::string("Maní|||#1.25|kg|||#1250")})
    EXPECT_NE(s.texto.find("\n" + linea + "\n"), std::string::npos) << linea << "\n" << s.texto;
}

TEST(ContadorLectores, BothPdfsPassQpdfAndReadBack) {
  Tienda t;
  const std::string contador = t.bajar("/contador/pdf?mes=2025-03", "contador.pdf");
  prueba::esperarQpdfLimpio(contador);
  std::string txt = prueba::espaciosSimples(prueba::textoDe(contador));
  for (const char* s : {"Resultado neto", "Total neto (ventas menos devoluciones)",
                        "Informe para el contador — Marzo 2025"})
    EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;

  // Empty desde and hasta leave the period open, which the report states as "Todas las fechas".
  const std::string merma = t.bajar("/merma/pdf?desde=&hasta=", "merma.pdf");
  prueba::esperarQpdfLimpio(merma);
  txt = prueba::espaciosSimples(prueba::textoDe(merma));
  for (const char* s : {"Auditoría de merma", "TOTAL", "Todas las fechas", "Por concepto"})
    EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;
}

}  // namespace
}  // namespace tarvelo
