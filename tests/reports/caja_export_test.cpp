/*
 * Checks the day's cash report as it leaves the program, first as an export set and then as
 * finished files. The CajaSet tests build a CajaData by hand and look at the titles, rows and cell
 * values that cajaSet makes from it. The last test goes through the web routes with a stored sale,
 * then opens the workbook with openpyxl and reads the text of the PDF, so it also covers the
 * query's amounts and the calculation behind them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "reports/caja.h"
#include "reports/rutas.h"
#include "tests/exchange/lectores_planilla.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

// A day whose figures add up: 1000.004 - 100 = 900.004 for cash, 50 for the second method, and
// 950.004 in total. The extra 0.004 is there to show whether a value was rounded on its way to the
// cells. Deberia is set on its own and does not follow from the rows.
CajaData dia() {
  CajaData d;
  d.Fecha = "2025-03-15";
  d.Ef = "Efectivo";
  d.Nv = 3;
  d.Rows = {{.Medio = "Efectivo", .V = 1000.004, .G = 100, .Sal = 900.004},
            {.Medio = "Viejo", .Co = 50, .Sal = 50}};
  d.Tot = {.Medio = kTotalDelDia, .V = 1000.004, .Co = 50, .G = 100, .Sal = 950.004};
  d.Deberia = 10000;
  return d;
}

// The rows under the empty one: the count block.
std::vector<std::vector<Celda>> arqueo(const expSet& x) {
  // The first empty row separates the methods table from the count block; the copy starts just
  // after it. Without a separator the test is marked as failed and an empty block is returned.
  for (size_t i = 0; i < x.Filas.size(); ++i)
    if (x.Filas[i].empty()) return {x.Filas.begin() + i + 1, x.Filas.end()};
  ADD_FAILURE() << "no empty row";
  return {};
}

TEST(CajaSet, TheMethodsTableAndItsHead) {
  Config c;
  c.negocio = "Kiosco";
  CajaData d = dia();
  expSet x = cajaSet(c, d);
  EXPECT_EQ(x.Archivo, "caja_2025-03-15");
  EXPECT_EQ(x.Titulo, "Caja del 15/03/2025 - Kiosco");
  EXPECT_EQ(x.Sub, "Ventas del día: 3");
  EXPECT_EQ(x.Preambulo,
            (std::vector<std::string>{"Kiosco", "Caja del 15/03/2025", "Ventas del día: 3"}));
  EXPECT_EQ(x.Cols.size(), 8u);
  // One text column for the method, then seven money columns in the order V, Co, G, Cp, Pg, Dv,
  // Sal.
  EXPECT_EQ(x.Tipos, (std::vector<std::string>{"text", "money", "money", "money", "money", "money",
                                               "money", "money"}));
  ASSERT_GE(x.Filas.size(), 4u);
  // Unrounded, the method no longer configured kept, the totals last.
  EXPECT_EQ(x.Filas[0],
            (std::vector<Celda>{"Efectivo", 1000.004, 0.0, 100.0, 0.0, 0.0, 0.0, 900.004}));
  EXPECT_EQ(x.Filas[1][0], Celda("Viejo"));
  EXPECT_EQ(x.Filas[2][0], Celda(kTotalDelDia));
  EXPECT_TRUE(x.Filas[3].empty());

  // With a user filter the subtitle says whose movements these are, and the third preamble line
  // has to repeat it, because a reader of the file sees no filter.
  d.Usuario = "ana";
  x = cajaSet(c, d);
  EXPECT_EQ(x.Sub, "Solo lo que cargó ana · Ventas del día: 3");
  EXPECT_EQ(x.Preambulo[2], x.Sub);
}

TEST(CajaSet, TheCountBlock) {
  // The opening row appears whenever the typed text is not empty, even if it can't be read: "mil"
  // gives a row with 0. The counted amount and the verdict appear only with hasContado.
  struct Caso {
    const char* nombre;
    std::string apertura;
    bool hasContado;
    // dif is counted minus expected: 9990 - 10000 = -10. The sign picks "Faltan" or "Sobran" and
    // the cell shows the amount without it. A difference of -0.003 is under half a cent, so the
    // verdict is "Cerró justo" with no amount, while the counted cell keeps 9999.997.
    double contado, dif;
    std::vector<std::vector<Celda>> esperado;
  } casos[] = {
      {"sin apertura ni arqueo",
       "",
       false,
       0,
       0,
       {{"Arqueo de efectivo"}, {"En el cajón debería haber", 10000.0}}},
      {"faltan",
       " 1.000 ",
       true,
       9990,
       -10,
       {{"Arqueo de efectivo"},
        {"Con cuánto abriste la caja", 1000.0},
        {"En el cajón debería haber", 10000.0},
        {"Efectivo contado", 9990.0},
        {"Faltan", 10.0}}},
      {"apertura ilegible",
       "mil",
       false,
       0,
       0,
       {{"Arqueo de efectivo"},
        {"Con cuánto abriste la caja", 0.0},
        {"En el cajón debería haber", 10000.0}}},
      {"sobran",
       "",
       true,
       10050,
       50,
       {{"Arqueo de efectivo"},
        {"En el cajón debería haber", 10000.0},
        {"Efectivo contado", 10050.0},
        {"Sobran", 50.0}}},
      {"justo por menos de medio centavo",
       "",
       true,
       9999.997,
       -0.003,
       {{"Arqueo de efectivo"},
        {"En el cajón debería haber", 10000.0},
        {"Efectivo contado", 9999.997},
        {"Cerró justo"}}},
  };
  for (const Caso& c : casos) {
    CajaData d = dia();
    d.Apertura = c.apertura;
    d.HasContado = c.hasContado;
    d.ContadoN = c.contado;
    d.Dif = c.dif;
    EXPECT_EQ(arqueo(cajaSet(Config{}, d)), c.esperado) << c.nombre;
  }
}

TEST(CajaOut, TheWorkbookFromTheQueryAndUnknownFormats) {
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "cajero");
  m.s.D.Config.medios = {"Efectivo"};
  m.s.D.Config.negocio = "Kiosco";
  // With the opening of 1.000 typed in the query, 1000 + 9000 = 10000 are expected; 9.990 counted
  // leaves 10 missing, the figure both files must show.
  m.s.D.rowsMut("ventas").push_back(Row{{"id", "1"},
                                        {"fecha", "2025-03-15"},
                                        {"medio", "Efectivo"},
                                        {"total", "9000"},
                                        {"usuario", "ana"}});
  const std::string tok = "zqx=" + m.sesion("ana");
  auto w =
      m.pedir("GET", "/caja/xlsx?fecha=2025-03-15&apertura=1.000&contado=9.990", {{"Cookie", tok}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. What
  // follows the date in the name is left open.
  EXPECT_EQ(w->get("Content-Disposition").rfind("attachment; filename=\"caja_2025-03-15_", 0), 0u);
  // openpyxl counts the rows as a spreadsheet shows them.
  prueba::CarpetaTemporal c("tarvelo-caja-export-");
  const std::string libro = c.escribir("caja.xlsx", w->escrito());
  // The script prints every row of the first sheet as a JSON list, with empty cells as null;
  // default=str turns values JSON has no type for, such as dates, into text.
  auto s = prueba::conOpenpyxl(c, R"(
import json, sys
from openpyxl import load_workbook
ws = load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps([[c.value for c in r] for r in ws.iter_rows()], default=str))
)",
                               {libro});
  ASSERT_EQ(s.rc, 0) << s.texto;
  const auto f = nlohmann::json::parse(s.texto);
  // Stops here if rows are missing, since the checks below index up to the fifth.
  ASSERT_GE(f.size(), 5u);
  EXPECT_EQ(f[0][0], "Kiosco");
  EXPECT_EQ(f[1][0], "Caja del 15/03/2025");
  EXPECT_EQ(f[2][0], "Ventas del día: 1");
  EXPECT_EQ(f[4][0], "Medio de pago");  // the headings on row 5
  EXPECT_EQ(f.back()[0], "Faltan");
  EXPECT_EQ(f.back()[1], 10);
  // In the PDF: the title and the verdict.
  w = m.pedir("GET", "/caja/pdf?fecha=2025-03-15&apertura=1.000&contado=9.990", {{"Cookie", tok}});
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  const std::string pdf = c.escribir("caja.pdf", w->escrito());
  prueba::esperarQpdfLimpio(pdf);
  const std::string texto = prueba::espaciosSimples(prueba::textoDe(pdf));
  EXPECT_NE(texto.find("Caja del 15/03/2025 - Kiosco"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Faltan $ 10"), std::string::npos) << texto;
  // An unknown format is answered with the not-found page, even for a user who may see the report.
  w = m.pedir("GET", "/caja/csv?fecha=2025-03-15", {{"Cookie", tok}});
  EXPECT_EQ(w->status(), 404);
  EXPECT_NE(w->escrito().find("No encontramos eso"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
