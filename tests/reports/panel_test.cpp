#include "reports/panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/registry.h"
#include "tests/carpeta_temporal.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

Row en(std::string fecha, std::initializer_list<std::pair<std::string_view, std::string>> c) {
  Row r(c);
  r.set("fecha", std::move(fecha));
  return r;
}

// March 2025 against March 2024, seen on 20 April 2025.
void tienda(Data& d) {
  d.config.medios = {"Efectivo", "Tarjeta"};
  auto& p = d.rowsMut("productos");
  p.push_back({{"nombre", "Yerba"},
               {"categoria", "Almacén"},
               {"subcategoria", "Infusiones"},
               {"costo", "100"},
               {"stock_inicial", "10"}});
  p.push_back({{"nombre", "yerba"}, {"categoria", "Otra"}});  // second of the name: never used
  p.push_back({{"nombre", "Maní"}, {"unidad", "Kilo"}, {"costo", "10"}, {"stock_inicial", "5"}});
  p.push_back({{"nombre", "Flete"}, {"categoria", "Servicios"}, {"tipo", "Servicio"}});
  auto& v = d.rowsMut("ventas");
  v.push_back(en("2025-03-02", {{"id", "1"},
                                {"nro", "1"},
                                {"producto", "Yerba"},
                                {"cantidad", "3"},
                                {"total", "1000"},
                                {"costo_unit", "100"},
                                {"medio", "Efectivo"}}));
  v.push_back(en("2025-03-03", {{"id", "2"},
                                {"nro", "2"},
                                {"producto", "Maní"},
                                {"cantidad", "2.5"},
                                {"total", "234.49"},
                                {"costo_unit", "120.2"},
                                {"medio", "Tarjeta"}}));
  v.push_back(en("2025-03-04", {{"id", "3"},
                                {"nro", "3"},
                                {"producto", "Borrado"},
                                {"cantidad", "1"},
                                {"total", "100"},
                                {"medio", "Efectivo"}}));
  v.push_back(en("2025-03-05", {{"id", "4"},
                                {"nro", "4"},
                                {"producto", "Flete"},
                                {"cantidad", "3"},
                                {"total", "0.004"},
                                {"medio", "Cheque"}}));
  // March 2024: sales of 100 with cost 100, so a gross profit of 0.
  v.push_back(en("2024-03-10", {{"id", "5"},
                                {"nro", "5"},
                                {"producto", "Yerba"},
                                {"cantidad", "1"},
                                {"total", "1000"},
                                {"costo_unit", "1000"},
                                {"medio", "Efectivo"}}));
  auto& dv = d.rowsMut("devoluciones");
  // Borrado sold 1 and returned 1: not a best seller.
  dv.push_back(
      en("2025-03-06",
         {{"producto", "Borrado"}, {"cantidad", "1"}, {"monto", "100"}, {"medio", "Efectivo"}}));
  d.rowsMut("gastos").push_back(en("2025-03-07", {{"categoria", "Luz"}, {"monto", "600.5"}}));
  d.rowsMut("gastos").push_back(
      en("2025-03-07", {{"categoria", "Luz"}, {"monto", "5000"}, {"anulada", "x"}}));
  d.rowsMut("ajustes").push_back(en("2025-03-08", {{"producto", "Maní"},
                                                   {"tipo", std::string(tipoAjuste::rotura)},
                                                   {"cantidad", "1"},
                                                   {"costo_unit", "10"}}));
}

