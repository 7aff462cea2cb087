/*
 * Checks the audit of stock losses at three levels: the computed data, the export table built from
 * it, and the page with its downloads. The same five stock adjustments feed all of them, and three
 * of those are losses. The clock is pinned to 20 March 2025 because a query without dates covers
 * the current month, which leaves the February loss out. Queries that need every loss therefore
 * send both dates empty.
 */
#include "reports/merma.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/registry.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

// Builds the query fields of a request. A key added with an empty value is still present, and the
// period rules tell that apart from a key that is missing.
Campos q(std::initializer_list<std::pair<std::string, std::string>> kv) {
  Campos c;
  for (const auto& [k, v] : kv) c.add(k, v);
  return c;
}

// Losses of February and March 2025, a return to the supplier (no loss), a
// kilo product, a variant, a loss without concept and one without stamped cost.
void tienda(Data& d) {
  d.Config.conceptos = {"Vencido", "Robo"};
  d.rowsMut("productos").push_back({{"nombre", "Maní"}, {"unidad", "Kilo"}, {"costo", "1000"}});
  d.rowsMut("productos").push_back({{"nombre", "Remera"}, {"costo", "500"}});
  auto& a = d.rowsMut("ajustes");
  auto add = [&](const char* id, const char* fecha, const char* prod, const char* var,
                 std::string_view tipo, const char* cant, const char* costo, const char* conc,
                 const char* usu) {
    a.push_back({{"id", id},
                 {"fecha", fecha},
                 {"producto", prod},
                 {"variante", var},
                 {"tipo", std::string(tipo)},
                 {"cantidad", cant},
                 {"costo_unit", costo},
                 {"concepto", conc},
                 {"usuario", usu}});
  };
  // The stamped cost wins over the product's own: 0.75 kg at 800 is 600, not the 750 that Maní's
  // current cost of 1000 would give.
  add("1", "2025-02-10", "Maní", "", tipoAjuste::merma, "0.75", "800", "Vencido", "ana");
  add("2", "2025-03-05", "Remera", "M", tipoAjuste::rotura, "1", "", "", "Beto");
  // Product and concept are in lower case here to exercise grouping and filtering; the loss is
  // worth 2 × 400 = 800.
  add("3", "2025-03-06", "remera", "L", tipoAjuste::falta, "2", "400", "robo", "ana");
  // This row and the next are not losses. Their quantity of 9 and the user zoe appear nowhere
  // else, so either one slipping into the report would change a total or the list of users.
  add("4", "2025-03-07", "Remera", "", tipoAjuste::devolucionProveedor, "9", "400", "Robo", "zoe");
  add("5", "2025-03-08", "Maní", "", tipoAjuste::sobra, "9", "400", "Robo", "zoe");
}

