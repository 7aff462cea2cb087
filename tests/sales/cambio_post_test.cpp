// Recording an exchange, from the posted form to the answer: every refusal
// with its exact text, where it goes and the document left as it was; what a
// recorded exchange writes (return rows, the new sale, pools, marks, number);
// the money sentence; the token repeated, at once too; a failed save undone.
#include "sales/cambio_post.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "sales/rutas_anular.h"
#include "store/agg.h"
#include "store/candado.h"
#include "tests/sales/cambio_fixture.h"

namespace tarvelo::prueba {
namespace {

class Cambio : public TiendaCambios {};

// The quantity goes in as a JSON string, as the form sends it; a bare number is refused as
// unreadable. Values are pasted in unescaped, so an id or quantity holding a quote mark or a
// backslash would make broken JSON.
std::string devs1(const std::string& id, const std::string& q) {
  return R"([{"id":")" + id + R"(","q":")" + q + R"("}])";
}
std::string items1(const std::string& n, const std::string& q = "1") {
  return R"([{"n":")" + n + R"(","q":")" + q + R"("}])";
}

// The Location without its message.
std::string destino(const Respuesta& w) {
  // Each cut shortens loc, so later searches see only what is left. The ? and & forms are both
  // needed: a message can be the first parameter or follow another, and
  // "/ventas/cambiar?id=50&err=..." must keep its id and come out as "/ventas/cambiar?id=50".
  std::string loc = w.get("Location");
  for (const char* k : {"?err=", "&err=", "?ok=", "&ok=", "?warn=", "&warn="})
    if (auto p = loc.find(k); p != std::string::npos) loc.resize(p);
  return loc;
}

// The sale rows an exchange wrote (those with cambio_de).
std::vector<Row> nuevas(const std::vector<Row>& ventas) {
  // Returns copies in the order of the table, so tests can index the new rows as they were written
  // and hold them whatever happens to the document later.
  std::vector<Row> out;
  for (const Row& r : ventas)
    if (!r.get("cambio_de").empty()) out.push_back(r);
  return out;
}

TEST_F(Cambio, RefusalsSayWhyAndLeaveTheDocumentAsItWas) {
  struct Caso {
    const char* nombre;
    std::string rol = "cajero";
    std::string id = "50";
    std::string devs = devs1("50", "1");
    std::string items = items1("Yerba");
    CamposV form = {};
    std::function<void(Data&)> preparar = nullptr;
    // Refusals that can be mended in the form go back to the exchange page of the posted id. Those
    // where this person cannot exchange that sale at all go to the list, so such cases set lista,
    // and cases with another id spell out their own page.
    std::string ruta = "/ventas/cambiar?id=50";
    std::string err;
    bool prefijo = false;  // err is the start of the text
  };
  const std::string lista = "/t/ventas";
  const std::string ilegible = "No se pudo leer el cambio: recargá la página y volvé a intentar.";
  const Caso casos[] = {
      {.nombre = "a role that may not sell",
       .rol = "deposito",
       .ruta = lista,
       .err = "No tenés permiso para hacer cambios."},
      {.nombre = "devs not JSON", .devs = "[{", .err = ilegible},
      {.nombre = "items not a list", .items = R"({"n":"Yerba"})", .err = ilegible},
      {.nombre = "a quantity as a number", .devs = R"([{"id":"50","q":1}])", .err = ilegible},
      {.nombre = "an element that is not an object", .items = R"(["Yerba"])", .err = ilegible},
      {.nombre = "an unknown sale line",
       .id = "999",
       .ruta = lista,
       .err = "Esa venta ya no existe: puede que otra persona la haya borrado."},
      {.nombre = "a voided sale",
       .id = "62",
       .devs = devs1("62", "1"),
       .ruta = lista,
       .err = "Esa venta está anulada: no se puede cambiar."},
      {.nombre = "a sale older than the window",
       .rol = "vendedor",
       .id = "61",
       .devs = devs1("61", "1"),
       .ruta = lista,
       .err = "Solo podés hacer cambios de ventas de los últimos 30 días. Para una venta "
              "anterior, pedíselo a un administrador o gerente."},
      {.nombre = "a window of its own",
       .rol = "vendedor",
       .id = "60",
       .devs = devs1("60", "1"),
       .preparar = [](Data& d) { d.Config.cambio_dias = 7; },
       .ruta = lista,
       .err = "Solo podés hacer cambios de ventas de los últimos 7 días. Para una venta "
              "anterior, pedíselo a un administrador o gerente."},
      {.nombre = "no payment methods",
       .preparar = [](Data& d) { d.Config.medios.clear(); },
       .err = "No hay medios de pago cargados: revisalos en Configuración."},
      {.nombre = "a line of another sale",
       .devs = devs1("60", "1"),
       .err = "Uno de los productos que trae ya no está en esa venta. Volvé a elegir."},
      {.nombre = "a line voided since",
       .devs = devs1("51", "1"),
       .preparar = [](Data& d) { d.rowsMut("ventas")[1].set("anulada", kHoy); },
       .err = "Uno de los productos que trae ya no está en esa venta. Volvé a elegir."},
      {.nombre = "letters",
       .devs = devs1("50", "dos"),
       .err = "La cantidad de \"Yerba\" que trae no es un número."},
      {.nombre = "a negative quantity, with the variant named",
       .devs = devs1("51", "-1"),
       .err = "La cantidad de \"Remera · M\" que trae no es un número."},
      {.nombre = "half a unit",
       .devs = devs1("50", "1,5"),
       .err = "\"Yerba\" se vende por unidad: lo que trae tiene que ser un número entero "
              "(escribiste 1,5)."},
      {.nombre = "more than is left",
       .devs = devs1("50", "3"),
       .err = "De \"Yerba\" puede traer hasta 2 (ya se devolvieron 1 de 3)."},
      {.nombre = "kilos just beyond what is left",
       .devs = devs1("52", "0,5006"),
       .err = "De \"Maní\" puede traer hasta 0,5 kg (ya se devolvieron 0 kg de 0,5 kg)."},
      {.nombre = "nothing brought back",
       .devs = R"([{"id":"50","q":"0"},{"id":"51","q":" "}])",
       .err = "Elegí qué trae el cliente: poné la cantidad en lo que devuelve."},
      {.nombre = "an unknown product",
       .items = items1(" Zapato "),
       .err = "El producto \"Zapato\" no existe. Elegilo de la lista."},
      {.nombre = "a product with variants named without one",
       .items = items1("Remera"),
       .err = "\"Remera\" tiene variantes: elegí cuál (por ejemplo, L, M)."},
      {.nombre = "nothing taken",
       .items = items1("Yerba", "0"),
       .err = "La cantidad de \"Yerba\" que se lleva tiene que ser un número mayor a 0."},
      {.nombre = "no lines taken",
       .items = R"([{"n":" ","q":""}])",
       .err = "Elegí qué se lleva el cliente. Si no se lleva nada, usá Devolver en esa venta."},
      {.nombre = "beyond stock with the block on",
       .items = items1("Yerba", "40"),
       .preparar = [](Data& d) { d.Config.bloquear_sin_stock = true; },
       .err = "No hay stock suficiente de \"Yerba\"",
       .prefijo = true},
      {.nombre = "a difference without a method",
       .items = items1("Café", "20"),
       .form = {{"medio", "Cheque"}},
       .err = "Elegí cómo se paga la diferencia."},
      {.nombre = "the current account without a customer",
       .rol = "admin",
       .id = "60",
       .devs = devs1("60", "1"),
       .items = items1("Yerba", "2"),
       .form = {{"medio", "cuenta corriente"}},
       .ruta = "/ventas/cambiar?id=60",
       .err = "La venta no tiene cliente: la diferencia no puede ir a cuenta corriente. Elegí "
              "otro medio."},
      {.nombre = "a refund in cash of another day's sale",
       .id = "60",
       .devs = devs1("60", "1"),
       .items = items1("Café"),
       .form = {{"medio", "Efectivo"}},
       .ruta = "/ventas/cambiar?id=60",
       .err = "Este cambio le devuelve $ 1.400,01 de una venta de otro día: eso lo hace un "
              "administrador o gerente."},
      {.nombre = "the same with a customer",
       .id = "63",
       .devs = devs1("63", "1"),
       .items = items1("Café"),
       .form = {{"medio", "Efectivo"}},
       .ruta = "/ventas/cambiar?id=63",
       .err = "Este cambio le devuelve $ 1.400,01 de una venta de otro día: eso lo hace un "
              "administrador o gerente. También podés dejarle la diferencia a favor en su "
              "cuenta corriente."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.preparar) c.preparar(m.s.D);
    // Copied after preparar has run, so the change a case makes itself is not mistaken for one
    // left by the refused post.
    const Data antes = m.s.D;
    auto w = postCambio(c.rol, c.id, c.devs, c.items, c.form);
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(destino(*w), c.ruta);
    // The stock refusal goes on with figures that depend on the fixture's stock, so that case
    // compares the beginning only; the others must match to the last character.
    if (c.prefijo)
      EXPECT_TRUE(err(*w).starts_with(c.err)) << err(*w);
    else
      EXPECT_EQ(err(*w), c.err);
    EXPECT_TRUE(m.s.D == antes) << "the document changed";
    // preparar may have emptied the payment methods or switched the stock block on; without a
    // fresh shop the next case could be refused for the wrong reason.
    reiniciar();
  }
}

TEST_F(Cambio, AnotherSizeKeepsThePricePaidAndTheRestGoesAtTodaysPrice) {
  // Two Remera · M come back, paid 1000 less 10 %, so 1800. Three L are taken: two at that same
  // price (1800) and one at today's 3000. The difference is 4800 - 1800 = 3000. The method is
  // posted in lower case and must be stored as "Tarjeta".
  auto w = postCambio("cajero", "50", devs1("51", "2"), items1("Remera · L", "3"),
                      {{"medio", "tarjeta"}, {"tok", "pool12345"}});
  ASSERT_EQ(err(*w), "");
  auto hechas = nuevas(ventas());
  // Stops the test here if the count is wrong, since hechas[0] and hechas[1] are read below.
  ASSERT_EQ(hechas.size(), 2u);
  EXPECT_EQ(destino(*w), "/venta?c=" + hechas[0].get("id"));
  // The answer may go on with a notice starting with " Ojo", which is not under test here. When
  // there is none, find() gives npos and substr() keeps the whole text.
  EXPECT_EQ(ok(*w).substr(0, ok(*w).find(" Ojo")),
            "Cambio registrado (venta 000041). Te paga la diferencia: $ 3.000 en tarjeta.");
  struct Esperada {
    std::string cantidad, precio, descuento, total;
  };
  const Esperada esperadas[] = {{"2", "1000", "10", "1800"}, {"1", "3000", "", "3000"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Row& r = hechas[i];
    EXPECT_EQ(r.get("producto"), "Remera");
    EXPECT_EQ(r.get("variante"), "L");
    EXPECT_EQ(r.get("cantidad"), esperadas[i].cantidad);
    EXPECT_EQ(r.get("precio_unit"), esperadas[i].precio);
    EXPECT_EQ(r.get("descuento"), esperadas[i].descuento);
    EXPECT_EQ(r.get("total"), esperadas[i].total);
    EXPECT_EQ(r.get("nro"), "000041");
    EXPECT_EQ(r.get("grupo"), "000041");
    // cambio_de holds the number of the original sale, while cambio_id holds the id posted, 50,
    // even though the line brought back is 51.
    EXPECT_EQ(r.get("cambio_de"), "000010");
    EXPECT_EQ(r.get("cambio_id"), "50");
    EXPECT_EQ(r.get("nota"), "Cambio");
    EXPECT_EQ(r.get("medio"), "Tarjeta");
    EXPECT_EQ(r.get("cliente"), "Bar Central");
    EXPECT_EQ(r.get("fecha"), kHoy);
    EXPECT_EQ(r.get("_tok"), "pool12345");
    EXPECT_EQ(r.get("usuario"), "cajero");
    // The shop is not a registered VAT payer here, so the field has to be absent, not merely
    // empty; the opposite case has its own test below.
    EXPECT_FALSE(r.has("_iva"));
  }
  ASSERT_EQ(devoluciones().size(), 2u);
  const Row& d = devoluciones().back();
  EXPECT_EQ(d.get("venta_id"), "51");
  EXPECT_EQ(d.get("producto"), "Remera");
  // The return keeps the size that came back, M, while the new sale rows carry the size taken, L.
  // If the two were mixed up, the stock of both sizes would be off.
  EXPECT_EQ(d.get("variante"), "M");
  EXPECT_EQ(d.get("cantidad"), "2");
  // What was really paid for the two units, 2 x 1000 less 10 %, not their price today.
  EXPECT_EQ(d.get("monto"), "1800");
  EXPECT_EQ(d.get("medio"), "Tarjeta");
  EXPECT_EQ(d.get("cambio"), "000041");
  EXPECT_EQ(d.get("motivo"), "Cambio en la venta 000041");
  EXPECT_EQ(d.get("cliente"), "Bar Central");
  EXPECT_EQ(d.get("costo_unit"), "1000");
  EXPECT_EQ(d.get("fecha"), kHoy);
  // Goods sold by the piece carry no unit; a kilo line writes "kg", as the Maní test shows.
  EXPECT_FALSE(d.has("unidad"));
  // The exchange used up 000041, so the counter stands at the next number. One number is taken for
  // the whole exchange, however many rows it writes.
  EXPECT_EQ(m.s.D.Config.comp_sig, 42);
}

// The price paid is a pool of as many units as were brought back: once the
// first line takes them all, the next line of the same product pays today's
// price without the old discount.
TEST_F(Cambio, ThePricePaidRunsOutAfterTheUnitsBroughtBack) {
  auto w = postCambio("cajero", "50", devs1("51", "2"),
                      R"([{"n":"Remera · L","q":"2"},{"n":"Remera · M","q":"1"}])",
                      {{"medio", "tarjeta"}});
  ASSERT_EQ(err(*w), "");
  auto hechas = nuevas(ventas());
  ASSERT_EQ(hechas.size(), 2u);
  EXPECT_EQ(hechas[0].get("variante"), "L");
  EXPECT_EQ(hechas[0].get("cantidad"), "2");
  EXPECT_EQ(hechas[0].get("precio_unit"), "1000");
  EXPECT_EQ(hechas[0].get("descuento"), "10");
  EXPECT_EQ(hechas[0].get("total"), "1800");
  // M is the very size that came back, but that gives it no claim on the old price: the pool
  // belongs to the product, and the posted order decides who draws from it first.
  EXPECT_EQ(hechas[1].get("variante"), "M");
  EXPECT_EQ(hechas[1].get("cantidad"), "1");
  EXPECT_EQ(hechas[1].get("precio_unit"), "3000");
  EXPECT_EQ(hechas[1].get("descuento"), "");
  EXPECT_EQ(hechas[1].get("total"), "3000");
}

TEST_F(Cambio, ThreeTakenOfTwoBroughtGiveTwoLinesAndOtherProductsTodaysPrice) {
  // Brought back: 2 Yerba at 1500; taken: 3 Yerba and a Café.
  m.s.D.rowsMut("ventas")[0].set("descuento", "10");
  // The names are posted as "yerba" and " Yerba" on purpose: both have to find the same product
  // and draw on one pool despite the letter case and the space.
  auto w = postCambio("cajero", "50", devs1("50", "2"),
                      R"([{"n":"yerba","q":"3"},{"n":" Yerba","q":"1"},{"n":"Café","q":"1"}])",
                      {{"medio", "Efectivo"}});
  ASSERT_EQ(err(*w), "");
  auto hechas = nuevas(ventas());
  // Three posted lines give four rows, because the first is split into 2 from the pool and 1
  // beyond it.
  ASSERT_EQ(hechas.size(), 4u);
  // 2 at the price paid with its 10 % off, then today's price with the
  // sale's own discount; the second Yerba line finds the pool used up.
  EXPECT_EQ(hechas[0].get("cantidad"), "2");
  EXPECT_EQ(hechas[0].get("precio_unit"), "1500");
  EXPECT_EQ(hechas[0].get("descuento"), "10");
  EXPECT_EQ(hechas[1].get("cantidad"), "1");
  EXPECT_EQ(hechas[1].get("descuento"), "10");
  EXPECT_EQ(hechas[2].get("producto"), "Yerba");
  EXPECT_EQ(hechas[2].get("cantidad"), "1");
  EXPECT_EQ(hechas[3].get("producto"), "Café");
  EXPECT_EQ(hechas[3].get("precio_unit"), "99.99");
  // 99.99 less 10 % is 89.991, rounded to cents in the row; the total in the message is built from
  // this rounded figure.
  EXPECT_EQ(hechas[3].get("total"), "89.99");
  // Brought back 2700; taken 2700 + 1350 + 1350 + 89.99.
  EXPECT_EQ(ok(*w),
            "Cambio registrado (venta 000041). Te paga la diferencia: $ 2.789,99 en efectivo.");
}

TEST_F(Cambio, ValuesThatCancelOutUseTheSalesMethodOrTheFirstOffered) {
  struct Caso {
    const char* nombre;
    std::string medioVenta, esperado;
  };
  const Caso casos[] = {{"the sale's method", "tarjeta", "Tarjeta"},
                        {"a split sale", "Dividido", "Efectivo"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m.s.D.rowsMut("ventas")[0].set("medio", c.medioVenta);
    // "nada" is not an offered method either. It is let through because no money moves; with a
    // difference to pay, an unknown method is refused, as the "Cheque" case shows.
    auto w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba"), {{"medio", "nada"}});
    ASSERT_EQ(err(*w), "");
    EXPECT_EQ(ok(*w), "Cambio registrado (venta 000041). Mismo valor: no se mueve plata.");
    EXPECT_EQ(nuevas(ventas()).at(0).get("medio"), c.esperado);
    // The return and the new sale must name the same method, or the totals by method would not
    // cancel out.
    EXPECT_EQ(devoluciones().back().get("medio"), c.esperado);
    reiniciar();
  }
}

TEST_F(Cambio, WindowEdgesAndWhoHasNone) {
  struct Caso {
    const char* nombre;
    std::string rol, id;
    int64_t dias;
    bool pasa;
  };
  const Caso casos[] = {
      {"exactly 30 days old, window unset", "vendedor", "60", 0, true},
      {"31 days old", "vendedor", "61", 0, false},
      {"31 days old, window of 31", "cajero", "61", 31, true},
      {"a negative window means 30", "cajero", "61", -5, false},
      {"an administrator has no window", "admin", "61", 0, true},
      {"nor a manager", "gerente", "61", 1, true},
      {"a huge window", "cajero", "61", INT64_MAX, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m.s.D.Config.cambio_dias = c.dias;
    auto w = postCambio(c.rol, c.id, devs1(c.id, "1"), items1("Yerba"));
    EXPECT_EQ(ok(*w).starts_with("Cambio registrado"), c.pasa) << err(*w);
    reiniciar();
  }
}

TEST_F(Cambio, AKiloLineWithinTheToleranceIsRecordedAsWhatIsLeft) {
  // 0,5004 kg is a hair over the 0,5 kg left, within what rounding on a scale may add. It is cut
  // down to what is left instead of being refused.
  auto w = postCambio("cajero", "50", devs1("52", "0,5004"), items1("Maní", "0,5"));
  ASSERT_EQ(err(*w), "");
  const Row& d = devoluciones().back();
  EXPECT_EQ(d.get("cantidad"), "0.5");
  EXPECT_EQ(d.get("unidad"), "kg");
  // The amount follows the corrected 0.5 kg. At the same rate, the 0,5004 kg posted would have
  // given back 3002.40, more than was paid.
  EXPECT_EQ(d.get("monto"), "3000");
  EXPECT_EQ(nuevas(ventas()).at(0).get("cantidad"), "0.5");
  EXPECT_EQ(nuevas(ventas()).at(0).get("unidad"), "kg");
}

TEST_F(Cambio, ALinePostedTwiceCountsOnceAndTheReasonIsKept) {
  // The first entry wins and the second is dropped. Adding them would give 3, over the 2 that are
  // left, and taking the later one would give 2; the row must say 1.
  auto w = postCambio("cajero", "50", R"([{"id":"50","q":"1"},{"id":"50","q":"2"}])",
                      items1("Yerba"), {{"motivo", "  le quedó chico "}});
  ASSERT_EQ(err(*w), "");
  ASSERT_EQ(devoluciones().size(), 2u);
  EXPECT_EQ(devoluciones().back().get("cantidad"), "1");
  // The reason is trimmed and then added after a colon to the fixed text. The return and the new
  // sale start with different texts, but both carry it.
  EXPECT_EQ(devoluciones().back().get("motivo"), "Cambio en la venta 000041: le quedó chico");
  EXPECT_EQ(nuevas(ventas()).at(0).get("nota"), "Cambio: le quedó chico");
}

TEST_F(Cambio, ARefundOfAnotherDaysSaleGoesToTheCustomersAccount) {
  // The same exchange in cash is refused to a cashier in the table of refusals. As a balance in
  // the customer's account no money leaves the till, so it passes. The capitals check that the
  // method is matched whatever its case.
  auto w =
      postCambio("cajero", "63", devs1("63", "1"), items1("Café"), {{"medio", "CUENTA CORRIENTE"}});
  ASSERT_EQ(err(*w), "");
  EXPECT_EQ(ok(*w),
            "Cambio registrado (venta 000041). La diferencia, $ 1.400,01, queda a favor de Bar "
            "Central en su cuenta.");
  EXPECT_EQ(nuevas(ventas()).at(0).get("medio"), "Cuenta corriente");
}

TEST_F(Cambio, WhatOneExchangeTakesOfAProductIsAddedUpForTheStockBlock) {
  m.s.D.Config.bloquear_sin_stock = true;
  // One unit comes back (a pool of one), so the stock after it is s and the
  // lines are 1 at the price paid and s at today's: each fits alone, together not.
  double s = stockDe("Yerba") + 1;
  // Asks for s + 1 with s in stock. Checking the two rows one at a time, 1 and then s, would let
  // both through and leave the stock at -1.
  auto w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba", fqty(s + 1)),
                      {{"medio", "Efectivo"}});
  EXPECT_TRUE(err(*w).starts_with("No hay stock suficiente de \"Yerba\"")) << err(*w);
  // Exactly what there is: 1 from the pool and s - 1 at today's price. No reset is needed in
  // between, because the refused post wrote nothing.
  w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba", fqty(s)),
                 {{"medio", "Efectivo"}});
  EXPECT_EQ(err(*w), "");
}

TEST_F(Cambio, AVariantBroughtBackCountsAsItsStockForTheBlock) {
  m.s.D.Config.bloquear_sin_stock = true;
  {
    // The inner block ends the read lock before the post. A post that needs the write lock on the
    // same mutex would otherwise wait for a lock held by this very thread.
    LecturaGuard g(m.s.mu);
    (void)aggVigente(m.s);  // kept from before the exchange, as a busy shop has it
  }
  // Remera · M: 3 at the start, 2 sold in line 51; one comes back.
  auto w = postCambio("cajero", "50", devs1("51", "1"), items1("Remera · M", "3"),
                      {{"medio", "Efectivo"}});
  EXPECT_TRUE(err(*w).starts_with("No hay stock suficiente de \"Remera · M\"")) << err(*w);
  // Two units would be refused if the check went by the kept totals alone; passing shows that the
  // returned unit is counted, and under its variant.
  w = postCambio("cajero", "50", devs1("51", "1"), items1("Remera · M", "2"),
                 {{"medio", "Efectivo"}});
  EXPECT_EQ(err(*w), "");
  // One row at the price paid for the unit that came back and one at today's price for the other.
  EXPECT_EQ(nuevas(ventas()).size(), 2u);
}

TEST_F(Cambio, ALineIsFoundByTheFirstRowWithItsId) {
  // A hand-edited file with a voided copy of line 60 at the end.
  m.s.D.rowsMut("ventas").push_back(conCampos(m.s.D.rows("ventas")[3], {{"anulada", kHoy}}));
  // If the lookup took the last row with the id, it would meet the voided copy and answer that the
  // sale is voided.
  auto w = postCambio("admin", "60", devs1("60", "1"), items1("Yerba"));
  EXPECT_EQ(err(*w), "");
  EXPECT_TRUE(ok(*w).starts_with("Cambio registrado")) << ok(*w);
}

TEST_F(Cambio, ARegisteredVATPayersLinesCarryTheRate) {
  m.s.D.Config.empresa.IVA = "Responsable inscripto";
  auto w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba"));
  ASSERT_EQ(err(*w), "");
  // Same exchange as elsewhere, but with the shop's VAT status changed; the rate is written on the
  // new sale row itself.
  EXPECT_EQ(nuevas(ventas()).at(0).get("_iva"), "10.5");
}

TEST_F(Cambio, TheSamePageTwiceWritesOnce) {
  auto w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba"), {{"tok", "otravez123"}});
  ASSERT_EQ(err(*w), "");
  const Data antes = m.s.D;
  w = postCambio("cajero", "50", devs1("50", "1"), items1("Yerba"), {{"tok", "otravez123"}});
  EXPECT_EQ(destino(*w), "/t/ventas");
  EXPECT_EQ(param(*w, "warn"), "Ese cambio ya estaba registrado (venta 000041).");
  EXPECT_TRUE(m.s.D == antes);
}

TEST_F(Cambio, TwoPostsWithOneTokenAtOnceRecordOneExchange) {
  for (int vuelta = 0; vuelta < 4; ++vuelta) {
    // A new token for every round, so that a warning can come from the other post of the same
    // round and not from an earlier one.
    std::string t = "juntos" + std::to_string(vuelta) + "abc";
    auto uno = std::async(std::launch::async, [&] {
      return postCambio("cajero", "50", devs1("51", "1"), items1("Remera · M"), {{"tok", t}});
    });
    auto dos = std::async(std::launch::async, [&] {
      return postCambio("cajero", "50", devs1("51", "1"), items1("Remera · M"), {{"tok", t}});
    });
    auto a = uno.get(), b = dos.get();
    int hechos = 0, avisos = 0;
    // Which of the two threads wins is left open; the counts just require one success and one
    // warning between them.
    for (const auto* w : {a.get(), b.get()}) {
      hechos += ok(*w).starts_with("Cambio registrado");
      avisos += param(*w, "warn").starts_with("Ese cambio ya estaba registrado");
    }
    EXPECT_EQ(hechos, vuelta < 2 ? 1 : 0) << "two units of line 51 to bring back";
    EXPECT_EQ(avisos, vuelta < 2 ? 1 : 0);
  }
  EXPECT_EQ(nuevas(ventas()).size(), 2u);
  // The return the shop starts with plus one for each of the two rounds that succeeded.
  EXPECT_EQ(devoluciones().size(), 3u);
}

TEST_F(Cambio, AVoidRacingAnExchangeLeavesNoLiveReturnOnAVoidedLine) {
  // Adds the void route to the test's router, so that both requests run against the same store.
  registrarRutasAnular(*m.a, *m.r);
  for (int vuelta = 0; vuelta < 6; ++vuelta) {
    SCOPED_TRACE(vuelta);
    // The reset comes first in the round because either outcome spoils the sale for the next: it
    // ends up voided or already exchanged.
    reiniciar();
    auto cambio = std::async(std::launch::async, [&] {
      return postCambio("admin", "50", devs1("51", "1"), items1("Remera · L"));
    });
    auto anula = std::async(std::launch::async, [&] {
      return m.post(tok.at("admin"), "/ventas/anular",
                    {{"id", "50"}, {"motivo", "se arrepintió"}, {"volver", "/t/ventas"}});
    });
    auto c = cambio.get(), a = anula.get();
    const bool cambiado = ok(*c).starts_with("Cambio registrado");
    const bool anulada = ok(*a).starts_with("Venta anulada");
    // Fails if both succeed and also if both are refused. Whichever comes second must see what the
    // first wrote: a sale with a live exchange cannot be voided, and a voided one cannot be
    // exchanged.
    EXPECT_NE(cambiado, anulada) << "one of them, never both: " << err(*c) << " / " << err(*a);
    if (cambiado)
      EXPECT_EQ(
          err(*a),
          "Esta venta tiene un cambio (venta 000041). Para anularla, anulá primero el cambio.");
    else
      EXPECT_EQ(err(*c), "Esa venta está anulada: no se puede cambiar.");
    // Built after both requests have ended, from the final rows. A return whose line is not in the
    // map would read as false, that is, as not voided.
    std::map<std::string, bool> lineaAnulada;
    for (const Row& v : ventas()) lineaAnulada[v.get("id")] = !v.get("anulada").empty();
    for (const Row& d : devoluciones())
      EXPECT_FALSE(d.get("anulada").empty() && lineaAnulada[d.get("venta_id")])
          << "a live return on voided line " << d.get("venta_id");
  }
}

TEST_F(Cambio, AFailedSaveIsUndoneAndARetryRecordsOnce) {
  const Data antes = m.s.D;
  romperGuardado();
  CamposV form = {{"tok", "falla1234"}, {"medio", "Efectivo"}};
  auto w = postCambio("cajero", "50", devs1("50", "1"), items1("Café", "3"), form);
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  EXPECT_EQ(destino(*w), "/ventas/cambiar?id=50");
  // Comparing the whole document also catches a number used up or a token left behind, which no
  // row count would show.
  EXPECT_TRUE(m.s.D == antes) << "rows, counter or ids left in memory";
  arreglarGuardado();
  // The same form and the same token. Had the failed attempt left its token, this would answer
  // that the exchange was already registered; had it kept its number, this one would be 000042.
  w = postCambio("cajero", "50", devs1("50", "1"), items1("Café", "3"), form);
  // 1500 brought back less 3 x 99,99 = 299,97 leaves 1.200,03. A cashier may hand over this cash,
  // unlike the refunds of another day's sale above.
  EXPECT_EQ(ok(*w),
            "Cambio registrado (venta 000041). Le devolvés la diferencia: $ 1.200,03 en efectivo "
            "(sale de la caja de hoy).");
  EXPECT_EQ(nuevas(ventas()).size(), 1u);
  EXPECT_EQ(devoluciones().size(), 2u);
}

TEST(CambioPlataTxt, EveryOutcome) {
  struct Caso {
    std::string medio;
    double dif;
    std::string txt;
  };
  // A positive difference is what the customer owes and a negative one what the shop owes; the
  // text gives the amount without its sign. At 0 the method is not mentioned. The current account
  // is recognised whatever its letter case, and cents appear when there are any: 1.500 but 99,50.
  const Caso casos[] = {
      {"Efectivo", 0, "Mismo valor: no se mueve plata."},
      {"Tarjeta", 1500, "Te paga la diferencia: $ 1.500 en tarjeta."},
      {"cuenta Corriente", 1500, "La diferencia, $ 1.500, se suma a la cuenta de Ana."},
      {"Efectivo", -99.5,
       "Le devolvés la diferencia: $ 99,50 en efectivo (sale de la caja de hoy)."},
      {"Cuenta corriente", -10, "La diferencia, $ 10, queda a favor de Ana en su cuenta."},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(cambioPlataTxt(c.medio, "Cuenta corriente", "Ana", c.dif), c.txt) << c.medio;
}

}  // namespace
}  // namespace tarvelo::prueba
