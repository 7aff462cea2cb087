// The list page builder: query, rights, filters, the row cap, closed-year
// mode, the dialog's record, and the page as written.
#include "tables/lista.h"

#include <gtest/gtest.h>

#include "store/formats.h"
#include "tables/borrador.h"
#include "tables/ventas_agrupadas.h"
#include "tests/tables/lista_fixture.h"

namespace tarvelo::prueba {
namespace {

using V = std::vector<std::string>;

// Keeps the order of ld.Rows, so a comparison with ids() checks the sort as well as which rows
// were picked.
V ids(const ListData& ld) {
  V out;
  for (const auto& r : ld.Rows) out.push_back(r.ID);
  return out;
}
// The heads that are left after the builder has dropped columns, in page order. A key missing here
// means that the column was hidden.
V claves(const ListData& ld) {
  V out;
  for (const auto& h : ld.Heads) out.push_back(h.Key);
  return out;
}

// GoogleTest builds a new fixture for each TEST_F, so ids start again at 1 and the clock stands at
// noon on 2025-03-07. Ids run on across tables within one store: after two clients, the first
// supplier gets id 3. Adding or moving an agregar call therefore shifts the ids expected further
// down in the same test.
class Lista : public ::testing::Test, public TiendaLista {};

// An unknown table gives 404, and a known table that the role may not open gives 403. The last
// request repeats compras as deposito, which shows that the refusal comes from the role and not
// from the table.
TEST_F(Lista, UnknownTableAndNoRightAreErrorPages) {
  int st = 0;
  std::string p = pagina("nada", "", "admin", &st);
  EXPECT_EQ(st, 404);
  EXPECT_NE(p.find("No encontramos eso"), std::string::npos);
  EXPECT_NE(p.find("Sistema → Años cerrados"), std::string::npos);
  p = pagina("compras", "", "cajero", &st);
  EXPECT_EQ(st, 403);
  EXPECT_NE(p.find("No tenés permiso"), std::string::npos);
  pagina("compras", "", "deposito", &st);
  EXPECT_EQ(st, 200);
}

// Query values come back as typed: "x" is no date but is still echoed. The direction is compared
// exactly, so "DESC" falls back to "asc" while "desc" is kept.
TEST_F(Lista, QueryEchoedDirectionExact) {
  ListData ld = datos("gastos", "q=a&desde=x&hasta=2024&ord=monto&dir=DESC");
  EXPECT_EQ(ld.Q, "a");
  EXPECT_EQ(ld.Desde, "x");
  EXPECT_EQ(ld.Ord, "monto");
  EXPECT_EQ(ld.Dir, "asc");
  EXPECT_TRUE(ld.Fechable);
  EXPECT_EQ(datos("gastos", "dir=desc").Dir, "desc");
  EXPECT_FALSE(datos("productos").Fechable);
}

// 301 rows match "luz" and one does not. Rows stops at 300, Shown goes on counting matches to 301,
// and Total counts the whole table, 302. The footer is built from these three numbers.
TEST_F(Lista, CapAt300CountsBeyond) {
  for (int i = 0; i < 301; ++i)
    agregar("gastos", Row{{"fecha", "2025-03-07"}, {"descripcion", "Luz " + std::to_string(i)}});
  agregar("gastos", Row{{"fecha", "2025-03-07"}, {"descripcion", "Otra cosa"}});
  ListData ld = datos("gastos", "q=luz");
  EXPECT_EQ(ld.Rows.size(), 300u);
  EXPECT_EQ(ld.Shown, 301);
  EXPECT_EQ(ld.Total, 302);
  std::string p = pagina("gastos", "q=luz");
  EXPECT_NE(p.find("Mostrando 300 de 301 coincidencias (hay 302 en total; se muestran las "
                   "primeras 300, usá el buscador)."),
            std::string::npos);
  EXPECT_NE(pagina("gastos", "q=otra").find("Mostrando 1 de 1 coincidencias (hay 302 en total)."),
            std::string::npos);
}

// The cap's note appears only past the cap: exactly 300 matches are all shown.
TEST(ListaTope, TheFooterAroundTheCap) {
  // luces is the number of matching rows. One row that does not match is added in each case, so
  // the total in pie is luces + 1.
  struct {
    int luces;
    const char* pie;
  } casos[] = {
      {299, "Mostrando 299 de 299 coincidencias (hay 300 en total)."},
      {300, "Mostrando 300 de 300 coincidencias (hay 301 en total)."},
      {301,
       "Mostrando 300 de 301 coincidencias (hay 302 en total; se muestran las primeras 300, usá "
       "el buscador)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.luces);
    // A new shop for each case. With a shared one the rows would pile up, and the second case
    // would already find 299 + 300 matches.
    TiendaLista t;
    for (int i = 0; i < c.luces; ++i)
      t.agregar("gastos",
                Row{{"fecha", "2025-03-07"}, {"descripcion", "Luz " + std::to_string(i)}});
    t.agregar("gastos", Row{{"fecha", "2025-03-07"}, {"descripcion", "Otra cosa"}});
    EXPECT_EQ(t.datos("gastos", "q=luz").Rows.size(), static_cast<size_t>(std::min(c.luces, 300)));
    const std::string p = t.pagina("gastos", "q=luz");
    EXPECT_NE(p.find(c.pie), std::string::npos);
    if (c.luces <= 300) EXPECT_EQ(p.find("se muestran las primeras"), std::string::npos);
  }
}

// Ids are i + 1 and amounts run from 0 to 149, repeating every 150 rows. Odd i is dated the 6th
// and even i the 7th. Row i = 7 is the one that does not match, which leaves 304 matches out of
// 305 rows.
TEST_F(Lista, SortedSearchCapsTheSortedMatches) {
  // The cap keeps the first 300 matches of the chosen order, ties in the
  // standard order (newest first), whatever the unsorted order was.
  for (int i = 0; i < 305; ++i)
    agregar("gastos", Row{{"fecha", i % 2 ? "2025-03-06" : "2025-03-07"},
                          {"descripcion", i == 7 ? "Otra cosa" : "Luz"},
                          {"monto", std::to_string(i % 150)}});
  ListData ld = datos("gastos", "q=luz&ord=monto&dir=desc");
  // ASSERT rather than EXPECT, because the lines below index into Rows and call back() on it.
  ASSERT_EQ(ld.Rows.size(), 300u);
  EXPECT_EQ(ld.Shown, 304);
  EXPECT_EQ(ld.Total, 305);
  // 149 twice (ids 150 and 300, both of 2025-03-06): the higher id first.
  EXPECT_EQ((V{ld.Rows[0].ID, ld.Rows[1].ID, ld.Rows[2].ID}), (V{"300", "150", "299"}));
  // The smallest amounts fall past the cap; id 8 (amount 7) is not a match.
  for (const auto& r : ld.Rows) EXPECT_NE(r.ID, "8");
  // The order ends in amount 1 (ids 302, 152, 2) and amount 0 (ids 301, 151, 1), ties with the
  // higher id first. Capping 304 matches at 300 drops the last four, 2, 301, 151 and 1, so 152 is
  // the last row kept.
  EXPECT_EQ(ld.Rows.back().ID, "152");
}

// The text is split into words that may lie apart: "nandu pelu" finds "Ñandú de peluche". All the
// words must be found in the same row, so "jamón queso" finds nothing although each word has a row
// of its own.
TEST_F(Lista, SearchIgnoresAccentsAndCase) {
  agregar("productos", Row{{"nombre", "Jamón Crudo"}});
  agregar("productos", Row{{"nombre", "Ñandú de peluche"}});
  agregar("productos", Row{{"nombre", "Queso"}});
  EXPECT_EQ(ids(datos("productos", "q=JAMON")), (V{"1"}));
  EXPECT_EQ(ids(datos("productos", "q=nandu+pelu")), (V{"2"}));
  EXPECT_EQ(ids(datos("productos", "q=jam%C3%B3n+queso")), V{});
}

// Both ends belong to the range, so the same day in desde and hasta still finds that day's row.
// Dates written year-month-day sort as text in calendar order. Without ord the newest comes first;
// ord=fecha without dir goes upwards.
TEST_F(Lista, DateRangeInclusiveAsText) {
  agregar("gastos", Row{{"fecha", "2025-03-01"}});
  agregar("gastos", Row{{"fecha", "2025-03-02"}});
  agregar("gastos", Row{{"fecha", "2025-03-03"}});
  EXPECT_EQ(ids(datos("gastos", "desde=2025-03-02&hasta=2025-03-02")), (V{"2"}));
  EXPECT_EQ(ids(datos("gastos", "desde=2025-03-02")), (V{"3", "2"}));
  EXPECT_EQ(ids(datos("gastos", "hasta=2025-03-02&ord=fecha")), (V{"1", "2"}));
}

// The two balances stand on either side of the smallest debt that counts: 0.004 is taken as
// nothing owed, 0.005 as a debt. A filter name that belongs to another table is dropped and not
// echoed, so the suppliers come back unfiltered.
TEST_F(Lista, NamedFiltersBelongToTheirTable) {
  agregar("clientes", Row{{"nombre", "Ana"}, {"saldo_inicial", "0.004"}});
  agregar("clientes", Row{{"nombre", "Beto"}, {"saldo_inicial", "0.005"}});
  agregar("proveedores", Row{{"nombre", "Prov"}});
  ListData ld = datos("clientes", "filtro=deben");
  EXPECT_EQ(ids(ld), (V{"2"}));
  EXPECT_EQ(ld.Filtro, "deben");
  EXPECT_EQ(ld.FiltroTxt, "Clientes que te deben plata en cuenta corriente.");
  ListData p = datos("proveedores", "filtro=deben");
  EXPECT_EQ(p.Filtro, "");
  EXPECT_EQ(p.FiltroTxt, "");
  EXPECT_EQ(ids(p), (V{"3"}));
  // With zero days configured the text falls back to 30 days.
  s.D.Config.deuda_dias = 0;
  EXPECT_EQ(datos("clientes", "filtro=atrasados").FiltroTxt,
            "Clientes que te deben desde hace más de 30 días.");
}

TEST_F(Lista, ProductFilters) {
  // Fixed here because product 1 has no margin of its own: the perdida check below counts on the
  // shop's general margin being zero. The other products with a cost carry a margin of 30 or 10.
  s.D.Config.margen = 0;
  s.D.Config.redondeo = 1;
  agregar("productos", Row{{"nombre", "Perdida"},
                           {"costo", "100"},
                           {"stock_inicial", "50"},
                           {"categoria", "Bebidas"},
                           {"subcategoria", "Gaseosas"}});
  agregar("productos", Row{{"nombre", "Bien"},
                           {"costo", "100"},
                           {"margen", "30"},
                           {"stock_inicial", "2"},
                           {"categoria", "bebidas"}});
  agregar("productos", Row{{"nombre", "Envío"}, {"tipo", "Servicio"}, {"precio_manual", "5"}});
  agregar("productos", Row{{"nombre", "Vence"},
                           {"costo", "1"},
                           {"margen", "10"},
                           {"stock_inicial", "9"},
                           {"vence", "2025-03-10"}});
  agregar("productos", Row{{"nombre", "Lejos"},
                           {"costo", "1"},
                           {"margen", "10"},
                           {"stock_inicial", "9"},
                           {"vence", "2025-04-30"}});
  EXPECT_EQ(ids(datos("productos", "perdida=1")), (V{"1"}));
  // The switch takes exactly "1". Any other text, such as "true" here, leaves the list unfiltered
  // with its five products.
  EXPECT_EQ(datos("productos", "perdida=true").Rows.size(), 5u);
  // Product 2 is picked for its low stock of 2. The service, id 3, has no stock either but is not
  // something to reorder.
  EXPECT_EQ(ids(datos("productos", "filtro=reponer")), (V{"2"}));
  ListData v = datos("productos", "filtro=vencen");
  // Counted from the fixed clock, 2025-03-10 is 3 days away and falls within the 7 days, while
  // 2025-04-30 is 54 days away.
  EXPECT_EQ(ids(v), (V{"4"}));
  EXPECT_EQ(v.FiltroTxt, "Productos con stock que vencen en los próximos 7 días (o ya vencieron).");
  // The category is compared without outer spaces and without regard to case, so " BEBIDAS " finds
  // both "Bebidas" and "bebidas".
  EXPECT_EQ(ids(datos("productos", "cat=+BEBIDAS+")), (V{"2", "1"}));
  ListData c = datos("productos", "cat=bebidas&sub=gaseosas");
  EXPECT_EQ(ids(c), (V{"1"}));
  EXPECT_EQ(c.Cat, "bebidas");
}

TEST_F(Lista, ColumnsHiddenWhenEmptyInEveryShownRow) {
  agregar("productos", Row{{"nombre", "A"}, {"costo", "1"}});
  agregar("productos", Row{{"nombre", "B"}, {"costo", "1"}, {"codigo", "X1"}});
  // The search leaves just product A, which has no code, so the codigo column goes. Hiding depends
  // on the rows shown, not on the whole table.
  EXPECT_EQ(claves(datos("productos", "q=a")),
            (V{"nombre", "costo", "_precio", "_stock", "_estado"}));
  ListData ld = datos("productos");
  EXPECT_EQ(claves(ld).front(), "codigo");
  // Hiding a column must take its cell out of each row too, or the cells would stand under the
  // wrong heads. The first row is A: B's code keeps the column, and A gets an empty cell in it.
  EXPECT_EQ(ld.Rows[0].Cells.size(), ld.Heads.size());
  EXPECT_EQ(ld.Rows[0].Cells[0].T, "");
  // No row at all: every head stays.
  EXPECT_EQ(claves(datos("productos", "q=zzz")).size(), 8u);
}

// The cost fields are filled in on purpose. Empty ones would be hidden for being empty, and the
// checks would pass without proving anything about roles.
TEST_F(Lista, CostsHiddenFromSellers) {
  agregar("productos", Row{{"nombre", "A"}, {"costo", "100"}});
  agregar("compras", Row{{"fecha", "2025-03-07"},
                         {"producto", "A"},
                         {"cantidad", "1"},
                         {"costo_unit", "100"},
                         {"total", "100"}});
  // True when the key is absent from the heads.
  auto sin = [](const V& k, std::string_view c) {
    return std::find(k.begin(), k.end(), c) == k.end();
  };
  EXPECT_TRUE(sin(claves(datos("productos", "", "cajero")), "costo"));
  EXPECT_FALSE(sin(claves(datos("productos", "", "admin")), "costo"));
  V dep = claves(datos("compras", "", "deposito"));
  EXPECT_TRUE(sin(dep, "costo_unit") && sin(dep, "total"));
  V adm = claves(datos("compras", "", "admin"));
  EXPECT_FALSE(sin(adm, "costo_unit") || sin(adm, "total"));
}

// Flags joined with || under EXPECT_FALSE must all be false, and those joined with && under
// EXPECT_TRUE must all be true. A failure does not tell which flag was wrong, so split the line to
// find out.
TEST_F(Lista, RightsByRoleAndTable) {
  ListData c = datos("productos", "", "contador");
  EXPECT_FALSE(c.CanAdd || c.CanEdit || c.CanDel || c.CanAumento);
  EXPECT_TRUE(c.CanCSV);
  ListData g = datos("productos", "", "gerente");
  EXPECT_TRUE(g.CanAdd && g.CanEdit && g.CanDel && g.CanAumento && g.CanVar && g.CanImp);
  EXPECT_FALSE(datos("aperturas", "", "admin").CanImp);
  EXPECT_FALSE(datos("cobros", "", "admin").CanEdit);  // movements are voided, not edited
  ListData v = datos("ventas", "", "cajero");
  EXPECT_TRUE(v.CanAnul && v.CanDevolver);
  EXPECT_FALSE(v.Form.has_value());
  EXPECT_TRUE(datos("compras", "", "deposito").CanAnulOtro);
  EXPECT_TRUE(datos("clientes", "", "vendedor").CanCobrar);
  EXPECT_FALSE(datos("proveedores", "", "deposito").CanPagar);
}

TEST_F(Lista, RowActionsFollowTheDayOfTheMovement) {
  // "cajero1" is the login that usuario("cajero") builds, role plus "1". It has to match for the
  // row to count as the cashier's own.
  agregar("gastos", Row{{"fecha", "2025-03-07"}, {"usuario", "cajero1"}});
  agregar("gastos", Row{{"fecha", "2025-03-06"}, {"usuario", "cajero1"}});
  agregar("gastos", Row{{"fecha", "2025-03-07"}, {"usuario", "otro"}});
  ListData c = datos("gastos", "", "cajero");
  // The expected order puts the newest date first and the higher id first within a day: 3 and 1 of
  // the 7th, then 2 of the 6th. The row indexes below rely on it.
  ASSERT_EQ(ids(c), (V{"3", "1", "2"}));
  EXPECT_FALSE(c.Rows[0].Borra);  // someone else's
  EXPECT_TRUE(c.Rows[1].Borra);
  EXPECT_EQ(c.Rows[1].Edit, "/t/gastos?edit=1");
  EXPECT_FALSE(c.Rows[2].Borra);  // another day
  ListData a = datos("gastos", "", "admin");
  // An admin may delete a row of another day, and BorraViejo marks that case. Today's row can be
  // deleted by its owner without the mark.
  EXPECT_TRUE(a.Rows[2].Borra && a.Rows[2].BorraViejo);
  EXPECT_FALSE(a.Rows[1].BorraViejo);
}

// A voided purchase stays in the list with its mark and reason. The item text joins product and
// variant with " · " and leaves the variant's own spaces in, hence the double space before M.
TEST_F(Lista, VoidedRowsAndPurchaseItem) {
  agregar("compras", Row{{"fecha", "2025-03-07"},
                         {"nro", "7"},
                         {"producto", "Remera"},
                         {"variante", " M "},
                         {"anulada", "1"},
                         {"motivo_anula", "error"}});
  ListData ld = datos("compras");
  ASSERT_EQ(ld.Rows.size(), 1u);
  EXPECT_TRUE(ld.Rows[0].Anulada);
  EXPECT_EQ(ld.Rows[0].Motivo, "error");
  EXPECT_EQ(ld.Rows[0].Nro, "7");
  EXPECT_EQ(ld.Rows[0].Prod, "Remera ·  M ");
}

TEST_F(Lista, ClosedYearIsReadOnlyAndStaysUnderItsAddress) {
  // A second store plays the closed year. Its row is pushed in directly with its own id, because
  // agregar writes to the shop's current store.
  Store anio;
  anio.D.rowsMut("compras").push_back(
      Row{{"id", "5"}, {"fecha", "2023-05-01"}, {"producto", "A"}, {"total", "10"}});
  BarraCierre bar{2023, ""};
  Pedido p = pedido("compras", "q=a&filtro=x");
  ListData ld;
  {
    // The builder gets the app, which works over the shop's store, and the closed year as well, so
    // both are held for reading, in the same order in both blocks. The block's end releases them
    // before the page is written below.
    LecturaGuard g(s.mu);
    LecturaGuard ga(anio.mu);
    // The bar passed last switches on closed-year mode; datos passes nullptr there. An admin asks,
    // so the rights found missing below are taken away by the mode and not by the role.
    ld = armarLista(*a, p, usuario("admin"), *findTable("compras"), anio, &bar);
  }
  EXPECT_EQ(ld.Base, "/cierres/2023/t/compras");
  EXPECT_EQ(ld.CompURL, "/cierres/2023/comprobante/");
  EXPECT_FALSE(ld.CanAdd || ld.CanEdit || ld.CanDel || ld.CanImp || ld.CanAnulOtro);
  EXPECT_TRUE(ld.CanCSV);
  EXPECT_EQ(ld.Total, 1);
  // Sort links must keep the closed year's address. A link to /t/compras would take the reader to
  // the current year's list.
  EXPECT_TRUE(ld.Link(ld.Heads[0]).starts_with("/cierres/2023/t/compras?"));
  EXPECT_FALSE(ld.Form.has_value());

  Respuesta w;
  Pedido q = pedido("compras", "");
  {
    LecturaGuard g(s.mu);
    LecturaGuard ga(anio.mu);
    // Here the caller holds the guards and names the table and the store, while pagina calls list
    // with no guard held.
    listar(*a, w, q, usuario("admin"), *findTable("compras"), anio, &bar);
  }
  std::string html = w.escrito();
  EXPECT_EQ(w.status(), 200) << html;
  EXPECT_NE(html.find("Año cerrado 2023 — solo consulta"), std::string::npos);
  EXPECT_NE(html.find("<title>Año cerrado 2023 — Compras"), std::string::npos);
  EXPECT_NE(html.find("href=\"/cierres/2023/t/compras/xlsx\""), std::string::npos);
  EXPECT_EQ(html.find("Nueva compra"), std::string::npos);
}

TEST_F(Lista, EmptyListTexts) {
  EXPECT_NE(pagina("productos")
                .find("Todavía no hay registros. Tocá &quot;+ Nuevo producto&quot; "
                      "para cargar el primero."),
            std::string::npos);
  // The table is just as empty as the one above, but the query asks for a filter and a date, so
  // the text speaks of the search and does not invite the user to add a first record.
  EXPECT_NE(pagina("gastos", "filtro=nada&desde=2025-01-01")
                .find("No hay nada que coincida con la búsqueda o el filtro."),
            std::string::npos);
  // Returns have no button of their own: the text sends to the sales list.
  const std::string devs = pagina("devoluciones");
  EXPECT_NE(devs.find("Todavía no hay devoluciones. Se hacen desde Ventas: abrí la venta y "
                      "tocá &quot;Devolver&quot; en el producto que trae el cliente."),
            std::string::npos)
      << devs;
  EXPECT_EQ(devs.find("Nuevo devolución"), std::string::npos);
}

// Ids in this shop: Yerba 1, Ana 2, Beto 3 and the expense 4, which is why edit=4 opens the
// expense.
TEST_F(Lista, DialogRecordFromTheQuery) {
  agregar("productos", Row{{"nombre", "Yerba"}, {"costo", "100"}});
  agregar("clientes", Row{{"nombre", "Ana"}, {"saldo_inicial", "1500.5"}});
  agregar("clientes", Row{{"nombre", "Beto"}});
  agregar("gastos", Row{{"fecha", "2025-03-07"}, {"descripcion", "Luz"}});

  ListData e = datos("productos", "edit=1");
  ASSERT_TRUE(e.Form.has_value());
  EXPECT_TRUE(e.Open);
  EXPECT_EQ(e.Form->ID, "1");
  EXPECT_EQ(e.Form->Title, "Editar producto");
  // An id that is no longer there opens an empty "new" dialog for products, while for expenses the
  // dialog stays closed.
  ListData borrado = datos("productos", "edit=99");
  EXPECT_TRUE(borrado.Open);
  EXPECT_EQ(borrado.Form->ID, "");
  EXPECT_EQ(borrado.Form->Title, "Nuevo producto");
  EXPECT_FALSE(datos("gastos", "edit=99").Open);
  EXPECT_TRUE(datos("gastos", "edit=4").Open);

  // The product name is trimmed before it goes into the form, and the date field is filled with
  // today's date from the fixed clock.
  ListData aj = datos("ajustes", "producto=+Yerba+");
  EXPECT_TRUE(aj.Open);
  ASSERT_TRUE(aj.Form->campo("producto"));
  EXPECT_EQ(aj.Form->campo("producto")->Value, "Yerba");
  EXPECT_EQ(aj.Form->campo("fecha")->Value, "2025-03-07");
  EXPECT_EQ(aj.Stocks.at("Yerba").S, 0);

  ListData co = datos("cobros", "cliente=Ana");
  EXPECT_TRUE(co.Open);
  // The amount is proposed from what the client owes, 1500.5, written with a point for thousands
  // and a comma for decimals. Beto owes nothing, so his field stays empty.
  EXPECT_EQ(co.Form->campo("monto")->Value, "1.500,5");
  EXPECT_DOUBLE_EQ(co.Saldos.at("Ana"), 1500.5);
  EXPECT_EQ(datos("cobros", "cliente=Beto").Form->campo("monto")->Value, "");

  EXPECT_EQ(datos("productos", "volver=/variantes/producto?id=12").Form->Volver,
            "/variantes/producto?id=12");
  EXPECT_EQ(datos("productos", "volver=/t/productos").Volver, "");
}

TEST_F(Lista, PageLinksKeepFiltersAndEscapeNames) {
  // The opening balance of 10 is needed: without a debt the deben filter would drop the row, and
  // its links with it.
  agregar("clientes", Row{{"nombre", "Ana & Hijos"}, {"saldo_inicial", "10"}});
  std::string p = pagina("clientes", "filtro=deben&q=ana");
  // Within an address the name is encoded for the query, a space as + and & as %26, so that it
  // cannot be cut off at the &.
  EXPECT_NE(p.find("href=\"/t/cobros?cliente=Ana+%26+Hijos\""), std::string::npos) << p;
  EXPECT_NE(p.find("href=\"/clientes/cuenta?nombre=Ana+%26+Hijos\""), std::string::npos);
  // The parameters are expected in alphabetical order, dir, filtro, ord, q, joined by &amp; as
  // HTML needs. The hidden field checked last carries the filter along when the search form is
  // sent.
  EXPECT_NE(p.find("href=\"/t/clientes?dir=asc&amp;filtro=deben&amp;ord=nombre&amp;q=ana\""),
            std::string::npos);
  EXPECT_NE(p.find("/clientes/deudores?filtro=deben"), std::string::npos);
  EXPECT_NE(p.find("<input type=\"hidden\" name=\"filtro\" value=\"deben\">"), std::string::npos);
}

// Stock is 5 at the start + 3 bought - 1 sold = 7, and the balance is 100 - 40 collected = 60. The
// list cells and the figures behind the dialogs must agree on both.
TEST_F(Lista, StockAndBalancesCountTheMovements) {
  agregar("productos", Row{{"nombre", "Yerba"}, {"stock_inicial", "5"}});
  agregar("compras", Row{{"fecha", "2025-03-07"}, {"producto", "Yerba"}, {"cantidad", "3"}});
  agregar("ventas", Row{{"fecha", "2025-03-07"}, {"producto", "Yerba"}, {"cantidad", "1"}});
  agregar("clientes", Row{{"nombre", "Ana"}, {"saldo_inicial", "100"}});
  agregar("cobros", Row{{"fecha", "2025-03-07"}, {"cliente", "Ana"}, {"monto", "40"}});
  // Finds the cell through its head, since a column's position changes when empty columns are
  // hidden. A missing column gives a readable text in the failure message.
  auto celda = [](const ListData& ld, std::string_view clave) {
    for (size_t i = 0; i < ld.Heads.size(); ++i)
      if (ld.Heads[i].Key == clave) return ld.Rows.at(0).Cells.at(i).T;
    return std::string("sin columna");
  };
  EXPECT_EQ(celda(datos("productos"), "_stock"), "7");
  EXPECT_DOUBLE_EQ(datos("ajustes").Stocks.at("Yerba").S, 7);
  EXPECT_EQ(celda(datos("clientes"), "_saldo"), money(60));
  EXPECT_DOUBLE_EQ(datos("cobros").Saldos.at("Ana"), 60);
}

// Lists of other units installed for one test, put back as they were after it.
struct ConServicios {
  // A copy taken when the object is built, so the object must be declared before anything is
  // installed. The destructor also runs when an ASSERT leaves the test early, which keeps the
  // change from reaching later tests.
  ServiciosLista antes = serviciosLista();
  ~ConServicios() { serviciosLista() = antes; }
};

TEST_F(Lista, GroupedSalesShowOnlyTheSalesCount) {
  ConServicios sv;
  instalarVentasAgrupadas();
  // Six lines make four sales: the three of the 7th share number 1, and those of the 6th have
  // numbers 2, 3 and 4. Searching for yerba matches three lines but counts one sale.
  for (int i = 0; i < 3; ++i) {
    agregar("ventas", Row{{"fecha", "2025-03-07"}, {"nro", "1"}, {"producto", "Yerba"}});
    agregar("ventas", Row{{"fecha", "2025-03-06"}, {"nro", std::to_string(2 + i)}});
  }
  int st = 0;
  std::string p = pagina("ventas", "", "admin", &st);
  ASSERT_EQ(st, 200);
  EXPECT_NE(p.find("Mostrando 4 de 4 ventas (hay 4 en total). Tocá una venta para ver sus "
                   "productos."),
            std::string::npos);
  EXPECT_EQ(p.find("coincidencias"), std::string::npos);
  p = pagina("ventas", "q=yerba");
  EXPECT_NE(p.find("Mostrando 1 de 1 ventas (hay 4 en total)."), std::string::npos);
  EXPECT_EQ(p.find("coincidencias"), std::string::npos);
  // Without the grouped list the lines are listed with the plain count.
  serviciosLista().ventasPorVenta = nullptr;
  EXPECT_NE(pagina("ventas").find("Mostrando 6 de 6 coincidencias (hay 6 en total)."),
            std::string::npos);
}

}  // namespace
}  // namespace tarvelo::prueba

namespace tarvelo::prueba {
namespace {

// The same shop under a second suite name, for the tests of drafts and of the stocks behind the
// adjustment dialog.
class ListaBorrador : public ::testing::Test, public TiendaLista {};

TEST_F(ListaBorrador, DraftOfANewRecordIsMergedOnceAndOpensTheDialog) {
  std::string tok =
      guardarBorrador(*a, "", {{"nombre", "Ana typed"}, {"cuit", "20-1"}}, {"¿Seguro?"});
  // Must come after the draft is saved, as it finds it by token, and before the list is built, as
  // building uses the draft up.
  ponerErrorBorrador(*a, tok, "Confirmá", "Falta algo");
  ListData ld = datos("clientes", "conf=" + tok);
  ASSERT_TRUE(ld.Form.has_value());
  EXPECT_TRUE(ld.Open);
  EXPECT_EQ(ld.Form->campo("nombre")->Value, "Ana typed");
  EXPECT_EQ(ld.Form->Conf, (V{"¿Seguro?"}));
  EXPECT_EQ(ld.Form->ConfTit, "Confirmá");
  EXPECT_EQ(ld.Form->Err, "Falta algo");
  // Used up: the same token again gives an empty dialog that stays closed.
  ListData otra = datos("clientes", "conf=" + tok);
  EXPECT_FALSE(otra.Open);
  EXPECT_EQ(otra.Form->campo("nombre")->Value, "");
}

TEST_F(ListaBorrador, DraftOfAnotherRecordIsIgnored) {
  agregar("clientes", Row{{"nombre", "Ana"}});
  // The draft is for record 99 but the dialog opens record 1. Merging it would put another
  // client's values into Ana's form.
  std::string tok = guardarBorrador(*a, "99", {{"nombre", "Otro"}}, {});
  ListData ld = datos("clientes", "edit=1&conf=" + tok);
  EXPECT_EQ(ld.Form->campo("nombre")->Value, "Ana");
  EXPECT_EQ(ld.Form->Title, "Editar cliente");
}

TEST_F(ListaBorrador, AdjustmentStocksByProductAndVariant) {
  agregar("productos", Row{{"nombre", "Remera"}, {"stock_inicial", "1.23456"}});
  agregar("productos", Row{{"nombre", "Nuez"}, {"unidad", "Kilo"}, {"stock_inicial", "1.23456"}});
  agregar("productos", Row{{"nombre", "Envío"}, {"tipo", "Servicio"}});
  // The key joins product and label, "Remera · M". The next variant's label is a single space,
  // which counts as no label.
  agregar("variantes", Row{{"producto", "Remera"}, {"valor1", "M"}, {"stock_inicial", "2"}});
  agregar("variantes", Row{{"producto", "Remera"}, {"valor1", " "}});
  ListData ld = datos("ajustes");
  EXPECT_DOUBLE_EQ(ld.Stocks.at("Remera · M").S, 2);
  EXPECT_FALSE(ld.Stocks.at("Remera · M").K);
  EXPECT_TRUE(ld.Stocks.at("Nuez").K);
  // 1.23456 is rounded to three decimals.
  EXPECT_DOUBLE_EQ(ld.Stocks.at("Nuez").S, 1.235);
  EXPECT_EQ(ld.Stocks.count("Envío"), 0u);
  // The bare product: its own stock (variants' opening stock included), then
  // the label-less variant written over it under the same key.
  EXPECT_EQ(ld.Stocks.count("Remera"), 1u);
  // The contador role gets no stock figures at all, although the products are there.
  EXPECT_TRUE(datos("ajustes", "", "contador").Stocks.empty());
}

}  // namespace
}  // namespace tarvelo::prueba
