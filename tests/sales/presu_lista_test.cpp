/*
 * Runs the quote list over rows put straight into a test shop, at two levels. Some checks call
 * armarPresuLista with a query, a user and a store and look at the rows, counts and rights it
 * returns; others search the HTML made from such data, either through vistaPresuLista and expandir
 * or through a whole request. The shop's clock stands at 7 March 2025, which decides what has
 * expired. The direct calls are made under the shop's read lock, and a closed year is shown by
 * passing a second store together with its bar.
 */
#include "sales/presu_lista.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "presu_fixture.h"
#include "store/candado.h"
#include "store/formats.h"
#include "tests/status_asserts.h"
#include "web/plantillas.h"

namespace tarvelo::prueba {
namespace {

// Quotes in every state: 0001 pending (two lines, the second one Mate), 0002
// expired, 0003 accepted into sale 000123, 0004 rejected with a reason, 0005
// pending for Beto made on 2 March, valid until 20 March.
struct ListaPresu : TiendaPresu {
  ListaPresu() {
    presu(lineaPresu("0001", "Yerba", "2", "1500", "3000"));
    presu(lineaPresu("0001", "Mate calabaza", "1", "5000", "5000"));
    // The stored state stays "Pendiente". Its last day, 6 March, is one day before the clock's
    // date, so the list has to work out "Vencido" by itself.
    presu(lineaPresu("0002", "Azúcar", "1", "900", "900", {{"valido_hasta", "2025-03-06"}}));
    presu(lineaPresu("0003", "Sal", "1", "500", "500",
                     {{"estado", "Aceptado"}, {"venta", "000123"}, {"venta_id", "77"}}));
    // 3 × 100 less 10% is the stored total of 270.
    presu(lineaPresu(
        "0004", "Fideos", "3", "100", "270",
        {{"estado", "Rechazado"}, {"motivo_rechazo", "le pareció caro"}, {"descuento", "10"}}));
    presu(lineaPresu("0005", "Arroz", "1", "700", "700",
                     {{"cliente", "Beto"},
                      {"fecha", "2025-03-02"},
                      {"valido_hasta", "2025-03-20"},
                      {"usuario", "admin"}}));
  }
  // Builds the list data without going through a route. The query goes into the address as it is,
  // so it must already be encoded. st replaces the rows to list, but the user and the lock still
  // come from the shop; a null bar means the current year.
  PresuListData datos(std::string_view query, std::string_view login = "admin",
                      const Store* st = nullptr, const BarraCierre* bar = nullptr) {
    Pedido p = Pedido::desde("GET", "/t/presupuestos?" + std::string(query));
    LecturaGuard g(s.mu);
    return armarPresuLista(p, user(login), st ? *st : s, bar, today());
  }
  static std::vector<std::string> nros(const PresuListData& ld) {
    std::vector<std::string> out;
    for (const auto& f : ld.Filas) out.push_back(f.Nro);
    return out;
  }
};

TEST(PresuLista, FiltersInOrderWithTheCountsOfEveryState) {
  ListaPresu t;
  using V = std::vector<std::string>;
  struct Caso {
    const char* query;
    V nros;
    // Counts per state after the search and the dates but before the state filter, with "" for the
    // total. A state without quotes has no key, and when nothing matches even "" is missing.
    std::map<std::string, int64_t> cuenta;
    // Quotes left after the state filter too. For calabaza with Vencido it is 0, although the
    // counts still report one pending quote.
    int64_t shown;
  };
  // Quotes are counted, not rows: 0001 has two lines and counts once, so six rows give five
  // quotes, with 0001 and 0005 as the two pending ones.
  const std::map<std::string, int64_t> todas = {
      {"", 5}, {"Pendiente", 2}, {"Vencido", 1}, {"Aceptado", 1}, {"Rechazado", 1}};
  const Caso casos[] = {
      {"", {"0005", "0004", "0003", "0002", "0001"}, todas, 5},
      {"estado=Vencido", {"0002"}, todas, 1},
      {"estado=Aceptado", {"0003"}, todas, 1},
      // Not one of the four states exactly: ignored.
      {"estado=vencido", {"0005", "0004", "0003", "0002", "0001"}, todas, 5},
      // A word of a quote's second line finds the quote.
      {"q=calabaza", {"0001"}, {{"", 1}, {"Pendiente", 1}}, 1},
      {"q=beto", {"0005"}, {{"", 1}, {"Pendiente", 1}}, 1},
      {"q=yerba+calabaza", {"0001"}, {{"", 1}, {"Pendiente", 1}}, 1},
      {"q=calabaza&estado=Vencido", {}, {{"", 1}, {"Pendiente", 1}}, 0},
      // The day the quote was made, not its validity: 0005 made on 2 March.
      {"desde=2025-03-02", {"0005"}, {{"", 1}, {"Pendiente", 1}}, 1},
      {"hasta=2025-03-01",
       {"0004", "0003", "0002", "0001"},
       {{"", 4}, {"Pendiente", 1}, {"Vencido", 1}, {"Aceptado", 1}, {"Rechazado", 1}},
       4},
      {"desde=2025-03-10", {}, {}, 0},
  };
  // The newest quote comes first, with 0005 of 2 March ahead of the four of 1 March. In
  // "yerba+calabaza" the plus is a space, and the two words are found on different lines of the
  // same quote.
  for (const Caso& c : casos) {
    PresuListData ld = t.datos(c.query);
    EXPECT_EQ(ListaPresu::nros(ld), c.nros) << c.query;
    EXPECT_EQ(ld.Cuenta, c.cuenta) << c.query;
    EXPECT_EQ(ld.Shown, c.shown) << c.query;
  }
  // An unknown state is cleared rather than kept, so the page will not mark a filter that was not
  // applied.
  EXPECT_EQ(t.datos("estado=vencido").Estado, "");
  EXPECT_EQ(t.datos("estado=Rechazado").Estado, "Rechazado");
}

TEST(PresuLista, ThreeHundredShownOfAllThatMatch) {
  TiendaPresu t;
  // One quote above the limit of 300, all made on the same day. With 0301 in front, the one left
  // out is 0001.
  for (int i = 1; i <= 301; ++i)
    t.presu(lineaPresu(fmt::format("{:04}", i), "Yerba", "1", "1", "1"));
  Pedido p = Pedido::desde("GET", "/t/presupuestos");
  p.params["table"] = "presupuestos";
  PresuListData ld;
  {
    // The guard ends with this block, so the request further down does not run while this thread
    // still holds the lock.
    LecturaGuard g(t.s.mu);
    ld = armarPresuLista(p, t.user("admin"), t.s, nullptr, today());
  }
  EXPECT_EQ(ld.Filas.size(), 300u);
  EXPECT_EQ(ld.Shown, 301);
  EXPECT_EQ(ld.Filas.front().Nro, "0301");
  auto w = t.get(t.admin, "/t/presupuestos");
  EXPECT_NE(w->escrito().find("Mostrando 300 de 301 presupuestos (se muestran los primeros 300, "
                              "usá el buscador). Tocá uno para ver sus productos."),
            std::string::npos);
}

TEST(PresuLista, RightsLinksAndTheClosedYear) {
  ListaPresu t;
  PresuListData vivo = t.datos("", "admin");
  EXPECT_TRUE(vivo.CanAdd);
  EXPECT_TRUE(vivo.CanCSV);
  EXPECT_TRUE(vivo.CanVer);
  EXPECT_EQ(vivo.Base, "/t/presupuestos");
  PresuListData vend = t.datos("", "vero");
  EXPECT_TRUE(vend.CanAdd);
  EXPECT_FALSE(vend.CanCSV);
  PresuListData cons = t.datos("", "mira");
  EXPECT_FALSE(cons.CanAdd);

  // A second store as a closed year's view: its rows, the bar's year.
  Store viejo;
  viejo.D.rowsMut("presupuestos").push_back(lineaPresu("0900", "Té", "1", "10", "10"));
  BarraCierre bar{2024, ""};
  PresuListData ld = t.datos("", "admin", &viejo, &bar);
  EXPECT_EQ(ListaPresu::nros(ld), (std::vector<std::string>{"0900"}));
  // The same admin who could add and open quotes above loses both rights in a closed year and
  // keeps the export. Base moves under the closed year as well, so links built from it stay there.
  EXPECT_FALSE(ld.CanAdd);
  EXPECT_FALSE(ld.CanVer);
  EXPECT_TRUE(ld.CanCSV);
  EXPECT_EQ(ld.Base, "/cierres/2024/t/presupuestos");

  Vista v;
  vistaPresuLista(ld, v);
  std::string html;
  ASSERT_OK(expandir("presupuestos", v, html));
  EXPECT_NE(html.find("Año cerrado 2024 — solo consulta"), std::string::npos);
  EXPECT_NE(html.find("href=\"/cierres/2024/t/presupuestos/xlsx\""), std::string::npos);
  // Neither a link to open a quote nor one to start a new one may be drawn, in line with CanVer
  // and CanAdd being false.
  EXPECT_EQ(html.find("Abrir"), std::string::npos);
  EXPECT_EQ(html.find("Nuevo presupuesto\" para"), std::string::npos);
  EXPECT_EQ(html.find("href=\"/presupuesto\""), std::string::npos);

  Store vacio;
  PresuListData sin = t.datos("", "admin", &vacio, &bar);
  Vista v2;
  vistaPresuLista(sin, v2);
  ASSERT_OK(expandir("presupuestos", v2, html));
  // An empty closed year has its own text, as the usual one invites the user to make the first
  // quote.
  EXPECT_NE(html.find("En el año cerrado no quedó ningún presupuesto."), std::string::npos);
}

TEST(PresuLista, AClosedYearIsRenderedUnderItsOwnTitleAndSection) {
  ListaPresu t;
  Store viejo;
  viejo.D.rowsMut("presupuestos").push_back(lineaPresu("0900", "Té", "1", "10", "10"));
  BarraCierre bar{2024, "<div id=\"barra\">barra del año</div>"};
  Pedido p = Pedido::desde("GET", "/cierres/2024/t/presupuestos");
  Respuesta w;
  {
    // The lock taken is the shop's, though the rows come from viejo.
    LecturaGuard g(t.s.mu);
    presuLista(*t.a, w, p, t.user("admin"), viejo, &bar);
  }
  const std::string h = w.escrito();
  EXPECT_EQ(w.status(), 200);
  EXPECT_NE(h.find("<title>Año cerrado 2024 — Presupuestos"), std::string::npos);
  // The bar arrives as finished HTML and must come out unchanged, unlike the stored texts, which
  // are escaped.
  EXPECT_NE(h.find("<div id=\"barra\">barra del año</div>"), std::string::npos);
  // 0900 exists just in the second store and 0001 just in the shop, so this pair shows which of
  // the two was read.
  EXPECT_NE(h.find("data-nro=\"0900\""), std::string::npos);
  EXPECT_EQ(h.find("data-nro=\"0001\""), std::string::npos);
}

TEST(PresuLista, ThePageThroughTheListRoute) {
  ListaPresu t;
  auto w = t.get(t.vendedor, "/t/presupuestos?estado=Aceptado&q=sal&desde=2025-03-01");
  ASSERT_EQ(w->status(), 200);
  const std::string h = w->escrito();
  // State links keep q, desde and hasta; the current one highlighted.
  EXPECT_NE(h.find("href=\"/t/presupuestos?estado=Vencido&amp;q=sal&amp;desde=2025-03-01\""),
            std::string::npos);
  EXPECT_NE(h.find("<a class=\"btn\" href=\"/t/presupuestos?estado=Aceptado&amp;q=sal&amp;desde="
                   "2025-03-01\" aria-current=\"page\">Aceptados (1)</a>"),
            std::string::npos);
  EXPECT_NE(h.find(">Todos (1)</a>"), std::string::npos);
  // A state missing from the counts is still drawn, with a 0.
  EXPECT_NE(h.find(">Rechazados (0)</a>"), std::string::npos);
  EXPECT_NE(h.find("Aceptado → Venta 000123</span>"), std::string::npos);
  EXPECT_NE(h.find("href=\"/presupuestos/0003\">Abrir</a>"), std::string::npos);
  // The search form carries the current state along, so a new search does not drop the filter.
  EXPECT_NE(h.find("<input type=\"hidden\" name=\"estado\" value=\"Aceptado\">"),
            std::string::npos);
  // A vendedor may not export.
  EXPECT_EQ(h.find("⬇ Exportar"), std::string::npos);
  EXPECT_NE(h.find("+ Nuevo presupuesto"), std::string::npos);

  const std::string todo = t.get(t.admin, "/t/presupuestos")->escrito();
  EXPECT_NE(todo.find("⬇ Exportar"), std::string::npos);
  EXPECT_NE(todo.find("title=\"le pareció caro\">Rechazado</span>"), std::string::npos);
  EXPECT_NE(todo.find("Descuento 10 % · Rechazado: le pareció caro"), std::string::npos);
  // The total of the second line of 0001, not of the quote, which adds up to 8000: the page holds
  // the lines as well.
  EXPECT_NE(todo.find("$ 5.000"), std::string::npos);

  const std::string nada = t.get(t.admin, "/t/presupuestos?q=zzz")->escrito();
  EXPECT_NE(nada.find("No hay presupuestos que coincidan con la búsqueda o el filtro."),
            std::string::npos);
  // A shop without quotes, because the text for an empty list differs from the one for a search
  // that finds nothing.
  TiendaPresu vacia;
  EXPECT_NE(vacia.get(vacia.admin, "/t/presupuestos")
                ->escrito()
                .find("Todavía no hay presupuestos. Tocá &quot;+ Nuevo presupuesto&quot; para "
                      "armar el primero."),
            std::string::npos);
  // Depósito may not view sales, so not quotes either.
  EXPECT_EQ(t.get(t.deposito, "/t/presupuestos")->status(), 403);
}

TEST(PresuLista, StoredTextsAreShownEscapedAndLinksEscapedForTheirPlace) {
  TiendaPresu t;
  // The state must be "Rechazado" for the reason to be shown. That reason starts with a quote mark
  // and ">", which would close the title attribute if it were written as it is.
  t.presu(lineaPresu("0012#b", "<img src=x onerror=alert(1)>", "1", "10", "10",
                     {{"cliente", "</td><script>x()</script>"},
                      {"usuario", "<u>yo</u>"},
                      {"estado", "Rechazado"},
                      {"motivo_rechazo", "\"><b>caro</b>"}}));
  const std::string h = t.get(t.admin, "/t/presupuestos")->escrito();
  EXPECT_EQ(h.find("<img src=x"), std::string::npos);
  EXPECT_EQ(h.find("<script>x()"), std::string::npos);
  EXPECT_EQ(h.find("<u>yo"), std::string::npos);
  EXPECT_EQ(h.find("<b>caro"), std::string::npos);
  // The checks above would also pass if the texts were missing altogether; this one requires them
  // to be there in escaped form.
  EXPECT_NE(h.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_NE(h.find("title=\"&quot;&gt;&lt;b&gt;caro&lt;/b&gt;\""), std::string::npos);
  // A bare "#" would start the fragment and the browser would ask for quote 0012, so it is written
  // as %23.
  EXPECT_NE(h.find("href=\"/presupuestos/0012%23b\""), std::string::npos);
  // ...and that address opens the quote.
  EXPECT_EQ(t.get(t.admin, "/presupuestos/0012%23b")->status(), 200);
}

}  // namespace
}  // namespace tarvelo::prueba
