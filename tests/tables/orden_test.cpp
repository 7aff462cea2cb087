// Sorting the list by a column, and the sort links and arrows of the heads.
#include "tables/orden.h"

#include <gtest/gtest.h>

#include "store/agg.h"
#include "store/rows.h"
#include "tables/lista.h"

namespace tarvelo {
namespace {

const Table& T(std::string_view k) { return *findTable(k); }

class Orden : public ::testing::Test {
 protected:
  Data d;
  std::vector<std::string> orden(std::string_view tabla, std::string_view key, std::string_view dir,
                                 std::string_view mostrar = "id") {
    Agg a = agg(d);
    auto rows = sortedRows(d.rows(tabla), T(tabla));
    std::vector<std::string> out;
    for (const Row* r : ordenar(rows, T(tabla), a, d.Config, key, dir))
      out.push_back(r->get(mostrar));
    return out;
  }
  using V = std::vector<std::string>;
};

TEST_F(Orden, TextLowerCasedAccentsKept_MoneyByValue) {
  d.rowsMut("productos") = {Row{{"id", "1"}, {"nombre", "Bizcocho"}, {"costo", "1000"}},
                            Row{{"id", "2"}, {"nombre", "alfajor"}, {"costo", "900"}},
                            Row{{"id", "3"}, {"nombre", "Álamo"}, {"costo", "95"}},
                            Row{{"id", "4"}, {"nombre", "zapato"}, {"costo", ""}}};
  EXPECT_EQ(orden("productos", "nombre", "asc", "nombre"),
            (V{"alfajor", "Bizcocho", "zapato", "Álamo"}));
  EXPECT_EQ(orden("productos", "costo", "asc", "nombre"),
            (V{"zapato", "Álamo", "alfajor", "Bizcocho"}));
  EXPECT_EQ(orden("productos", "costo", "desc", "nombre"),
            (V{"Bizcocho", "alfajor", "Álamo", "zapato"}));
  // A key that names nothing leaves the standard order (by name, accents folded).
  EXPECT_EQ(orden("productos", "nada", "desc", "nombre"),
            (V{"Álamo", "alfajor", "Bizcocho", "zapato"}));
}

TEST_F(Orden, PurchasesTotalIsNumericNroIsText) {
  d.rowsMut("compras") = {
      Row{{"id", "1"}, {"fecha", "2024-01-01"}, {"nro", "10"}, {"total", "900"}},
      Row{{"id", "2"}, {"fecha", "2024-01-02"}, {"nro", "9"}, {"total", "1000"}}};
  EXPECT_EQ(orden("compras", "total", "asc"), (V{"1", "2"}));
  EXPECT_EQ(orden("compras", "nro", "asc"), (V{"1", "2"}));  // "10" < "9" as text
  EXPECT_TRUE(ordenNumerico(T("compras"), "total"));
  EXPECT_FALSE(ordenNumerico(T("compras"), "nro"));
}

TEST_F(Orden, TiesKeepTheNewestFirstOrderBothWays) {
  d.rowsMut("gastos") = {Row{{"id", "1"}, {"fecha", "2024-03-01"}, {"monto", "5"}},
                         Row{{"id", "2"}, {"fecha", "2024-03-02"}, {"monto", "5"}},
                         Row{{"id", "3"}, {"fecha", "2024-03-01"}, {"monto", "5"}}};
  EXPECT_EQ(orden("gastos", "fecha", "asc"), (V{"3", "1", "2"}));
  EXPECT_EQ(orden("gastos", "fecha", "desc"), (V{"2", "3", "1"}));
  EXPECT_EQ(orden("gastos", "monto", "desc"), (V{"2", "3", "1"}));
  EXPECT_EQ(orden("gastos", "monto", "DESC"), (V{"2", "3", "1"}));
}

TEST_F(Orden, ComputedColumns) {
  d.rowsMut("clientes") = {Row{{"id", "1"}, {"nombre", "Ana"}, {"saldo_inicial", "100"}},
                           Row{{"id", "2"}, {"nombre", "Beto"}, {"saldo_inicial", "-5"}},
                           Row{{"id", "3"}, {"nombre", "Caro"}}};
  EXPECT_EQ(orden("clientes", "_estado", "asc", "nombre"), (V{"Beto", "Caro", "Ana"}));
  EXPECT_EQ(orden("clientes", "_saldo", "desc", "nombre"), (V{"Ana", "Caro", "Beto"}));
  d.rowsMut("productos") = {
      Row{{"id", "1"}, {"nombre", "A"}, {"stock_inicial", "9"}, {"costo", "10"}},
      Row{{"id", "2"}, {"nombre", "B"}, {"stock_inicial", "2"}, {"costo", "500"}}};
  EXPECT_EQ(orden("productos", "_stock", "asc", "nombre"), (V{"B", "A"}));
  EXPECT_EQ(orden("productos", "_precio", "desc", "nombre"), (V{"B", "A"}));
}

TEST(Links, SortAddressAndArrow) {
  ListData ld;
  ld.Base = "/t/productos";
  ld.Ord = "nombre";
  ld.Dir = "asc";
  Head nombre{"Producto", "nombre", "", "asc", "nom", ""};
  Head stock{"Stock", "_stock", "", "", "r", ""};
  EXPECT_EQ(ld.Link(nombre), "/t/productos?dir=desc&ord=nombre");
  EXPECT_EQ(ld.Flecha(nombre), " ▲");
  EXPECT_EQ(ld.Link(stock), "/t/productos?dir=asc&ord=_stock");
  EXPECT_EQ(ld.Flecha(stock), "");
  ld.Dir = "desc";
  nombre.Dir = "desc";
  EXPECT_EQ(ld.Link(nombre), "/t/productos?dir=asc&ord=nombre");
  EXPECT_EQ(ld.Flecha(nombre), " ▼");

  ListData q;
  q.Base = "/cierres/2023/t/productos";
  q.Q = "coca cola";
  q.Filtro = "reponer";
  q.Cat = "Bebidas & más";
  q.PerdidaFiltro = true;
  EXPECT_EQ(q.Link(stock),
            "/cierres/2023/t/productos?cat=Bebidas+%26+m%C3%A1s&dir=asc&filtro=reponer&ord=_stock&"
            "q=coca+cola");
  q.Cat.clear();
  q.Desde = "2024-01-01";
  q.Hasta = "2024-01-31";
  q.Sub = "Gaseosas";
  EXPECT_EQ(q.Link(stock),
            "/cierres/2023/t/productos?desde=2024-01-01&dir=asc&filtro=reponer&hasta=2024-01-31&"
            "ord=_stock&q=coca+cola&sub=Gaseosas");
}

}  // namespace
}  // namespace tarvelo
