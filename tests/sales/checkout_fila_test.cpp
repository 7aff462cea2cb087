// The price of each sale row (filaVenta's rules, in their order, and the keep
// mark), and a sale turned from a quote: the quoted part and the part beyond
// it, the quote's discount against a cashier's cap, the quote accepted with
// the sale and put back when the sale is refused or its save fails.
#include "sales/checkout_fila.h"

#include <gtest/gtest.h>

#include "sales/checkout.h"
#include "store/candado.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

// Tests how a sale row gets its price and discount, first calling filaVenta() by itself and then
// through registrarVenta() with a quote attached. cotizar() writes quote 0007 to the document and
// fills presu to match; it has to run before venderDesde(), which turns a list of lines into a
// form, reads it as an order and records it under the write lock. The sale splits a line into the
// quoted quantity and the rest, and the tests follow both parts into ventas and back into the
// quote's own rows. Refusals and failed saves are checked by comparing the whole document with a
// copy.
class FilaDeVenta : public TiendaVentas {
 protected:
  // Quote 0007: Yerba 3 + 2 at 1300 (the later row's price), 20 % off, valid
  // until the given day.
  void cotizar(const std::string& vence) {
    // The ids and prices depend on how many rows t already has: the first gets id 60 at 1250, the
    // second id 61 at 1300.
    auto& t = m.s.D.rowsMut("presupuestos");
    t.clear();
    for (const char* q : {"3", "2"})
      t.push_back(Row({{"id", std::to_string(60 + t.size())},
                       {"_rev", "4"},
                       {"nro", "0007"},
                       {"producto", "Yerba"},
                       {"cantidad", q},
                       {"precio_unit", t.empty() ? "1250" : "1300"},
                       {"descuento", "20"},
                       {"valido_hasta", vence},
                       {"estado", "Pendiente"}}));
    // Dates as year-month-day text sort in date order, so comparing strings is enough. A quote
    // whose last day is today is still in force.
    presu = PresuVenta{.nro = "0007", .vigente = vence >= kHoy};
    // Done after the last push_back, since a vector that grows may move its rows and leave earlier
    // pointers dangling.
    for (Row& r : t) presu.rows.push_back(&r);
    presu.precio[presuClave("Yerba", "")] = 1300;
    // 3 + 2, both rows together. This sum, not the single rows, decides where the quoted part of a
    // sale ends.
    presu.cant[presuClave("Yerba", "")] = 5;
  }

  // Skips the web layer: no session and no redirect, so the tests read the refusal or the success
  // text straight from the result. extra adds fields such as the discount or the customer.
  CobroHecho venderDesde(const std::string& rol, const std::vector<Linea>& lineas,
                         const CamposV& extra = {}) {
    Campos f;
    f.add("items", itemsJSON(lineas));
    f.add("pagos", R"([{"medio":"Efectivo","monto":0}])");
    f.add("tok", "presu1234");
    for (const auto& [k, v] : extra) f.add(k, v);
    Result<PedidoVenta> p = leerPedidoVenta(f);
    EXPECT_TRUE(p.ok()) << p.error();
    // Held until the function returns, so reading and changing the document in registrarVenta()
    // happen under one lock.
    EscrituraGuard g(m.s.mu);
    return registrarVenta(m.s, *p, &presu, usuario(rol));
  }

  // Its rows point into the document's presupuestos table. Adding or removing rows there after
  // cotizar() would leave them pointing at nothing valid.
  PresuVenta presu;
};

