/*
 * Checks the dashboard's figures for a month, and its page, in three ways: a small shop with
 * totals worked out by hand, a generated shop compared with a separate calculation, and the HTML
 * given to two roles. `tienda` fills the small shop for both the figures and the page. Each test
 * pins the clock before asking for figures, because the twelve chart months and the default month
 * follow today's date. Closed years come from an archive file that the shared fixture writes, so
 * live and archived rows can be given different amounts and told apart in the result.
 */
#include "reports/panel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/meses.h"
#include "reports/rutas.h"
#include "store/agg.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "tests/carpeta_temporal.h"
#include "tests/reports/mes_fixture.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

using prueba::en;

// March 2025 against March 2024, seen on 20 April 2025.
void tienda(Data& d) {
  d.Config.medios = {"Efectivo", "Tarjeta"};
  auto& p = d.rowsMut("productos");
  p.push_back({{"nombre", "Yerba"},
               {"categoria", "Almacén"},
               {"subcategoria", "Infusiones"},
               {"costo", "100"},
               {"stock_inicial", "10"}});
  p.push_back({{"nombre", "yerba"}, {"categoria", "Otra"}});  // second of the name: never used
  // Sold by weight and without a category, so it serves both the kilo texts and the "Sin
  // categoría" group.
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
  // Cost 2.5 × 120.2 = 300.5, which with Yerba's 3 × 100 makes 600.5, a figure that sits on the
  // rounding edge.
  v.push_back(en("2025-03-03", {{"id", "2"},
                                {"nro", "2"},
                                {"producto", "Maní"},
                                {"cantidad", "2.5"},
                                {"total", "234.49"},
                                {"costo_unit", "120.2"},
                                {"medio", "Tarjeta"}}));
  // A product missing from the catalogue and without a cost: its 100 still counts as a sale until
  // the return below takes it off.
  v.push_back(en("2025-03-04", {{"id", "3"},
                                {"nro", "3"},
                                {"producto", "Borrado"},
                                {"cantidad", "1"},
                                {"total", "100"},
                                {"medio", "Efectivo"}}));
  // Less than half a cent: it counts as a sale and as 3 units sold, but its payment method must
  // not get a line.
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
  // 600.5 again, so expenses are rounded on the same edge as the cost.
  d.rowsMut("gastos").push_back(en("2025-03-07", {{"categoria", "Luz"}, {"monto", "600.5"}}));
  d.rowsMut("gastos").push_back(
      en("2025-03-07", {{"categoria", "Luz"}, {"monto", "5000"}, {"anulada", "x"}}));
  d.rowsMut("ajustes").push_back(en("2025-03-08", {{"producto", "Maní"},
                                                   {"tipo", std::string(tipoAjuste::rotura)},
                                                   {"cantidad", "1"},
                                                   {"costo_unit", "10"}}));
}