TEST(MermaData, PeriodDefaultsFiltersAndGroups) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 20, 12)};
  Data d;
  tienda(d);

  // Neither date key: this month up to today.
  MermaData m = mermaData(d, {});
  EXPECT_EQ(m.Desde, "2025-03-01");
  EXPECT_EQ(m.Hasta, "2025-03-20");
  // The query string holds the resolved dates, not the missing ones, and keeps empty filters, so
  // links built from it repeat exactly this period.
  EXPECT_EQ(m.Qs, "concepto=&desde=2025-03-01&hasta=2025-03-20&producto=&usuario=");
  ASSERT_EQ(m.Rows.size(), 2u);
  EXPECT_EQ(m.Rows[0].Producto, "remera · L");  // newest first
  EXPECT_EQ(m.Rows[1].Producto, "Remera · M");
  EXPECT_EQ(m.Rows[1].Concepto, "Sin concepto");
  EXPECT_DOUBLE_EQ(m.Rows[1].Valor, 500);  // no stamped cost: the product's cost
  EXPECT_DOUBLE_EQ(m.Total, 800 + 500);
  ASSERT_EQ(m.PorProd.size(), 1u);  // both spellings, both variants: one product
  // The group shows the spelling of its newest row, remera, though the product is registered as
  // Remera. Its quantity is 2 + 1.
  EXPECT_EQ(m.PorProd[0].N, "remera");
  EXPECT_DOUBLE_EQ(m.PorProd[0].Cant, 3);
  ASSERT_EQ(m.PorConc.size(), 2u);
  // Groups go by value lost, largest first: 800 for robo, then 500 for the loss without concept.
  EXPECT_EQ(m.PorConc[0].K, "robo");
  EXPECT_EQ(m.PorConc[1].K, "Sin concepto");
  // The choices come from every loss, whatever the filters, plus the configured concepts.
  EXPECT_EQ(m.Productos, (std::vector<std::string>{"Maní", "Remera", "remera"}));
  // Choices keep each spelling, unlike the groups: Robo comes from the settings and robo from a
  // loss. The label for a missing concept is not offered as a choice.
  EXPECT_EQ(m.Conceptos, (std::vector<std::string>{"Robo", "robo", "Vencido"}));
  // Sorted without regard to case, or Beto would come before ana.
  EXPECT_EQ(m.Usuarios, (std::vector<std::string>{"ana", "Beto"}));

  // Both present and empty: all dates.
  m = mermaData(d, q({{"desde", ""}, {"hasta", ""}}));
  ASSERT_EQ(m.Rows.size(), 3u);
  // The oldest row, Maní, is sold by the kilo, so its 0.75 goes to the kilo total.
  EXPECT_TRUE(m.Rows[2].Kg);
  EXPECT_DOUBLE_EQ(m.TotKg, 0.75);
  EXPECT_DOUBLE_EQ(m.Total, 600 + 800 + 500);
  EXPECT_EQ(m.PorProd[0].N, "remera");  // 1.300 before Maní's 600
  EXPECT_EQ(subtituloMerma(m), "Todas las fechas");

  // Only desde: no upper limit. Filters ignore case; the product takes its variants.
  m = mermaData(d, q({{"desde", "2025-03-06"}}));
  // Today is the default end only when both dates are missing; a lone desde leaves the end open.
  EXPECT_EQ(m.Hasta, "");
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(subtituloMerma(m), "Desde el 06/03/2025");
  m = mermaData(d, q({{"desde", ""}, {"producto", "REMERA"}, {"usuario", "ANA"}}));
  // Each filter alone would match two losses: Remera has Beto's and ana's, and ana also has
  // Maní's. Only the L variant meets both.
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(m.Rows[0].Tipo, tipoAjuste::falta);
  // The subtitle repeats the filters as they were typed, not as the rows spell them.
  EXPECT_EQ(subtituloMerma(m), "Todas las fechas · Producto: REMERA · Usuario: ANA");
  m = mermaData(d, q({{"hasta", "2025-02-28"}, {"concepto", "vencido"}}));
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(subtituloMerma(m), "Hasta el 28/02/2025 · Concepto: vencido");
  m = mermaData(d, q({{"desde", "2025-03-01"}, {"hasta", "2025-03-31"}}));
  EXPECT_EQ(subtituloMerma(m), "Del 01/03/2025 al 31/03/2025");
  EXPECT_EQ(m.Qs, "concepto=&desde=2025-03-01&hasta=2025-03-31&producto=&usuario=");
}

