// Returns, from the posted form to the answer: every refusal with its text and
// the document left as it was; the row written, key by key, with the message
// of where the money goes; a split refund's shares; a failed save undone; two
// returns of the last unit at once.
#include "sales/devolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "sales/derechos_venta.h"
#include "sales/rutas_devolver.h"
#include "store/agg.h"
#include "tests/sales/tienda_ventas.h"

namespace tarvelo::prueba {
namespace {

// kAhora is the exact moment expected in cargado_en, so both constants must move together with the
// clock the handlers read.
constexpr const char* kAyer = "2025-06-14";
constexpr const char* kAhora = "2025-06-15 12:00:00";

// A sale line as the checkout stores it; fields left empty are not written.
struct LineaV {
  // The defaults are a cash sale of today: 2 Yerba at 1500, 3000 in all. The cases name only what
  // differs, with designated initializers, which must follow the order of declaration; moving a
  // field here breaks the cases that use it.
  std::string id, grupo;
  std::string producto = "Yerba", variante, unidad;
  std::string cantidad = "2", precio = "1500", descuento, total = "3000", costo = "1000";
  std::string medio = "Efectivo", split, cliente;
  std::string fecha = kHoy, anulada;
};

Row filaVenta(const LineaV& l) {
  Row r{{"id", l.id},
        {"_rev", "1"},
        {"fecha", l.fecha},
        {"producto", l.producto},
        {"cantidad", l.cantidad},
        {"precio_unit", l.precio},
        {"total", l.total},
        {"costo_unit", l.costo},
        {"medio", l.medio},
        {"usuario", "cajero"},
        {"cargado_en", l.fecha + " 10:00:00"}};
  // One text serves as both grupo and nro. A line without it has neither key, which is how the
  // cases make a line that stands alone.
  if (!l.grupo.empty()) r.set("grupo", l.grupo), r.set("nro", l.grupo);
  // Pointers, so the strings are not copied into the list. These six keys are left out when empty,
  // while the fields above are written even then; note that split is stored under _split.
  const std::initializer_list<std::pair<const char*, const std::string*>> opcionales = {
      {"variante", &l.variante}, {"unidad", &l.unidad},   {"descuento", &l.descuento},
      {"_split", &l.split},      {"cliente", &l.cliente}, {"anulada", &l.anulada}};
  for (auto [k, v] : opcionales)
    if (!v->empty()) r.set(k, *v);
  return r;
}

// A live return of a line, as an earlier return or an exchange left it.
Row filaDevuelta(std::string id, std::string ventaId, std::string cantidad, std::string cambio = "",
                 std::string anulada = "") {
  // monto is 1500 whatever the quantity, since what is left to return is counted in quantities and
  // not in money.
  Row r{{"id", std::move(id)}, {"_rev", "1"},
        {"fecha", kHoy},       {"venta_id", std::move(ventaId)},
        {"producto", "Yerba"}, {"cantidad", std::move(cantidad)},
        {"monto", "1500"},     {"medio", "Efectivo"}};
  if (!cambio.empty()) r.set("cambio", cambio);
  if (!anulada.empty()) r.set("anulada", anulada);
  return r;
}

class Devolver : public TiendaVentas {
 protected:
  void SetUp() override {
    TiendaVentas::SetUp();
    registrarRutasDevolver(*m.a, *m.r);
  }
  // Writes straight into the store in memory and saves nothing, so a data file on disk can only
  // come from a handler.
  void cargar(std::initializer_list<LineaV> ls) {
    for (const LineaV& l : ls) m.s.D.rowsMut("ventas").push_back(filaVenta(l));
  }
  std::unique_ptr<Respuesta> devolver(const std::string& rol, const std::string& id,
                                      const std::string& cantidad, const std::string& motivo = "") {
    // The quantity is posted as typed, comma or point included, because reading it is part of what
    // is tested. at() throws for a role without a token, where [] would post with an empty one.
    return m.post(tok.at(rol), "/ventas/devolver",
                  {{"id", id}, {"cantidad", cantidad}, {"motivo", motivo}});
  }
  const std::vector<Row>& devs() const { return m.s.D.rows("devoluciones"); }
};

std::string ruta(const Respuesta& w) {
  std::string loc = w.get("Location");
  // Keeps the path and drops the query. Without a question mark find gives npos, and substr then
  // returns the whole text.
  return loc.substr(0, loc.find('?'));
}

const std::string kSoloHoy =
    "Solo podés devolver productos de ventas de hoy. Para una venta de otro día, pedíselo a un "
    "administrador o gerente.";
const std::string kMayorA0 = "La cantidad a devolver tiene que ser un número mayor a 0.";

TEST_F(Devolver, RefusalsAddNothing) {
  struct Caso {
    const char* nombre;
    std::string rol = "cajero";
    std::string id = "201";
    std::string cantidad = "1";
    std::function<void(Data&)> preparar = nullptr;
    std::string err;
  };
  auto conDevuelta = [](Row dev) {
    // dev is captured by value because the argument of the outer lambda is gone by the time a case
    // runs the inner one.
    return [dev](Data& d) { d.rowsMut("devoluciones").push_back(dev); };
  };
  const Caso casos[] = {
      {.nombre = "a role that may not sell",
       .rol = "consulta",
       .err = "No tenés permiso para registrar devoluciones."},
      {.nombre = "a stock keeper",
       .rol = "deposito",
       .err = "No tenés permiso para registrar devoluciones."},
      {.nombre = "an id no line has", .id = "999", .err = "Esa venta no existe."},
      {.nombre = "an id with blanks is not trimmed", .id = " 201", .err = "Esa venta no existe."},
      {.nombre = "an empty id", .id = "", .err = "Esa venta no existe."},
      {.nombre = "a voided line, even for an administrator",
       .rol = "admin",
       .id = "203",
       .err = "No se puede devolver algo de una venta anulada."},
      {.nombre = "yesterday's cash sale for a vendedor",
       .rol = "vendedor",
       .id = "204",
       .err = kSoloHoy},
      {.nombre = "yesterday's split sale with cash for a cajero", .id = "205", .err = kSoloHoy},
      {.nombre = "yesterday's sale on account for a vendedor",
       .rol = "vendedor",
       .id = "207",
       .err = kSoloHoy},
      {.nombre = "a quantity of 0", .cantidad = "0", .err = kMayorA0},
      {.nombre = "a negative quantity", .cantidad = "-1", .err = kMayorA0},
      {.nombre = "letters", .cantidad = "dos", .err = kMayorA0},
      {.nombre = "nothing typed", .cantidad = "", .err = kMayorA0},
      {.nombre = "half a unit",
       .cantidad = "1,5",
       .err = "\"Yerba\" se vende por unidad: lo que se devuelve tiene que ser un número entero "
              "(escribiste 1,5)."},
      {.nombre = "more than is left after a return",
       .cantidad = "2",
       .preparar = conDevuelta(filaDevuelta("300", "201", "1")),
       .err = "No podés devolver más de 1: ya se devolvieron 1 de 2."},
      {.nombre = "an exchange's return counts in what is left",
       .cantidad = "2",
       .preparar = conDevuelta(filaDevuelta("300", "201", "1", "000050")),
       .err = "No podés devolver más de 1: ya se devolvieron 1 de 2."},
      {.nombre = "a kilo line, quantities in kilos",
       .id = "206",
       .cantidad = "1.300",
       .preparar = conDevuelta(filaDevuelta("300", "206", "0.25")),
       .err = "No podés devolver más de 1,25 kg: ya se devolvieron 0,25 kg de 1,5 kg."},
      {.nombre = "all of it returned already",
       .cantidad = "1",
       .preparar = conDevuelta(filaDevuelta("300", "201", "2")),
       .err = "No podés devolver más de 0: ya se devolvieron 2 de 2."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Both tables are rebuilt for each case, or a return prepared by one would use up units of the
    // next.
    m.s.D.rowsMut("ventas").clear();
    m.s.D.rowsMut("devoluciones").clear();
    // 205 was paid partly in cash and 207 wholly on account, both yesterday. Their cases expect
    // the same refusal as the cash sale 204, so for these roles the day decides and not where the
    // money would go.
    cargar({{.id = "201", .grupo = "000041"},
            {.id = "203", .grupo = "000042", .anulada = kHoy},
            {.id = "204", .grupo = "000043", .fecha = kAyer},
            {.id = "205",
             .grupo = "000044",
             .total = "3000",
             .medio = "Dividido",
             .split =
                 R"([{"medio":"Efectivo","monto":1000},{"medio":"Cuenta corriente","monto":2000}])",
             .cliente = "Ana López",
             .fecha = kAyer},
            {.id = "206",
             .grupo = "000045",
             .producto = "Maní",
             .unidad = "kg",
             .cantidad = "1.5",
             .precio = "6000",
             .total = "9000"},
            {.id = "207",
             .grupo = "000046",
             .medio = "Cuenta corriente",
             .cliente = "Ana López",
             .fecha = kAyer}});
    // Most cases leave this empty, and calling an empty std::function throws.
    if (c.preparar) c.preparar(m.s.D);
    // Copied after preparar, so that the prepared return belongs to the state that must not
    // change.
    const Data antes = m.s.D;
    auto w = devolver(c.rol, c.id, c.cantidad);
    // A refusal is a redirect to the sales list too, so the status alone tells nothing; the error
    // text must be there and the success text must not.
    EXPECT_EQ(w->status(), 303);
    EXPECT_EQ(ruta(*w), "/t/ventas");
    EXPECT_EQ(err(*w), c.err);
    EXPECT_EQ(ok(*w), "");
    EXPECT_TRUE(m.s.D == antes) << "the refusal changed the document";
  }
  // Once is enough, after the loop: the file would remain if one of the cases had saved.
  EXPECT_FALSE(std::filesystem::exists(m.dir / "datos.json")) << "a refusal saved";
}

TEST_F(Devolver, TheRowWrittenKeyByKey) {
  // The refund follows what was paid and not the list price: 3 at 1000 less 10 % is 2700, so one
  // unit gives back 2700 / 3 = 900. The blanks around the variant, and around the reason posted
  // below, must be gone from the return.
  cargar({{.id = "201",
           .grupo = "000041",
           .producto = "Remera",
           .variante = " M ",
           .cantidad = "3",
           .precio = "1000",
           .descuento = "10",
           .total = "2700",
           .costo = "2000",
           .cliente = "Bar Central"}});
  auto w = devolver("cajero", "201", "1", "  no le quedó  ");
  EXPECT_EQ(err(*w), "");
  EXPECT_EQ(ok(*w),
            "Devolución registrada: 1 de \"Remera · M\" por $ 900. Le devolvés $ 900 en efectivo: "
            "sale de la caja de hoy.");
  ASSERT_EQ(devs().size(), 1u);
  // Rows are compared whole, so a key too many fails as well as one missing. unidad is expected
  // even though it is empty, while _split must not appear for a single method. The unit cost is
  // copied from the sale line, as are its product and customer.
  EXPECT_EQ(devs()[0], (Row{{"id", "101"},
                            {"_rev", "1"},
                            {"fecha", kHoy},
                            {"venta_id", "201"},
                            {"producto", "Remera"},
                            {"variante", "M"},
                            {"cantidad", "1"},
                            {"unidad", ""},
                            {"monto", "900"},
                            {"medio", "Efectivo"},
                            {"motivo", "no le quedó"},
                            {"cliente", "Bar Central"},
                            {"costo_unit", "2000"},
                            {"usuario", "cajero"},
                            {"cargado_en", kAhora}}));
  // The return lives only in its own row. The sale keeps its quantity, its total and even the
  // blanks in the variant, and what is left is worked out from both tables.
  EXPECT_EQ(m.s.D.rows("ventas")[0], filaVenta({.id = "201",
                                                .grupo = "000041",
                                                .producto = "Remera",
                                                .variante = " M ",
                                                .cantidad = "3",
                                                .precio = "1000",
                                                .descuento = "10",
                                                .total = "2700",
                                                .costo = "2000",
                                                .cliente = "Bar Central"}))
      << "the sale line changed";
  // Saved: the file reopened holds the return.
  auto abierto = openStoreAt(m.dir.string());
  ASSERT_TRUE(abierto.ok()) << abierto.error();
  EXPECT_EQ((*abierto)->D.rows("devoluciones"), devs());
}

TEST_F(Devolver, WhatIsReturnedAndWhereTheMoneyGoes) {
  // Above, the sale lines and the request; below, the message and the fields expected in the new
  // row. split and unidad default to empty, so a case states them only when the row must have
  // them.
  struct Caso {
    const char* nombre;
    std::vector<LineaV> lineas;
    std::string rol = "cajero", id = "201", cantidad;
    std::string ok;
    std::string cantidadFila, monto, medio, split = "", unidad = "";
  };
  // Each line of a divided sale carries the payment of the whole sale, not its own part: 700 + 300
  // = 1000 pays lines of 600 and 400. One unit of the first line is 300, three tenths of the sale,
  // so 210 goes back in cash and 90 comes off the account.
  const std::string ccSplit =
      R"([{"medio":"Efectivo","monto":700},{"medio":"Cuenta corriente","monto":300}])";
  // Shares are rounded to cents and must still add up to the refund. Three equal legs of a refund
  // of 100 give 33.33 each, 99.99 in all, and the first takes the missing cent, 33.34. With legs
  // of 999.99 and 0.01, a tenth of the second rounds to 0 and is dropped; the one left is then
  // stored as a plain method with 100 and no split. Typing 2,0004 when 2 kg are left is not
  // refused but recorded as 2.
  const Caso casos[] = {
      {.nombre = "the worked example: half the first line of a sale paid 700 cash and 300 on "
                 "account",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .cantidad = "2",
                   .precio = "300",
                   .total = "600",
                   .medio = "Dividido",
                   .split = ccSplit,
                   .cliente = "Ana López"},
                  {.id = "202",
                   .grupo = "000041",
                   .producto = "Café",
                   .cantidad = "1",
                   .precio = "400",
                   .total = "400",
                   .medio = "Dividido",
                   .split = ccSplit,
                   .cliente = "Ana López"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 300. Le devolvés $ 210 en efectivo: sale "
             "de la caja de hoy. $ 90 se descuentan de la cuenta de Ana López.",
       .cantidadFila = "1",
       .monto = "300",
       .medio = "Dividido",
       .split = R"([{"medio":"Efectivo","monto":210},{"medio":"Cuenta corriente","monto":90}])"},
      {.nombre = "a 10 % discount on 1000",
       .lineas =
           {{.id = "201", .cantidad = "1", .precio = "1000", .descuento = "10", .total = "900"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 900. Le devolvés $ 900 en efectivo: sale "
             "de la caja de hoy.",
       .cantidadFila = "1",
       .monto = "900",
       .medio = "Efectivo"},
      {.nombre = "a kilo line reads 1.250 as a kilo and a quarter",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .producto = "Maní",
                   .unidad = "kg",
                   .cantidad = "2",
                   .precio = "6000",
                   .total = "12000"}},
       .cantidad = "1.250",
       .ok = "Devolución registrada: 1,25 kg de \"Maní\" por $ 7.500. Le devolvés $ 7.500 en "
             "efectivo: sale de la caja de hoy.",
       .cantidadFila = "1.25",
       .monto = "7500",
       .medio = "Efectivo",
       .unidad = "kg"},
      {.nombre = "a scale's hair above what is left is cut to what is left",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .producto = "Maní",
                   .unidad = "kg",
                   .cantidad = "2",
                   .precio = "6000",
                   .total = "12000"}},
       .cantidad = "2,0004",
       .ok = "Devolución registrada: 2 kg de \"Maní\" por $ 12.000. Le devolvés $ 12.000 en "
             "efectivo: sale de la caja de hoy.",
       .cantidadFila = "2",
       .monto = "12000",
       .medio = "Efectivo",
       .unidad = "kg"},
      {.nombre = "wholly on the current account",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .medio = "Cuenta corriente",
                   .cliente = "Bar Central"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 1.500. No le das plata: se descontó de "
             "la cuenta de Bar Central.",
       .cantidadFila = "1",
       .monto = "1500",
       .medio = "Cuenta corriente"},
      {.nombre = "shares that do not add up in cents: the highest takes the difference",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .cantidad = "3",
                   .precio = "100",
                   .total = "300",
                   .medio = "Dividido",
                   .split = R"([{"medio":"Efectivo","monto":100},{"medio":"Tarjeta","monto":100},)"
                            R"({"medio":"Cuenta corriente","monto":100}])",
                   .cliente = "Ana López"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 100. Le devolvés $ 33,34 en efectivo y $ "
             "33,33 en tarjeta: sale de la caja de hoy. $ 33,33 se descuentan de la cuenta de Ana "
             "López.",
       .cantidadFila = "1",
       .monto = "100",
       .medio = "Dividido",
       .split = R"([{"medio":"Efectivo","monto":33.34},{"medio":"Tarjeta","monto":33.33},)"
                R"({"medio":"Cuenta corriente","monto":33.33}])"},
      {.nombre = "a share that rounds to 0 is left out; one leg left is the method",
       .lineas =
           {{.id = "201",
             .grupo = "000041",
             .cantidad = "10",
             .precio = "100",
             .total = "1000",
             .medio = "Dividido",
             .split = R"([{"medio":"Efectivo","monto":999.99},{"medio":"Tarjeta","monto":0.01}])"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 100. Le devolvés $ 100 en efectivo: sale "
             "de la caja de hoy.",
       .cantidadFila = "1",
       .monto = "100",
       .medio = "Efectivo"},
      {.nombre = "a split line without grupo is a sale of its own, not every ungrouped sale",
       .lineas = {{.id = "201",
                   .cantidad = "1",
                   .precio = "1000",
                   .total = "1000",
                   .medio = "Dividido",
                   .split =
                       R"([{"medio":"Efectivo","monto":500},{"medio":"Tarjeta","monto":500}])"},
                  {.id = "202", .cantidad = "1", .precio = "1000", .total = "1000"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 1.000. Le devolvés $ 500 en efectivo y $ "
             "500 en tarjeta: sale de la caja de hoy.",
       .cantidadFila = "1",
       .monto = "1000",
       .medio = "Dividido",
       .split = R"([{"medio":"Efectivo","monto":500},{"medio":"Tarjeta","monto":500}])"},
      {.nombre = "a split line without legs names no method",
       .lineas = {{.id = "201", .grupo = "000041", .medio = "Dividido"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 1.500. ",
       .cantidadFila = "1",
       .monto = "1500",
       .medio = ""},
      {.nombre = "a gerente returns yesterday's cash sale",
       .lineas = {{.id = "201", .grupo = "000041", .fecha = kAyer}},
       .rol = "gerente",
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 1.500. Le devolvés $ 1.500 en efectivo: "
             "sale de la caja de hoy.",
       .cantidadFila = "1",
       .monto = "1500",
       .medio = "Efectivo"},
      {.nombre = "a gerente returns last week's sale on account",
       .lineas = {{.id = "201",
                   .grupo = "000041",
                   .medio = "cuenta corriente",
                   .cliente = "Bar Central",
                   .fecha = "2025-06-08"}},
       .rol = "gerente",
       .cantidad = "2",
       .ok = "Devolución registrada: 2 de \"Yerba\" por $ 3.000. No le das plata: se descontó de "
             "la cuenta de Bar Central.",
       .cantidadFila = "2",
       .monto = "3000",
       .medio = "cuenta corriente"},
      {.nombre = "a voided earlier return gives its quantity back",
       .lineas = {{.id = "201", .grupo = "000041", .cantidad = "1", .total = "1500"}},
       .cantidad = "1",
       .ok = "Devolución registrada: 1 de \"Yerba\" por $ 1.500. Le devolvés $ 1.500 en efectivo: "
             "sale de la caja de hoy.",
       .cantidadFila = "1",
       .monto = "1500",
       .medio = "Efectivo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m.s.D.rowsMut("ventas").clear();
    m.s.D.rowsMut("devoluciones") = {filaDevuelta("90", "201", "1", "", kHoy)};
    for (const LineaV& l : c.lineas) m.s.D.rowsMut("ventas").push_back(filaVenta(l));
    auto w = devolver(c.rol, c.id, c.cantidad);
    EXPECT_EQ(err(*w), "");
    EXPECT_EQ(ok(*w), c.ok);
    // The voided row put in above and the new one. The test stops here if there is no new row, as
    // back() would then read the voided one.
    ASSERT_EQ(devs().size(), 2u);
    const Row& d = devs().back();
    EXPECT_EQ(d.get("cantidad"), c.cantidadFila);
    EXPECT_EQ(d.get("monto"), c.monto);
    EXPECT_EQ(d.get("medio"), c.medio);
    EXPECT_EQ(d.get("_split"), c.split);
    // get gives an empty text for a missing key as well, so only has shows that a return with a
    // single method carries no _split key at all.
    EXPECT_EQ(d.has("_split"), !c.split.empty());
    // Empty for goods sold by the unit and kg for a kilo line, the quantity above being in that
    // same unit.
    EXPECT_EQ(d.get("unidad"), c.unidad);
  }
}

TEST_F(Devolver, BalancesAndCashMoveByTheRefund) {
  // The same sale as the worked example above, now followed into the totals: 1000 in two lines,
  // 700 in cash and 300 on account.
  const std::string split =
      R"([{"medio":"Efectivo","monto":700},{"medio":"Cuenta corriente","monto":300}])";
  cargar({{.id = "201",
           .grupo = "000041",
           .cantidad = "2",
           .precio = "300",
           .total = "600",
           .medio = "Dividido",
           .split = split,
           .cliente = "Ana López"},
          {.id = "202",
           .grupo = "000041",
           .producto = "Café",
           .cantidad = "1",
           .precio = "400",
           .total = "400",
           .medio = "Dividido",
           .split = split,
           .cliente = "Ana López"}});
  // Held across the post, so it relies on a return leaving the products table in place.
  const Row& yerba = m.s.D.rows("productos")[0];
  Agg antes = agg(m.s.D);
  // 300 and not 600: both lines carry the same payment, and it must count once for the sale.
  EXPECT_DOUBLE_EQ(antes.CliDeuda.de("Ana López"), 300);
  // Kept as a number to compare against, so the test does not depend on how much stock the fixture
  // starts with.
  const double stockAntes = stock(antes, yerba);
  auto w = devolver("cajero", "201", "1");
  ASSERT_EQ(err(*w), "");
  // Worked out again from the store, since the figures in antes were taken before the return.
  Agg despues = agg(m.s.D);
  // What is still owed, 300 - 90. The 210 expected in cash further down is the same figure by
  // chance: it is 300 - 90 of the refund, not of the debt.
  EXPECT_DOUBLE_EQ(despues.CliDeuda.de("Ana López"), 210);
  EXPECT_DOUBLE_EQ(stock(despues, yerba), stockAntes + 1);
  // The new return is stored under Dividido, yet its amounts have to appear under the methods of
  // its legs.
  auto porMedio = devPorMedio(devVivas(m.s.D));
  EXPECT_DOUBLE_EQ(porMedio["Efectivo"], 210);
  EXPECT_DOUBLE_EQ(porMedio["Cuenta corriente"], 90);
}

// The sentence is made from the return row and the account method's name alone, so the rows are
// written by hand and nothing is posted.
TEST_F(Devolver, WhereTheMoneyGoesInWords) {
  struct Caso {
    const char* nombre;
    Row dev;
    std::string txt;
  };
  // The legs decide and not monto: in the case with an unnamed leg the row says 30, but only the
  // 20 of the named one are mentioned. An account share of 0.004 is under half a cent and gets no
  // sentence. With no method at all the text is empty rather than half a phrase.
  const Caso casos[] = {
      {.nombre = "one cash method, lower-cased",
       .dev = Row{{"medio", "Mercado Pago"}, {"monto", "1500.5"}},
       .txt = "Le devolvés $ 1.500,50 en mercado pago: sale de la caja de hoy."},
      {.nombre = "the account name in another case",
       .dev = Row{{"medio", "CUENTA CORRIENTE"}, {"monto", "10"}, {"cliente", "Ana"}},
       .txt = "No le das plata: se descontó de la cuenta de Ana."},
      {.nombre = "legs without a method are skipped",
       .dev = Row{{"medio", "Dividido"},
                  {"monto", "30"},
                  {"cliente", "Ana"},
                  {"_split", R"([{"medio":"","monto":10},{"medio":"Tarjeta","monto":20}])"}},
       .txt = "Le devolvés $ 20 en tarjeta: sale de la caja de hoy."},
      {.nombre = "an account share of less than half a cent says nothing",
       .dev =
           Row{{"medio", "Dividido"},
               {"_split",
                R"([{"medio":"Efectivo","monto":5},{"medio":"Cuenta corriente","monto":0.004}])"}},
       .txt = "Le devolvés $ 5 en efectivo: sale de la caja de hoy."},
      {.nombre = "no method", .dev = Row{{"medio", ""}, {"monto", "5"}}, .txt = ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The second argument is matched without regard to case, as the row with CUENTA CORRIENTE
    // shows.
    EXPECT_EQ(devolucionTxt(c.dev, "Cuenta corriente"), c.txt);
  }
}

TEST_F(Devolver, FailedSaveIsUndoneAndTheRetryRecordsOnce) {
  cargar({{.id = "201", .grupo = "000041"}});
  romperGuardado();
  // Taken after saving is made to fail, so that only the effect of the post is compared.
  const Data antes = m.s.D;
  // Returns both units on purpose. If the row stayed in memory after the failed save, nothing
  // would be left and the retry below would be refused.
  auto w = devolver("cajero", "201", "2");
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  EXPECT_EQ(ruta(*w), "/t/ventas");
  // The failure must take out whatever the handler had already added, not only report the error.
  EXPECT_TRUE(m.s.D == antes) << "the return stayed in memory";

  arreglarGuardado();
  w = devolver("cajero", "201", "2");
  EXPECT_EQ(ok(*w),
            "Devolución registrada: 2 de \"Yerba\" por $ 3.000. Le devolvés $ 3.000 en efectivo: "
            "sale de la caja de hoy.");
  // One more unit is refused with 2 of 2 returned, which shows that the retry counted once and the
  // failed attempt not at all.
  w = devolver("cajero", "201", "1");
  EXPECT_EQ(err(*w), "No podés devolver más de 0: ya se devolvieron 2 de 2.");
  EXPECT_EQ(devs().size(), 1u);
}

TEST_F(Devolver, TwoReturnsOfTheLastUnitAtOnce) {
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    // A new line for each round, 201 to 205, since the round before has used up the only unit of
    // its own. The race is run several times because a single round could happen to run one post
    // after the other.
    const std::string id = std::to_string(201 + vuelta);
    // No post is running at this point: both futures of the round before have been waited for, so
    // the table can be changed without the lock.
    cargar(
        {{.id = id, .grupo = "00004" + std::to_string(vuelta), .cantidad = "1", .total = "1500"}});
    // Both posts see one unit left unless the check and the new row fall under the same lock; with
    // the check outside it, both could be recorded.
    auto uno = std::async(std::launch::async, [&] { return devolver("cajero", id, "1"); });
    auto dos = std::async(std::launch::async, [&] { return devolver("cajero", id, "1"); });
    auto a = uno.get(), b = dos.get();
    int registradas = 0, refusadas = 0;
    // Either post may win, so the outcomes are counted instead of tied to one of them. Each
    // comparison adds 0 or 1.
    for (const auto* w : {a.get(), b.get()}) {
      registradas += ok(*w).starts_with("Devolución registrada");
      // The loser has to see the winner's row: 1 of 1 returned and 0 left. Another error would not
      // be counted and would fail the test.
      refusadas += err(*w) == "No podés devolver más de 0: ya se devolvieron 1 de 1.";
    }
    EXPECT_EQ(registradas, 1);
    EXPECT_EQ(refusadas, 1);
  }
  // One row for each of the five rounds, checked in the store as well as in the answers.
  EXPECT_EQ(devs().size(), 5u);
}

// Who may return goods of a line: admins and managers any day; sellers and
// cashiers only today's, however the sale was paid.
TEST_F(Devolver, WhoMayReturnWhichLine) {
  // The card leg has amount 0, so the account is the only one that was really paid, and its name
  // is in lower case.
  const std::string soloCuenta =
      R"([{"medio":"cuenta corriente","monto":3000},{"medio":"Tarjeta","monto":0}])";
  struct Caso {
    const char* nombre;
    LineaV linea;
    std::vector<std::string> pueden;
  };
  // Both the roles tried and the order of the answers. The lists expected must keep this order,
  // because the vectors are compared element by element. Roles that may not sell are covered by
  // the refusals above.
  const std::vector<std::string> todos = {"admin", "gerente", "vendedor", "cajero"};
  const std::vector<std::string> jefes = {"admin", "gerente"};
  const Caso casos[] = {
      {.nombre = "today's cash line", .linea = {.id = "1"}, .pueden = todos},
      {.nombre = "today's line on account",
       .linea = {.id = "1", .medio = "Cuenta corriente"},
       .pueden = todos},
      {.nombre = "yesterday's cash line", .linea = {.id = "1", .fecha = kAyer}, .pueden = jefes},
      {.nombre = "yesterday's line on account",
       .linea = {.id = "1", .medio = "Cuenta corriente", .fecha = kAyer},
       .pueden = jefes},
      {.nombre = "yesterday's split line whose only paid leg is on account",
       .linea = {.id = "1", .medio = "Dividido", .split = soloCuenta, .fecha = kAyer},
       .pueden = jefes},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::vector<std::string> pueden;
    // Asks the rule directly with a role and a row, without a post, so neither a session nor
    // earlier returns play a part.
    for (const std::string& rol : todos)
      if (puedeDevolver(rol, filaVenta(c.linea))) pueden.push_back(rol);
    EXPECT_EQ(pueden, c.pueden);
  }
}

}  // namespace
}  // namespace tarvelo::prueba