TEST(PanelData, TheMonthRoundedComparedAndGrouped) {
  // With today in April 2025 the chart runs from 2024-05 to 2025-04. March 2024 lies outside it
  // and can reach the page just through the comparison.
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
  // Profit is taken from the rounded figures, 1234 − 601 = 633. The exact 633.994 would round to
  // 634, and the tiles would no longer add up on screen.
  EXPECT_DOUBLE_EQ(p.Ganancia, 633);
  // The voided expense is left out.
  EXPECT_DOUBLE_EQ(p.Gastos, 601);
  // The same rule again: 633 − 601 = 32, where the exact amounts would give 33.494.
  EXPECT_DOUBLE_EQ(p.Neto, 32);
  EXPECT_EQ(p.Nv, 4);
  // The average uses the net before rounding, and the returned sale still counts among the four.
  EXPECT_NEAR(p.Ticket, 1234.494 / 4, 1e-9);
  EXPECT_DOUBLE_EQ(p.Merma, 10);
  EXPECT_EQ(p.MesDesde, "2025-03-01");
  EXPECT_EQ(p.MesHasta, "2025-03-31");

  // Borrado's 1 − 1 = 0 units drop it. Flete and Yerba tie at 3 units, so the name decides which
  // goes first.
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
  // 1000 from Yerba and 100 from Borrado, less the 100 returned in cash.
  EXPECT_DOUBLE_EQ(p.PorMedio[0].V, 1000);
  EXPECT_EQ(p.PorMedio[1].K, "Tarjeta");

  ASSERT_EQ(p.PorCatProd.size(), 3u);
  // Groups go from the largest amount down: 1000, 234.49 and 0.004. The second product, "yerba",
  // would have put the first amount under "Otra".
  EXPECT_EQ(p.PorCatProd[0].Cat, "Almacén");
  ASSERT_EQ(p.PorCatProd[0].Subs.size(), 1u);
  EXPECT_EQ(p.PorCatProd[0].Subs[0].K, "Infusiones");
  EXPECT_EQ(p.PorCatProd[1].Cat, "Sin categoría");  // Maní without one, Borrado gone, net 234,49
  EXPECT_NEAR(p.PorCatProd[1].V, 234.49, 1e-9);
  // The 0.004 keeps its category here, though the same amount makes no line among the payment
  // methods.
  EXPECT_EQ(p.PorCatProd[2].Cat, "Servicios");

  ASSERT_TRUE(p.Comp);
  EXPECT_EQ(p.CompLabel, "Marzo 2024");
  // 1234.494 against 1000 is 23.4494 % more, shown with one decimal.
  EXPECT_EQ(p.CompVentas, "+23,4 %");
  EXPECT_TRUE(p.CompVentasSube);
  EXPECT_EQ(p.CompGan, "");  // a base of 0: no percentage
  EXPECT_TRUE(p.VerContador);
  EXPECT_TRUE(p.VerMerma);

  ASSERT_EQ(p.Bars.size(), 12u);
  // Bars run from oldest to newest, the reverse of p.Meses, so the current month is the last one
  // and March is at index 10.
  EXPECT_EQ(p.Bars.back().Mes, "2025-04");
  EXPECT_EQ(p.Bars[10].Label, "Mar");
  // Heights are relative to the largest bar. March is the one month of the window with sales, so
  // it takes the full 100.
  EXPECT_EQ(p.Bars[10].H, 100);
  EXPECT_EQ(p.Bars[0].Mes, "2024-05");
  EXPECT_EQ(p.Bars[0].H, 0);
}

TEST(PanelData, AnEmptyMonthAndANegativeOne) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Store s;
  LecturaGuard g(s.mu);
  // "nada" is no month, so the panel falls back to the current one of the pinned clock.
  PanelData p = panelData(s, "nada", "consulta");
  EXPECT_EQ(p.Mes, "2025-04");
  // No sales must give a plain 0; a division by zero sales would give NaN and fail here.
  EXPECT_DOUBLE_EQ(p.Ticket, 0);
  EXPECT_FALSE(p.Comp);
  EXPECT_TRUE(p.Top.empty());
  EXPECT_FALSE(p.VerContador);
  EXPECT_FALSE(p.VerMerma);
  // With every month at zero there is no largest bar to scale by, and the heights must still come
  // out as 0.
  for (const Bar& b : p.Bars) EXPECT_EQ(b.H, 0);

  s.D.rowsMut("ventas").push_back(en("2025-03-02", {{"id", "1"}, {"total", "100"}}));
  s.D.rowsMut("devoluciones").push_back(en("2025-04-02", {{"monto", "50"}}));
  // Asked again on the same store after adding rows: the new figures must show, not those of the
  // first call.
  p = panelData(s, "2025-04", "admin");
  // A month with more returned than sold hangs below the axis on the same scale: −50 against a
  // largest bar of 100.
  EXPECT_EQ(p.Bars[11].H, -50);
  EXPECT_EQ(p.Bars[10].H, 100);
}

