// Columns of the list by table and role, the heads, how stored values are
// drawn, the computed columns, hidden empty columns and the card marks.
#include "tables/columnas.h"

#include <gtest/gtest.h>

#include "store/agg.h"
#include "store/registry.h"

namespace tarvelo {
namespace {

// For keys known to be in the registry: the result of the lookup is dereferenced without a check.
const Table& T(std::string_view k) { return *findTable(k); }

// Reduces heads to their keys, in order, so that a whole set of columns can be compared at once.
std::vector<std::string> claves(const std::vector<Head>& hs) {
  std::vector<std::string> out;
  for (const auto& h : hs) out.push_back(h.Key);
  return out;
}

// The role decides which money columns appear: productos hides costo from the cashier, and compras
// hides costo_unit and total from deposito. The document starts empty because one column, vence,
// also depends on the stored rows.
TEST(Columnas, ByTableAndRole) {
  Data d;
  using V = std::vector<std::string>;
  EXPECT_EQ(columnasDe(d, T("productos"), "admin"),
            (V{"codigo", "nombre", "categoria", "subcategoria", "costo"}));
  EXPECT_EQ(columnasDe(d, T("productos"), "cajero"),
            (V{"codigo", "nombre", "categoria", "subcategoria"}));
  EXPECT_EQ(columnasDe(d, T("compras"), "deposito"),
            (V{"nro", "fecha", "proveedor", "producto", "variante", "cantidad", "medio", "usuario",
               "cargado_en"}));
  EXPECT_EQ(columnasDe(d, T("compras"), "admin"),
            (V{"nro", "fecha", "proveedor", "producto", "variante", "cantidad", "costo_unit",
               "total", "medio", "usuario", "cargado_en"}));
  EXPECT_EQ(columnasDe(d, T("devoluciones"), "admin"), T("devoluciones").Cols);
  // vence only once some product has one that is not blank.
  d.rowsMut("productos").push_back(Row{{"nombre", "A"}, {"vence", "  "}});
  EXPECT_EQ(columnasDe(d, T("productos"), "admin").back(), "costo");
  d.rowsMut("productos").push_back(Row{{"nombre", "B"}, {"vence", "2025-05-01"}});
  EXPECT_EQ(columnasDe(d, T("productos"), "admin").back(), "vence");
}

// cabezas takes the stored columns and appends the computed ones of the table: balance and state
// for customers; price, stock and state for products, even when no stored column is given. The
// direction is set just on the head being sorted by, which may be a computed one.
TEST(Columnas, HeadsLabelsTipsClassesAndComputedOnes) {
  const Table& c = T("compras");
  auto hs = cabezas(c, {"nro", "producto", "cantidad", "total"}, "total", "desc");
  ASSERT_EQ(hs.size(), 4u);
  EXPECT_EQ(hs[0].Label, "Nro. compra");
  EXPECT_EQ(hs[0].Tip, "Número que agrupa los renglones de una misma compra.");
  EXPECT_EQ(hs[1].Cls, "nom");
  EXPECT_EQ(hs[2].Cls, "r");  // a num field
  EXPECT_EQ(hs[3].Label, "Total");
  EXPECT_EQ(hs[3].Cls, "");  // not a field: no "r" on the head
  EXPECT_EQ(hs[3].Dir, "desc");
  EXPECT_EQ(hs[2].Dir, "");
  auto cl = cabezas(T("clientes"), {"nombre"}, "_estado", "asc");
  EXPECT_EQ(claves(cl), (std::vector<std::string>{"nombre", "_saldo", "_estado"}));
  EXPECT_EQ(cl[1].Label, "Saldo de cuenta corriente");
  EXPECT_EQ(cl[1].Cls, "r");
  EXPECT_EQ(cl[2].Dir, "asc");
  EXPECT_EQ(claves(cabezas(T("productos"), {}, "", "asc")),
            (std::vector<std::string>{"_precio", "_stock", "_estado"}));
  // An unknown column gives an empty label instead of an error.
  EXPECT_EQ(etiquetaColumna("nada"), "");
}

TEST(Columnas, CellOfAStoredValue) {
  struct Caso {
    const char* Tabla;
    const char* Key;
    const char* Valor;
    const char* T;
    const char* C;
  };
  // Values are reformatted only when they have the expected shape: "2024-03-05" is turned around,
  // while "5/3/2024" is shown as stored. An empty discount stays empty rather than becoming "%".
  // Cents appear only when there are some, so 2000 gives "$ 2.000" and 1500.5 gives "$ 1.500,50".
  const Caso casos[] = {
      {"ventas", "fecha", "2024-03-05", "05/03/2024", ""},
      {"ventas", "fecha", "5/3/2024", "5/3/2024", ""},
      {"ventas", "descuento", "10", "10%", "r"},
      {"ventas", "descuento", "", "", "r"},
      {"ventas", "precio_unit", "1500.5", "$ 1.500,50", "r"},
      {"compras", "total", "2000", "$ 2.000", "r"},
      {"ajustes", "cantidad", "1.5", "1,5", "r"},
      {"aperturas", "kg", "15", "15", "r"},
      {"ventas", "cargado_en", "2024-03-05 14:07:09", "05/03/2024 14:07", ""},
      {"clientes", "cuit", "20-1", "20-1", ""},
  };
  for (const Caso& c : casos) {
    Row r{{c.Key, c.Valor}};
    Cell cell = cellFor(T(c.Tabla), c.Key, r);
    EXPECT_EQ(cell.T, c.T) << c.Tabla << "." << c.Key;
    EXPECT_EQ(cell.C, c.C) << c.Tabla << "." << c.Key;
  }
}

TEST(Columnas, WhatsappOtherDateAndSplitPayment) {
  Cell w = cellFor(T("clientes"), "whatsapp", Row{{"whatsapp", "+54 (11) 4567-89 01"}});
  EXPECT_EQ(w.T, "+54 (11) 4567-89 01");
  // The link keeps the digits alone: "+54 (11) 4567-89 01" becomes 541145678901. A text without
  // digits, as in the next check, gets no link.
  EXPECT_TRUE(w.Link.ends_with("/541145678901")) << w.Link;
  EXPECT_EQ(cellFor(T("clientes"), "whatsapp", Row{{"whatsapp", "no tiene"}}).Link, "");
  Row g{{"fecha", "2024-03-01"}, {"motivo_fecha", "me olvidé"}};
  EXPECT_EQ(cellFor(T("gastos"), "fecha", g).OtraFecha, "me olvidé");
  EXPECT_EQ(cellFor(T("cobros"), "medio", Row{{"medio", "Dividido"}}).Tag, "dividido");
  // The tag depends on the exact value "Dividido"; in lower case it is ordinary text.
  EXPECT_EQ(cellFor(T("cobros"), "medio", Row{{"medio", "dividido"}}).Tag, "");
}

// Draws whole rows, stored and computed cells together, over a small document. The tests reach
// products and customers by position, so the order of the rows in SetUp matters.
class Celdas : public ::testing::Test {
 protected:
  Data d;
  Agg a;
  void SetUp() override {
    // With these two settings a cost of 1000 gives a price of 1400: 40 percent on top, already a
    // multiple of 100.
    d.Config.margen = 40;
    d.Config.redondeo = 100;
    d.rowsMut("productos") = {
        Row{{"nombre", "Remera"}, {"atr1", "Talle"}, {"costo", "1000"}},
        Row{{"nombre", "Lisa"}, {"costo", "1000"}},
        Row{{"nombre", "Envío"}, {"tipo", "Servicio"}, {"precio_manual", "500"}},
        Row{{"nombre", "Nuez"}, {"unidad", "Kilo"}, {"costo", "1000"}, {"stock_inicial", "2.5"}},
    };
    d.rowsMut("clientes") = {Row{{"nombre", "Ana"}, {"saldo_inicial", "0.003"}},
                             Row{{"nombre", "Beto"}, {"saldo_inicial", "-500"}},
                             Row{{"nombre", "Caro"}, {"saldo_inicial", "1500.505"}}};
    // Must come after the rows are in place, since prices, stock and balances are computed from
    // them here.
    a = agg(d);
  }
  std::vector<Cell> celdas(std::string_view tabla, const Row& r, bool kg = false,
                           double* saldo = nullptr) {
    // The products are indexed before drawing because rows of other tables refer to them by name.
    // The row drawn need not be in the document, which lets tests pass rows made on the spot.
    ContextoCeldas cx{d.Config, a, {}};
    indexarProductos(cx, d);
    return celdasFila(cx, T(tabla), columnasDe(d, T(tabla), "admin"), r, kg, saldo);
  }
};

TEST_F(Celdas, ProductsPriceStockState) {
  auto c = celdas("productos", d.rows("productos")[3]);
  // Five stored columns plus price, stock and state. No product here has vence, so that column is
  // absent and the computed cells sit at 5, 6 and 7.
  ASSERT_EQ(c.size(), 8u);
  EXPECT_EQ(c[1].C, "nom");
  EXPECT_EQ(c[5].T, "$ 1.400 /kg");
  EXPECT_EQ(c[6].T, "2,5 kg");
  EXPECT_EQ(c[7].T, "REPONER");
  EXPECT_EQ(c[7].Tag, "reponer");
  auto s = celdas("productos", d.rows("productos")[2]);
  EXPECT_EQ(s[5].T, "$ 500");
  EXPECT_EQ(s[6].T, "—");
  EXPECT_EQ(s[7].T, "Servicio");
  EXPECT_EQ(s[7].Tag, "servicio");
  auto z = celdas("productos", d.rows("productos")[1]);
  EXPECT_EQ(z[7].Tag, "sinstock");
}

TEST_F(Celdas, KilosMarkedOnQuantities) {
  Row aj{{"producto", "Nuez"}, {"cantidad", "1.5"}};
  EXPECT_EQ(celdas("ajustes", aj, true)[4].T, "1,5 kg");
  EXPECT_EQ(celdas("ajustes", aj, false)[4].T, "1,5");
  Row ap{{"kg", "15"}, {"cantidad", "1"}};
  auto c = celdas("aperturas", ap, false);
  // The kg column carries its unit whatever the flag says, whereas the quantity of an adjustment
  // shows it only when the row is marked as by the kilo.
  EXPECT_EQ(c[4].T, "15 kg");
  EXPECT_EQ(c[2].T, "1");
  // The list marks the row as by the kilo (its loose product is); the count of
  // bags still has no unit.
  auto deKilo = celdas("aperturas", ap, true);
  EXPECT_EQ(deKilo[2].T, "1");
  EXPECT_EQ(deKilo[4].T, "15 kg");
  // An empty value gets no unit, so the cell is blank and not " kg".
  EXPECT_EQ(celdas("aperturas", Row{}, false)[4].T, "");
}

TEST_F(Celdas, VariantValuesNamedByTheProductsAttributes) {
  // "REMERA" still finds the product "Remera", whose first attribute, Talle, is put before the
  // value. A product without attributes, such as Lisa, leaves the value bare.
  auto c = celdas("variantes", Row{{"producto", "REMERA"}, {"valor1", "M"}, {"valor2", "Rojo"}});
  EXPECT_EQ(c[1].T, "Talle: M");
  EXPECT_EQ(c[2].T, "Rojo");  // the product has no atr2
  EXPECT_EQ(celdas("variantes", Row{{"producto", "Lisa"}, {"valor1", "M"}})[1].T, "M");
  EXPECT_EQ(c.back().T, "0");  // its stock, no kilo mark
}

TEST_F(Celdas, CustomerBalanceAndState) {
  double saldo = -1;
  auto ana = celdas("clientes", d.rows("clientes")[0], false, &saldo);
  // 0.003 is under half a cent and counts as settled, while the last check shows that 0.005
  // already counts as owed.
  EXPECT_EQ(ana[ana.size() - 1].T, "Al día");
  EXPECT_EQ(ana[ana.size() - 1].Tag, "aldía");
  auto beto = celdas("clientes", d.rows("clientes")[1]);
  EXPECT_EQ(beto[beto.size() - 2].T, "-$ 500");
  EXPECT_EQ(beto.back().T, "A FAVOR");
  EXPECT_EQ(beto.back().Tag, "afavor");
  celdas("clientes", d.rows("clientes")[2], false, &saldo);
  // The balance handed back is rounded to cents: 1500.505 comes out as 1500.51.
  EXPECT_DOUBLE_EQ(saldo, 1500.51);
  EXPECT_EQ(estadoSaldo("proveedores", 1), "DEBO");
  EXPECT_EQ(estadoSaldo("clientes", 0.005), "DEBE");
}

TEST(Columnas, HiddenEmptyColumnsAndCardMarks) {
  std::vector<Head> hs = {{"A", "codigo"}, {"B", "nombre"}, {"C", "x"}, {"D", "_estado"}};
  // Between them the two rows cover the ways a column can be kept. codigo is blank in both (a
  // space counts as blank) and goes; x survives through a link without text, and _estado through a
  // tag without text.
  std::vector<Cell> f1 = {{" "}, {"Yerba"}, {"", "", "http://l"}, {""}};
  std::vector<Cell> f2 = {{""}, {"Mate"}, {""}, {"", "", "", "ok"}, {"extra"}};
  // The rows are passed as pointers because the cells are removed in place, in step with the
  // heads.
  std::vector<std::vector<Cell>*> filas = {&f1, &f2};
  ocultarVacias(hs, filas);
  EXPECT_EQ(claves(hs), (std::vector<std::string>{"nombre", "x", "_estado"}));
  ASSERT_EQ(f2.size(), 4u);  // the cell past the last head stays
  EXPECT_EQ(f2[0].T, "Mate");
  EXPECT_EQ(f2[3].T, "extra");
  // No rows: every head stays.
  std::vector<Head> todas = {{"A", "codigo"}};
  std::vector<std::vector<Cell>*> ninguna;
  ocultarVacias(todas, ninguna);
  EXPECT_EQ(todas.size(), 1u);

  std::vector<Head> p = {{"", "codigo"}, {"", "nombre"}, {"", "_precio"}, {"", "_estado"}};
  marcarTarjeta(T("productos"), p);
  EXPECT_EQ(p[0].Card, "");
  EXPECT_EQ(p[1].Card, "k1");
  EXPECT_EQ(p[2].Card, "k");
  EXPECT_EQ(p[3].Card, "k");
  // presupuestos has no card list: the first three heads.
  std::vector<Head> q = {{"", "nro"}, {"", "fecha"}, {"", "cliente"}, {"", "total"}};
  // Without a list of its own, the first head becomes the card's title (k1), the others among the
  // first three get k, and total, the fourth, gets no mark.
  marcarTarjeta(T("presupuestos"), q);
  EXPECT_EQ(q[0].Card, "k1");
  EXPECT_EQ(q[2].Card, "k");
  EXPECT_EQ(q[3].Card, "");
}

}  // namespace
}  // namespace tarvelo