TEST(MermaSet, ColumnsAndBlocksInOrder) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 20, 12)};
  Data d;
  tienda(d);
  // Both dates empty, so the February loss is exported too and the total is 800 + 500 + 600 =
  // 1900.
  expSet e = mermaSet(mermaData(d, q({{"desde", ""}, {"hasta", ""}})));
  EXPECT_EQ(e.Archivo, "auditoria_merma");
  EXPECT_EQ(e.Titulo, "Auditoría de merma");
  EXPECT_EQ(e.Cols, (std::vector<std::string>{"Fecha", "Usuario", "Producto", "Cantidad", "Unidad",
                                              "Tipo", "Concepto", "Valor perdido"}));
  EXPECT_EQ(e.Tipos, (std::vector<std::string>{"text", "text", "text", "num", "text", "text",
                                               "text", "money"}));
  EXPECT_TRUE(e.Nota.empty());
  EXPECT_TRUE(e.Preambulo.empty());
  using F = std::vector<Celda>;
  // A blank cell. It keeps later values under their columns: quantity in the fourth, money in the
  // eighth.
  const std::monostate o;
  const std::string s = "";
  // Detail, total and the two groupings share one list of rows, with an empty row before each
  // grouping. The total has no quantity, as the rows mix units and kilos; the product groups have
  // one, each with its own unit.
  const std::vector<F> esperadas = {
      {std::string("06/03/2025"), std::string("ana"), std::string("remera · L"), 2.0,
       std::string("u."), std::string(tipoAjuste::falta), std::string("robo"), 800.0},
      {std::string("05/03/2025"), std::string("Beto"), std::string("Remera · M"), 1.0,
       std::string("u."), std::string(tipoAjuste::rotura), std::string("Sin concepto"), 500.0},
      {std::string("10/02/2025"), std::string("ana"), std::string("Maní"), 0.75, std::string("kg"),
       std::string(tipoAjuste::merma), std::string("Vencido"), 600.0},
      {std::string("TOTAL"), o, o, o, o, o, o, 1900.0},
      {},
      {std::string("Por concepto")},
      {std::string("robo"), o, o, o, o, o, o, 800.0},
      {std::string("Vencido"), o, o, o, o, o, o, 600.0},
      {std::string("Sin concepto"), o, o, o, o, o, o, 500.0},
      {},
      {std::string("Por producto")},
      {std::string("remera"), o, o, 3.0, std::string("u."), o, o, 1300.0},
      {std::string("Maní"), o, o, 0.75, std::string("kg"), o, o, 600.0},
  };
  EXPECT_EQ(e.Filas, esperadas);
}

TEST(MermaPagina, TextsFiltersAndDownloads) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 20, 12)};
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "admin");
  tienda(m.s.D);
  const std::string cookie = "zqx=" + m.sesion("ana");
  auto w = m.pedir("GET", "/merma", {{"Cookie", cookie}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  std::string body = w->escrito();
  // $ 1.300 is March alone, 800 + 500. The download link carries the page's period and filters,
  // its ampersands escaped for HTML, and the last link asks for all dates by sending both keys
  // empty.
  for (const char* t :
       {"Auditoría de merma", "Dónde se pierde mercadería y cuánto te cuesta.", "Valor perdido",
        "Kilos perdidos", "Por producto", "Por concepto", "Detalle", "$ 1.300", "05/03/2025",
        "href=\"/merma/xlsx?concepto=&amp;desde=2025-03-01&amp;hasta=2025-03-20&amp;producto=&amp;"
        "usuario=\"",
        "href=\"/merma?desde=&amp;hasta=\""})
    EXPECT_NE(body.find(t), std::string::npos) << t;
  EXPECT_EQ(body.find("10/02/2025"), std::string::npos);

  // A product that matches nothing still answers with the page, and both the detail and the
  // groupings say they are empty.
  w = m.pedir("GET", "/merma?desde=&hasta=&producto=nadie", {{"Cookie", cookie}});
  body = w->escrito();
  EXPECT_NE(body.find("No hay pérdidas cargadas con estos filtros. Se cargan en Stock → Ajustes "
                      "de stock."),
            std::string::npos);
  EXPECT_NE(body.find("Sin pérdidas con estos filtros."), std::string::npos);

  w = m.pedir("GET", "/merma/xlsx?desde=&hasta=", {{"Cookie", cookie}});
  EXPECT_EQ(w->status(), 200);
  // An xlsx file is a ZIP archive, and those begin with PK; a PDF likewise begins with its own
  // mark.
  EXPECT_EQ(w->escrito().substr(0, 2), "PK");
  w = m.pedir("GET", "/merma/pdf", {{"Cookie", cookie}});
  EXPECT_EQ(w->escrito().substr(0, 5), "%PDF-");
  w = m.pedir("GET", "/merma/csv", {{"Cookie", cookie}});
  // A format other than the ones offered is not found, rather than falling back to one of them.
  EXPECT_EQ(w->status(), 404);
}

}  // namespace
}  // namespace tarvelo