// The chart's months of a closed year come from its archive; the others, and
// a year whose archive is gone, from the live store, with a warning.
TEST(PanelData, ChartMonthsOfAClosedYearComeFromTheArchive) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  Tables cerradas;
  cerradas["ventas"] = {Row{{"id", "1"}, {"fecha", "2024-06-01"}, {"total", "250"}},
                        Row{{"id", "2"}, {"fecha", "2024-12-01"}, {"total", "500"}}};
  cerradas["devoluciones"] = {Row{{"id", "3"}, {"fecha", "2024-12-02"}, {"monto", "100"}}};
  prueba::TiendaCerrada t(2024, std::move(cerradas));
  Store& s = t.s;
  // The live row of June 2024 is a decoy: its 999 shows up just when that month is read from the
  // live table instead of the archive's 250.
  s.D.Tables["ventas"] = {Row{{"id", "9"}, {"fecha", "2024-06-01"}, {"total", "999"}},
                          Row{{"id", "8"}, {"fecha", "2025-02-01"}, {"total", "800"}}};
  LecturaGuard g(s.mu);
  // A month missing from the chart gives an empty Bar, so the checks on its value fail instead of
  // reading past the list.
  auto barra = [](const PanelData& p, const char* mes) {
    for (const Bar& b : p.Bars)
      if (b.Mes == mes) return b;
    return Bar{};
  };
  PanelData p = panelData(s, "2025-04", "admin");
  EXPECT_DOUBLE_EQ(barra(p, "2024-06").V, 250);
  // 500 sold less 100 returned, both from the archive.
  EXPECT_DOUBLE_EQ(barra(p, "2024-12").V, 400);
  EXPECT_DOUBLE_EQ(barra(p, "2025-02").V, 800);
  EXPECT_EQ(barra(p, "2025-02").H, 100);
  // One scale serves both sources: the archive's 400 is half of the live 800.
  EXPECT_EQ(barra(p, "2024-12").H, 50);
  EXPECT_TRUE(p.Avisos.empty());

  // The call above has read the archive. It is forgotten before the file goes, so that the next
  // call has to look for the file again.
  olvidarArchivos(s);
  std::filesystem::remove(t.dir / "cierre-2024.json");
  p = panelData(s, "2025-04", "admin");
  EXPECT_DOUBLE_EQ(barra(p, "2024-06").V, 999);
  // Eight months of 2024 are on the chart, but the lost archive gives a single warning, which
  // names the year.
  ASSERT_EQ(p.Avisos.size(), 1u);
  EXPECT_NE(p.Avisos[0].find("2024"), std::string::npos) << p.Avisos[0];
}