TEST_F(FilaDeVenta, PriceRulesInOrder) {
  cotizar("2025-06-30");
  // Same rows, prices and quantities as presu; with just the validity switched off, any difference
  // in the result comes from that.
  PresuVenta vencido = presu;
  vencido.vigente = false;
  const Row* yerba = &m.s.D.rows("productos")[0];
  const Row* envio = &m.s.D.rows("productos")[3];
  struct Caso {
    const char* nombre;
    ItemVenta it;
    const Row* producto;
    ParteVenta parte = {.q = 1};
    const PresuVenta* presu = nullptr;
    bool libres = false;
    std::string precio = "";  // "" : the validator puts today's
    std::string aviso = "";
  };
  // A signature made for this product at this price. The cases use it whole, cut short to 23
  // characters and replaced by other text, and just the whole one keeps the 1400.
  const std::string hoy1400 = firmaPrecio("Yerba", 1400);
  const std::string noSeMantuvo =
      "No se pudo mantener el precio de antes de \"Yerba\": se cobró el de ahora ($ 1.500).";
  // An empty .precio means the row leaves its price to the validator. Differences under a cent do
  // not count as another price: 1300.004 comes out as the quote's 1300, and 1500.002 against
  // today's 1500 gives no notice. Pairs of cases change one thing at a time, such as free prices
  // on or off, or a quote in force or expired.
  const Caso casos[] = {
      {.nombre = "a typed price where prices are free",
       .it = {.N = "Yerba", .P = 1200, .P0 = 1500},
       .producto = yerba,
       .libres = true,
       .precio = "1200"},
      {.nombre = "a typed price where they are not",
       .it = {.N = "Yerba", .P = 1200, .P0 = 1500},
       .producto = yerba},
      {.nombre = "a service's price is always typed",
       .it = {.N = "Envío", .P = 650, .P0 = 500},
       .producto = envio,
       .precio = "650"},
      {.nombre = "no typed price without a product",
       .it = {.N = "Nada", .P = 1200},
       .producto = nullptr,
       .libres = true},
      {.nombre = "the quoted part of a quote in force",
       .it = {.N = "Yerba", .P = 1500, .P0 = 1500},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &presu,
       .precio = "1300"},
      {.nombre = "a typed price on a quoted part wins",
       .it = {.N = "Yerba", .P = 1200, .P0 = 1300},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &presu,
       .libres = true,
       .precio = "1200"},
      {.nombre = "the quote's own price typed on an expired quote",
       .it = {.N = "Yerba", .P = 1300.004, .P0 = 1300},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &vencido,
       .libres = true,
       .precio = "1300"},
      {.nombre = "an expired quote's part at today's price",
       .it = {.N = "Yerba", .P = 1500, .P0 = 1500},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &vencido},
      {.nombre = "an expired quote's price kept by the cashier",
       .it = {.N = "Yerba", .P = 1300, .P0 = 1300, .E = "a"},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &vencido,
       .precio = "1300"},
      {.nombre = "an expired quote's price shown but not kept",
       .it = {.N = "Yerba", .P = 1300, .P0 = 1300},
       .producto = yerba,
       .parte = {.q = 5, .presupuestada = true},
       .presu = &vencido},
      {.nombre = "the part beyond the quote at today's price",
       .it = {.N = "Yerba", .P = 1500, .P0 = 1500, .E = "a"},
       .producto = yerba,
       .parte = {.q = 2},
       .presu = &presu},
      {.nombre = "an earlier price kept with today's signature",
       .it = {.N = "Yerba", .P = 1400, .P0 = 1400, .F0 = hoy1400, .E = "a"},
       .producto = yerba,
       .precio = "1400"},
      {.nombre = "an earlier price with a wrong signature",
       .it = {.N = "Yerba", .P = 1400, .P0 = 1400, .F0 = hoy1400.substr(0, 23), .E = "a"},
       .producto = yerba,
       .aviso = noSeMantuvo},
      {.nombre = "a wrong signature of today's own price says nothing",
       .it = {.N = "Yerba", .P = 1500, .P0 = 1500.002, .F0 = "x", .E = "a"},
       .producto = yerba},
      {.nombre = "an earlier price of 0 is no price",
       .it = {.N = "Yerba", .P0 = 0, .E = "a"},
       .producto = yerba},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    VentaEnCurso v{
        .presu = c.presu, .descPresu = "20", .descOtras = "10", .preciosLibres = c.libres};
    FilaVenta f = filaVenta(m.s.D, v, c.it, c.producto, c.parte);
    EXPECT_EQ(f.row.get("precio_unit"), c.precio);
    // The mark goes with a price of the row's own and with nothing else. If it were set without
    // one, an empty price would be kept; if it were missing, the price chosen here would be
    // replaced by today's.
    EXPECT_EQ(f.row.get("_keep"), c.precio.empty() ? "" : "1");
    EXPECT_EQ(f.avisos,
              c.aviso.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.aviso});
    EXPECT_EQ(f.row.get("nota"), "Venta rápida");
    EXPECT_EQ(f.row.get("producto"), c.it.N);
    // The discount depends on which part the row is, not on the price rule that applied: the
    // quoted part gets 20 even when the quote has expired and today's price is charged.
    EXPECT_EQ(f.row.get("descuento"), c.parte.presupuestada ? "20" : "10");
  }
  // With nothing set for the sale and no product: 1.25 is written with a decimal comma, a variant
  // of blanks counts as none, and fields without a value are left out instead of stored empty.
  FilaVenta kg = filaVenta(m.s.D, {}, {.N = "Maní", .VL = "  "}, nullptr, {.q = 1.25});
  EXPECT_EQ(kg.row.get("cantidad"), "1,25");
  EXPECT_FALSE(kg.row.has("variante"));
  EXPECT_FALSE(kg.row.has("descuento"));
}