TEST(PanelData, TheMonthRoundedComparedAndGrouped) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Store s;
  tienda(s.D);
  LecturaGuard g(s.mu);
  PanelData p = panelData(s, "2025-03", "admin");
  EXPECT_EQ(p.MesLabel, "Marzo 2025");
  ASSERT_EQ(p.Meses.size(), 12u);
  EXPECT_EQ(p.Meses.front(), "2025-04");
  // Net 1.234,494 and cost 600,50: $ 1.234, $ 601 and a profit of 633.
  EXPECT_DOUBLE_EQ(p.Ventas, 1234);
  EXPECT_DOUBLE_EQ(p.Costo, 601);
  EXPECT_DOUBLE_EQ(p.Ganancia, 633);
  // The voided expense is left out.
  EXPECT_DOUBLE_EQ(p.Gastos, 601);
  EXPECT_DOUBLE_EQ(p.Neto, 32);
  EXPECT_EQ(p.Nv, 4);
  EXPECT_NEAR(p.Ticket, 1234.494 / 4, 1e-9);
  EXPECT_DOUBLE_EQ(p.Merma, 10);
  EXPECT_EQ(p.MesDesde, "2025-03-01");
  EXPECT_EQ(p.MesHasta, "2025-03-31");

  ASSERT_EQ(p.Top.size(), 3u);
  EXPECT_EQ(p.Top[0].N, "Flete");
  EXPECT_TRUE(p.Top[0].Serv);
  EXPECT_EQ(p.Top[1].N, "Yerba");
  EXPECT_DOUBLE_EQ(p.Top[1].Stock, 6);  // today's: 10 less the sales of both years
  EXPECT_EQ(p.Top[2].N, "Maní");
  EXPECT_TRUE(p.Top[2].Kg);
  EXPECT_DOUBLE_EQ(p.Top[2].U, 2.5);

  // Cheque's 0,004 is not listed.
  ASSERT_EQ(p.PorMedio.size(), 2u);
  EXPECT_EQ(p.PorMedio[0].K, "Efectivo");
  EXPECT_DOUBLE_EQ(p.PorMedio[0].V, 1000);
  EXPECT_EQ(p.PorMedio[1].K, "Tarjeta");

  ASSERT_EQ(p.PorCatProd.size(), 3u);
  EXPECT_EQ(p.PorCatProd[0].Cat, "Almacén");
  ASSERT_EQ(p.PorCatProd[0].Subs.size(), 1u);
  EXPECT_EQ(p.PorCatProd[0].Subs[0].K, "Infusiones");
  EXPECT_EQ(p.PorCatProd[1].Cat, "Sin categoría");  // Maní without one, Borrado gone, net 234,49
  EXPECT_NEAR(p.PorCatProd[1].V, 234.49, 1e-9);
  EXPECT_EQ(p.PorCatProd[2].Cat, "Servicios");

  ASSERT_TRUE(p.Comp);
  EXPECT_EQ(p.CompLabel, "Marzo 2024");
  EXPECT_EQ(p.CompVentas, "+23,4 %");
  EXPECT_TRUE(p.CompVentasSube);
  EXPECT_EQ(p.CompGan, "");  // a base of 0: no percentage
  EXPECT_TRUE(p.VerContador);
  EXPECT_TRUE(p.VerMerma);

  ASSERT_EQ(p.Bars.size(), 12u);
  EXPECT_EQ(p.Bars.back().Mes, "2025-04");
  EXPECT_EQ(p.Bars[10].Label, "Mar");
  EXPECT_EQ(p.Bars[10].H, 100);
  EXPECT_EQ(p.Bars[0].Mes, "2024-05");
  EXPECT_EQ(p.Bars[0].H, 0);
}

TEST(PanelData, AnEmptyMonthAndANegativeOne) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Store s;
  LecturaGuard g(s.mu);
  PanelData p = panelData(s, "nada", "consulta");
  EXPECT_EQ(p.Mes, "2025-04");
  EXPECT_DOUBLE_EQ(p.Ticket, 0);
  EXPECT_FALSE(p.Comp);
  EXPECT_TRUE(p.Top.empty());
  EXPECT_FALSE(p.VerContador);
  EXPECT_FALSE(p.VerMerma);
  for (const Bar& b : p.Bars) EXPECT_EQ(b.H, 0);

  s.D.rowsMut("ventas").push_back(en("2025-03-02", {{"id", "1"}, {"total", "100"}}));
  s.D.rowsMut("devoluciones").push_back(en("2025-04-02", {{"monto", "50"}}));
  p = panelData(s, "2025-04", "admin");
  EXPECT_EQ(p.Bars[11].H, -50);
  EXPECT_EQ(p.Bars[10].H, 100);
}