// The dashboard walks each table once for all its figures: they must be
// those of one computation per figure to the last bit. A generated shop of
// 2023 (closed into its archive) to 2025 with cents, voided rows, split
// sales, returns, gone products and short dates; the reference below is the
// per-figure form.
namespace referencia {

// Compares the start of fecha with the month. A shorter fecha such as "2024-0" yields a shorter
// text and matches no full month.
bool del(const Row& r, std::string_view mes) {
  return std::string_view(r.get("fecha")).substr(0, mes.size()) == mes;
}

// The order of the additions is part of the result: doubles summed in another order can differ in
// the last bits. Sales are added in row order first, then returns are taken off.
VentasMes mes(const Data& d, std::string_view m) {
  VentasMes r;
  std::set<std::string> claves;
  for (const Row* v : vivas(d))
    if (del(*v, m)) {
      r.Neto += num(v->get("total"));
      r.Costo += num(v->get("cantidad")) * num(v->get("costo_unit"));
      // A set of sale keys, so lines of one sale in the month count once.
      claves.insert(ventaClave(*v));
    }
  for (const Row* dv : devVivas(d))
    if (del(*dv, m)) {
      r.Neto -= num(dv->get("monto"));
      r.Costo -= num(dv->get("cantidad")) * num(dv->get("costo_unit"));
    }
  r.Nv = int(claves.size());
  return r;
}

// Gathers the month's rows first, then lets the store's own helpers spread split payments. It
// therefore checks that one walk groups the rows alike, not how a split is divided.
std::map<std::string, double> medios(const Data& d, std::string_view m) {
  std::vector<const Row*> vs, ds;
  for (const Row* v : vivas(d))
    if (del(*v, m)) vs.push_back(v);
  for (const Row* dv : devVivas(d))
    if (del(*dv, m)) ds.push_back(dv);
  PagoLineas l = pagoLineas(vs);
  std::map<std::string, double> out;
  for (const auto& [k, v] : sumByMedio(l.filas)) out[k] += v;
  for (const auto& [k, v] : devPorMedio(ds)) out[k] -= v;
  return out;
}

// Units are keyed by the stored product text, so "Yerba" and "yerba" stay two products. Those
// whose returns cancel their sales fall under the 1e-9 threshold and are left out.
std::vector<std::pair<std::string, double>> top(const Data& d, std::string_view m) {
  std::map<std::string, double> u;
  for (const Row* v : vivas(d))
    if (del(*v, m)) u[v->get("producto")] += num(v->get("cantidad"));
  for (const Row* dv : devVivas(d))
    if (del(*dv, m)) u[dv->get("producto")] -= num(dv->get("cantidad"));
  std::vector<std::pair<std::string, double>> out;
  for (const auto& [n, x] : u)
    if (x > 1e-9) out.emplace_back(n, x);
  // More units first, equal units by name; without the second rule ties would have no settled
  // order to compare.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : antes(a.first, b.first);
  });
  if (out.size() > 5) out.resize(5);
  return out;
}

// Needs at least seven characters of fecha before comparing, which keeps the six-character dates
// out of the chart.
double grafico(const Data& d, const std::string& m) {
  double s = 0;
  for (const Row* v : vivas(d))
    if (v->get("fecha").size() > 6 && v->get("fecha").substr(0, 7) == m) s += num(v->get("total"));
  for (const Row* dv : devVivas(d))
    if (dv->get("fecha").size() > 6 && dv->get("fecha").substr(0, 7) == m)
      s -= num(dv->get("monto"));
  return s;
}

}  // namespace referencia