TEST_F(FilaDeVenta, QuotedPartAndThePartBeyondIt) {
  cotizar("2025-06-30");
  // 5 x 1300 less 20 % is 5200 and 2 x 1500 less 10 % is 2700, 7900 in all. The line is posted at
  // 1300 for all 7 units, yet the two beyond the quote pay today's 1500.
  CobroHecho r = venderDesde("cajero", {{.n = "Yerba", .q = 7, .p = 1300}}, {{"descuento", "20"}});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.ok, "Venta registrada por $ 7.900. El presupuesto 0007 quedó Aceptado.");
  const auto& v = ventas();
  ASSERT_EQ(v.size(), 2u);
  // The quote's 20 % on its part; beyond it the cajero's cap of 10.
  EXPECT_EQ(v[0].get("cantidad"), "5");
  EXPECT_EQ(v[0].get("precio_unit"), "1300");
  EXPECT_EQ(v[0].get("descuento"), "20");
  EXPECT_EQ(v[0].get("total"), "5200");
  EXPECT_EQ(v[1].get("cantidad"), "2");
  EXPECT_EQ(v[1].get("precio_unit"), "1500");
  EXPECT_EQ(v[1].get("descuento"), "10");
  EXPECT_EQ(v[1].get("total"), "2700");
  for (const Row& row : v) {
    EXPECT_EQ(row.get("nro"), "000041");
    // The row beyond the quote names it too, so the whole sale can be traced back to 0007.
    EXPECT_EQ(row.get("presupuesto"), "0007");
  }
  for (const Row& q : m.s.D.rows("presupuestos")) {
    EXPECT_EQ(q.get("estado"), "Aceptado");
    EXPECT_EQ(q.get("venta"), "000041");
    // Both quote rows point to the same sale row, although the sale has two. Their revision goes
    // up by one, from 4 to 5.
    EXPECT_EQ(q.get("venta_id"), "101");
    EXPECT_EQ(q.get("aceptado_por"), "cajero");
    EXPECT_EQ(q.get("_rev"), "5");
  }
  EXPECT_TRUE(m.s.D.Cambios.empty()) << "accepting a quote writes no entry";
}

TEST_F(FilaDeVenta, ExpiredQuoteKeepsItsQuantitiesAndDiscountNotItsPrices) {
  cotizar("2025-06-14");
  // The quoted price changed since: asked about, unless the cashier decided.
  CobroHecho r = venderDesde("cajero", {{.n = "Yerba", .q = 6, .p = 1300}});
  EXPECT_EQ(r.err,
            "Desde que se armó el presupuesto 0007, cambió el precio de \"Yerba\" (antes $ 1.300, "
            "ahora $ 1.500). Elegí con qué precio cobrar y volvé a tocar Cobrar.");
  // Now at today's 1500, so there is no doubt left about the price. The 6 units are still split
  // into 5 quoted and 1 beyond, as two rows, although both cost the same.
  r = venderDesde("cajero", {{.n = "Yerba", .q = 6, .p = 1500}}, {{"cliente", "Ana López"}});
  ASSERT_EQ(r.err, "");
  const auto& v = ventas();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].get("precio_unit"), "1500");
  EXPECT_EQ(v[0].get("descuento"), "15") << "the customer's discount on the quoted part";
  EXPECT_EQ(v[1].get("precio_unit"), "1500");
  EXPECT_EQ(v[1].get("descuento"), "15");
}

TEST_F(FilaDeVenta, QuotedLinesAddUpAgainstTheStock) {
  cotizar("2025-06-30");
  m.s.D.Config.bloquear_sin_stock = true;
  // Raises the quoted quantity to 8 so that 12 units split into 8 and 4. Each part fits in the
  // stock of 10 by itself; together they do not, and the message counts the second part against
  // the 2 that the first leaves.
  presu.cant[presuClave("Yerba", "")] = 8;
  const Data antes = m.s.D;
  CobroHecho r = venderDesde("cajero", {{.n = "Yerba", .q = 12, .p = 1300}});
  EXPECT_EQ(r.err,
            "No hay stock suficiente de \"Yerba\": quedan 2 y querés vender 4. Cargá la compra o "
            "hacé un ajuste de stock.");
  EXPECT_TRUE(m.s.D == antes);
}

TEST_F(FilaDeVenta, ALineOfNothingTakesNoNumberAndAcceptsNoQuote) {
  cotizar("2025-06-30");
  const Data antes = m.s.D;
  // 1e-10 is above zero but far too small to be a quantity, so it has to be refused like 0.
  // Otherwise it would use up a sale number and accept the quote for nothing.
  for (double q : {0.0, -2.0, 1e-10}) {
    SCOPED_TRACE(q);
    CobroHecho r = venderDesde("cajero", {{.n = "Yerba", .q = q, .p = 1300}});
    EXPECT_EQ(r.err, "La cantidad tiene que ser mayor a 0.");
    EXPECT_TRUE(m.s.D == antes);
  }
}

TEST_F(FilaDeVenta, FailedSavePutsTheQuoteBack) {
  cotizar("2025-06-30");
  romperGuardado();
  // Taken once saving is already broken, so the comparison covers the sale and nothing else. The
  // quote's state, its link to the sale and its revision must all be as before.
  const Data antes = m.s.D;
  CobroHecho r = venderDesde("cajero", {{.n = "Yerba", .q = 2, .p = 1300}});
  EXPECT_TRUE(r.err.starts_with("No se pudo guardar: ")) << r.err;
  EXPECT_TRUE(m.s.D == antes);
}

}  // namespace
}  // namespace tarvelo::prueba