// The chart's months of a closed year come from its archive; the others, and
// a year whose archive is gone, from the live store, with a warning.
TEST(PanelData, ChartMonthsOfAClosedYearComeFromTheArchive) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  prueba::CarpetaTemporal dir;
  Store s;
  s.dir = dir.str();
  ArchivoCierre a;
  a.cierre = {.Anio = 2024,
              .Hasta = "2024-12-31",
              .Archivo = "cierre-2024.json",
              .Cuando = "2025-01-02 09:00:00"};
  a.tables["ventas"] = {Row{{"id", "1"}, {"fecha", "2024-06-01"}, {"total", "250"}},
                        Row{{"id", "2"}, {"fecha", "2024-12-01"}, {"total", "500"}}};
  a.tables["devoluciones"] = {Row{{"id", "3"}, {"fecha", "2024-12-02"}, {"monto", "100"}}};
  dir.escribir("cierre-2024.json", encodeArchivo(a));
  s.D.Cierres = {a.cierre};
  s.D.tables["ventas"] = {Row{{"id", "9"}, {"fecha", "2024-06-01"}, {"total", "999"}},
                          Row{{"id", "8"}, {"fecha", "2025-02-01"}, {"total", "800"}}};
  LecturaGuard g(s.mu);
  auto barra = [](const PanelData& p, const char* mes) {
    for (const Bar& b : p.Bars)
      if (b.Mes == mes) return b;
    return Bar{};
  };
  PanelData p = panelData(s, "2025-04", "admin");
  EXPECT_DOUBLE_EQ(barra(p, "2024-06").V, 250);
  EXPECT_DOUBLE_EQ(barra(p, "2024-12").V, 400);
  EXPECT_DOUBLE_EQ(barra(p, "2025-02").V, 800);
  EXPECT_EQ(barra(p, "2025-02").H, 100);
  EXPECT_EQ(barra(p, "2024-12").H, 50);
  EXPECT_TRUE(p.Avisos.empty());

  olvidarArchivos(s);
  std::filesystem::remove(dir / "cierre-2024.json");
  p = panelData(s, "2025-04", "admin");
  EXPECT_DOUBLE_EQ(barra(p, "2024-06").V, 999);
  ASSERT_EQ(p.Avisos.size(), 1u);
  EXPECT_NE(p.Avisos[0].find("2024"), std::string::npos) << p.Avisos[0];
}

TEST(PanelPagina, TilesChartAndRights) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "admin");
  m.usuario("vera", "consulta");
  tienda(m.s.D);
  auto w = m.pedir("GET", "/panel?mes=2025-03", {{"Cookie", "zqx=" + m.sesion("ana")}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  std::string body = w->escrito();
  for (const char* t :
       {"Panel — Marzo 2025", "Vendí", "$ 1.234", "$ 601", "$ 633", "Contra Marzo 2024", "+23,4 %",
        "Ver el detalle", "/merma?desde=2025-03-01&amp;hasta=2025-03-31",
        "📑 Informe para el contador", "<rect", "2,5 kg", "› Infusiones", "Sin categoría",
        "<option value=\"2025-03\" selected>Marzo 2025"})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  w = m.pedir("GET", "/panel?mes=2025-03", {{"Cookie", "zqx=" + m.sesion("vera")}});
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->escrito().find("Ver el detalle"), std::string::npos);
  EXPECT_EQ(w->escrito().find("Informe para el contador</a>"), std::string::npos);
  w = m.pedir("GET", "/panel?mes=2019-01", {{"Cookie", "zqx=" + m.sesion("ana")}});
  body = w->escrito();
  for (const char* t : {"Sin ventas en el mes.", "Sin gastos en el mes."})
    EXPECT_NE(body.find(t), std::string::npos) << t;
}

}  // namespace
}  // namespace tarvelo