TEST(PanelData, EveryFigureAsThePerFigureComputationToTheLastBit) {
  platform::ScopedClock reloj{platform::fromLocal(2024, 8, 20, 12)};  // the chart from 2023-09
  const char* nombres[] = {"Yerba", "yerba", "Maní", "Flete", "Borrado", "Té", "Café", "Azúcar"};
  uint32_t x = 7;
  // The seed is fixed and unsigned arithmetic wraps by definition, so a failing run can be
  // repeated. Dividing by 65536 keeps the high bits, which vary better than the low ones in such a
  // generator.
  auto azar = [&](uint32_t n) { return (x = x * 1103515245u + 12345u) / 65536u % n; };
  // Amounts such as "17.5" or "4210.37": few decimals of this kind are exact in binary, which lets
  // a changed order of additions show.
  auto cifra = [&] { return std::to_string(azar(5000)) + "." + std::to_string(azar(100)); };
  const char* medios[] = {"Efectivo", "efectivo", "Tarjeta", "Cheque", "Dividido"};
  std::vector<Row> ventas, devs;
  for (int i = 0; i < 900; ++i) {
    // 2025 gets January and February alone, and days stop at 28 so that each full date exists.
    const int anio = 2023 + int(azar(3));
    std::string fecha =
        fmt::format("{}-{:02d}-{:02d}", anio, 1 + azar(anio == 2025 ? 2 : 12), 1 + azar(28));
    if (azar(60) == 0) fecha = fecha.substr(0, 6);  // a short date: never in a month
    Row v{{"id", std::to_string(i + 1)},
          {"nro", std::to_string(i / 2 + 1)},
          {"fecha", fecha},
          {"producto", nombres[azar(8)]},
          {"cantidad", std::to_string(1 + azar(3)) + ".25"},
          {"total", cifra()},
          {"costo_unit", cifra()},
          {"medio", medios[azar(5)]}};
    // Rows of a pair share the grupo when both are split: 10 and 11 give "g5". When one of them
    // drew another method, the grupo has a single line.
    if (v.get("medio") == "Dividido") {
      v.set("grupo", "g" + std::to_string(i / 2));
      v.set("_split", R"([{"medio":"Efectivo","monto":)" + cifra() +
                          R"(},{"medio":"Tarjeta","monto":)" + cifra() + "}]");
    }
    if (azar(15) == 0) v.set("anulada", "x");
    // The return copies its sale's date, so it falls in the same month and goes to the same
    // source.
    if (azar(6) == 0) {
      Row d{{"id", std::to_string(5000 + i)},
            {"fecha", fecha},
            {"venta_id", v.get("id")},
            {"producto", v.get("producto")},
            {"cantidad", "1"},
            {"monto", cifra()},
            {"costo_unit", cifra()},
            {"medio", azar(2) ? "Efectivo" : "tarjeta"}};
      if (azar(10) == 0) d.set("anulada", "x");
      devs.push_back(std::move(d));
    }
    // Moved last, because the return above still reads the sale's id and product.
    ventas.push_back(std::move(v));
  }
  // 2023 goes to its archive, as a close does.
  Tables cerradas, vivas;
  for (auto [de, tabla] : {std::pair{&ventas, "ventas"}, std::pair{&devs, "devoluciones"}})
    for (size_t i = 0; i < de->size(); ++i) {
      const Row& r = (*de)[i];
      // Short dates count too: "2023-0" goes into the archive like the rest of its year.
      const bool cerrado = r.get("fecha").starts_with("2023");
      // a few closed rows left live too: the archive's figures must win
      if (cerrado) cerradas[tabla].push_back(r);
      if (!cerrado || i % 10 == 0) vivas[tabla].push_back(r);
    }
  prueba::TiendaCerrada t(2023, std::move(cerradas));
  Store& s = t.s;
  // Replaces all the tables at once, so the products must be added after it. The closed year is
  // recorded outside Tables and stays.
  s.D.Tables = std::move(vivas);
  s.D.Config.medios = {"Efectivo", "Tarjeta"};
  for (int i = 0; i < 7; ++i)
    if (i != 4)
      s.D.rowsMut("productos")
          .push_back({{"nombre", nombres[i]},
                      {"categoria", i % 3 ? "Almacén" : ""},
                      {"subcategoria", i % 2 ? "Sub " + std::to_string(i) : ""}});

  LecturaGuard g(s.mu);
  // The archive as the program reads it (the configured spellings applied).
  const FuenteMes vista = fuenteMes(s, "2023-01");
  // If the archive were not in use, the references below would be taken from live rows and prove
  // nothing about it.
  ASSERT_TRUE(vista.archivada());
  const Data& archivo = vista.datos();
  for (const char* m : {"2025-01", "2024-06", "2024-01", "2023-11"}) {
    SCOPED_TRACE(m);
    const PanelData p = panelData(s, m, "admin");
    // Months compare as text, year first. For "2024-06" the month itself is live while its
    // comparison, 2023-06, comes from the archive, so the two sources are chosen separately.
    const Data& fuente = std::string_view(m) < "2024" ? archivo : s.D;
    const Data& antes = std::string_view(m) < "2025" ? archivo : s.D;
    const VentasMes vm = referencia::mes(fuente, m);
    EXPECT_EQ(p.Nv, vm.Nv);
    // EXPECT_EQ and not EXPECT_DOUBLE_EQ, which would let through a difference in the last bits.
    EXPECT_EQ(p.Ticket, vm.Nv > 0 ? vm.Neto / vm.Nv : 0);
    EXPECT_EQ(p.Ventas, std::round(vm.Neto));
    EXPECT_EQ(p.Costo, std::round(vm.Costo));
    const VentasMes va = referencia::mes(antes, mesAnterior(m));
    EXPECT_EQ(p.Comp, std::string_view(m) != "2023-11");  // the fixture has no 2022
    EXPECT_EQ(p.Comp, va.Nv > 0);
    EXPECT_EQ(p.CompVentasAntes, p.Comp ? va.Neto : 0);
    EXPECT_EQ(p.CompGanAntes, p.Comp ? va.Neto - va.Costo : 0);
    EXPECT_EQ(p.CompVentas, p.Comp ? pctCambio(vm.Neto, va.Neto) : "");

    std::map<std::string, double> pm;
    // The panel leaves out amounts under half a cent, so the reference is cut the same way before
    // comparing.
    for (const auto& [k, v] : referencia::medios(fuente, m))
      if (std::fabs(v) >= 0.005) pm[k] = v;
    std::map<std::string, double> got;
    for (const KV& kv : p.PorMedio) got[kv.K] = kv.V;
    EXPECT_EQ(got, pm);

    std::vector<std::pair<std::string, double>> top;
    for (const TopP& t : p.Top) top.emplace_back(t.N, t.U);
    // Compared as lists, so the order of the best sellers counts, unlike the payment methods
    // above, which are compared as maps.
    EXPECT_EQ(top, referencia::top(fuente, m));

    EXPECT_FALSE(p.Top.empty());
    ASSERT_EQ(p.Bars.size(), 12u);
    EXPECT_EQ(p.Bars[0].Mes, "2023-09");
    EXPECT_NE(p.Bars[0].V, referencia::grafico(s.D, "2023-09"));  // the archive's, not the live
    // One chart draws on both sources: September to December 2023 from the archive, January to
    // August 2024 from the live tables.
    for (const Bar& b : p.Bars)
      EXPECT_EQ(b.V, referencia::grafico(b.Mes < "2024" ? archivo : s.D, b.Mes)) << b.Mes;
  }
}

TEST(PanelPagina, TilesChartAndRights) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 4, 20, 12)};
  prueba::Marco m;
  // The report routes are added to the test server before the requests, which go through sessions
  // of two roles.
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "admin");
  m.usuario("vera", "consulta");
  tienda(m.s.D);
  auto w = m.pedir("GET", "/panel?mes=2025-03", {{"Cookie", "zqx=" + m.sesion("ana")}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  std::string body = w->escrito();
  // The link's "&" is looked for as "&amp;" because the page escapes it inside the attribute. "2,5
  // kg" is Maní's quantity in the local format.
  for (const char* t :
       {"Panel — Marzo 2025", "Vendí", "$ 1.234", "$ 601", "$ 633", "Contra Marzo 2024", "+23,4 %",
        "Ver el detalle", "/merma?desde=2025-03-01&amp;hasta=2025-03-31",
        "📑 Informe para el contador", "<rect", "2,5 kg", "› Infusiones", "Sin categoría",
        "<option value=\"2025-03\" selected>Marzo 2025"})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  // The read-only role gets the same page with status 200, but without the links that its rights
  // do not cover.
  w = m.pedir("GET", "/panel?mes=2025-03", {{"Cookie", "zqx=" + m.sesion("vera")}});
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->escrito().find("Ver el detalle"), std::string::npos);
  // Searched with its closing tag, so this rules out the link and not the words elsewhere on the
  // page.
  EXPECT_EQ(w->escrito().find("Informe para el contador</a>"), std::string::npos);
  // A month without rows still answers with a page, where sentences stand in place of the empty
  // lists.
  w = m.pedir("GET", "/panel?mes=2019-01", {{"Cookie", "zqx=" + m.sesion("ana")}});
  body = w->escrito();
  for (const char* t : {"Sin ventas en el mes.", "Sin gastos en el mes."})
    EXPECT_NE(body.find(t), std::string::npos) << t;
}

}  // namespace
}  // namespace tarvelo
