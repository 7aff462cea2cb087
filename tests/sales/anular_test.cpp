// Voids: a sale whole with its returns, an exchange's sale with what was
// brought back, the refusals that change nothing, purchase and payment lines
// with their messages, the rights, the failed save and two voids at once.
#include "sales/anular.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <set>
#include <thread>

#include "sales/derechos_venta.h"
#include "store/agg.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "tienda_anular.h"

namespace tarvelo::prueba {
namespace {

bool anulada(const Row& r) { return !r.get("anulada").empty(); }

TEST(VolverLocal, OnlyPathsOfThisSite) {
  // std::string and not const char*, so the case with a zero byte keeps all its 11 bytes. An empty
  // sale means the address is refused.
  struct Caso {
    std::string volver, sale;
  };
  // Browsers take a leading "//" as another host and read a backslash as a slash, so both forms
  // are refused. A line break would end the Location header early. The C1 controls are two bytes
  // in UTF-8, so they have to be told from U+00A0 and "ñ", which also start with a byte above 0x7f
  // and must pass.
  const Caso casos[] = {
      {"/t/compras", "/t/compras"},
      {"/t/ventas?q=yerba&desde=2025-06-01", "/t/ventas?q=yerba&desde=2025-06-01"},
      {"/t/clientes?q=Peñalosa+José", "/t/clientes?q=Peñalosa+José"},
      {"", ""},
      {"//otro.com/t/ventas", ""},
      {"https://otro.com/", ""},
      {"t/ventas", ""},
      {"/t/ventas\\..\\x", ""},
      {"/\\otro.com", ""},
      {"/t/ventas\r\nSet-Cookie: x=1", ""},
      {"/t/ventas\n", ""},
      {std::string("/t/ventas\0x", 11), ""},
      {"/t/ventas\x7f", ""},
      {"/t/ventas\xc2\x85", ""},  // U+0085, the next line of C1
      {"/t/ventas\xc2\x9f", ""},
      {"/t/\xc2\xa0", "/t/\xc2\xa0"},  // U+00A0 is no control
  };
  for (const Caso& c : casos) EXPECT_EQ(volverLocal(c.volver), c.sale) << c.volver;
}

TEST(Anular, ABadReturnAddressGoesBackToTheTable) {
  for (const std::string volver :
       {"//otro.com/x", "http://otro.com/", "/t\\ventas", "/t/ventas\nx", "/t/x\xc2\x85"}) {
    // A new shop for each address, since a sale can be voided once.
    TiendaAnular t;
    t.venta("1", "000001", "100");
    auto w = t.anular("vendedor", "", "1", "error", volver);
    EXPECT_EQ(w->status(), 303);
    // The void itself still goes through: a refused address changes just the page the user lands
    // on.
    EXPECT_EQ(w->get("Location").substr(0, 13), "/t/ventas?ok=") << volver;
  }
  TiendaAnular t;
  t.compra("5");
  auto w = t.anular("deposito", "compras", "5", "error", "/t/compras?q=José");
  // Compared up to "Jo", because the accented letter after it may be escaped in the header. The
  // query that came with the address must survive next to the message.
  EXPECT_EQ(w->get("Location").substr(0, 15), "/t/compras?q=Jo") << w->get("Location");
  EXPECT_NE(ok(*w), "");
}

TEST(Anular, ASaleIsVoidedWholeFromAnyOfItsLines) {
  TiendaAnular t;
  t.venta("1", "000010", "100");
  // A line of another sale stands between those of 000010, so the lines of a sale are found by
  // their grupo and not by being neighbours.
  t.venta("4", "000011", "70");
  t.venta("2", "000010", "250.5", {{"producto", "Mate"}});
  t.venta("3", "000010", "49.5", {{"producto", "Bombilla"}});
  t.guardar();
  // Asked from the middle line, with spaces around the reason: all three lines must be voided, and
  // the reason is stored trimmed.
  auto w = t.anular("vendedor", "", "2", "  el cliente se arrepintió ");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(ok(*w), "Venta anulada (3 productos). El stock se devolvió.");
  for (const char* id : {"1", "2", "3"}) {
    const Row& r = t.fila("ventas", id);
    EXPECT_EQ(r.get("anulada"), kHoy) << id;
    EXPECT_EQ(r.get("motivo_anula"), "el cliente se arrepintió") << id;
    EXPECT_EQ(r.get("anulada_por"), "vero") << id;
    EXPECT_EQ(r.get("_rev"), "1") << id;
  }
  EXPECT_FALSE(anulada(t.fila("ventas", "4")));
  // One entry in the change log for the whole sale, not one for each line.
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  const Cambio& c = t.s.D.Cambios[0];
  EXPECT_EQ(c.Usuario, "vero");
  EXPECT_EQ(c.Campo, "Anulación");
  EXPECT_EQ(c.Despues, "anulado: el cliente se arrepintió");
  EXPECT_NE(c.Registro.find("000010 · Yerba, Mate, Bombilla"), std::string::npos) << c.Registro;
  // The entry closes with the sale's total, 100 + 250.5 + 49.5 = 400.
  EXPECT_TRUE(c.Registro.ends_with(money(400))) << c.Registro;
  // Written to the file.
  auto abierto = openStoreAt(t.dir.string());
  ASSERT_TRUE(abierto.ok()) << abierto.error();
  // Rows keep the order in which they were added: index 3 is id "3", and index 1 is id "4" of the
  // other sale.
  EXPECT_EQ((*abierto)->D.rows("ventas")[3].get("anulada"), kHoy);
  EXPECT_EQ((*abierto)->D.rows("ventas")[1].get("anulada"), "");
}

TEST(Anular, TheSharedFiguresSeeTheStockBack) {
  TiendaAnular t;
  t.agregar("productos", Row({{"id", "3"}, {"nombre", "Mate"}, {"stock_inicial", "10"}}));
  t.venta("1", "000010", "100", {{"producto", "Mate"}, {"cantidad", "4"}});
  t.compra("2", {{"producto", "Mate"}, {"cantidad", "5"}});
  // The guard ends with each call, so it is no longer held when the next void changes the store.
  auto stockMate = [&t] {
    LecturaGuard g(t.s.mu);
    return stock(*aggVigente(t.s), t.fila("productos", "3"));
  };
  // 10 at the start, less 4 sold, plus 5 bought.
  EXPECT_EQ(stockMate(), 11);  // kept for this revision
  t.anular("admin", "", "1");
  // The 4 sold come back, 11 + 4 = 15, and voiding the purchase then takes its 5 away. Figures
  // kept from the first reading would still say 11.
  EXPECT_EQ(stockMate(), 15);
  t.anular("admin", "compras", "2");
  EXPECT_EQ(stockMate(), 10);
}

TEST(Anular, ALineWithoutGrupoIsASaleOfItsOwn) {
  TiendaAnular t;
  // A split payment line recorded without its grupo: only that line goes.
  t.venta("1", "000020", "100", {{"grupo", ""}, {"medio", "Dividido"}});
  t.venta("2", "000020", "200", {{"grupo", ""}});
  // Both rows share the number 000020, but with an empty grupo a common number does not join them
  // into one sale.
  auto w = t.anular("admin", "", "1");
  EXPECT_EQ(ok(*w), "Venta anulada (1 producto). El stock se devolvió.");
  EXPECT_TRUE(anulada(t.fila("ventas", "1")));
  EXPECT_FALSE(anulada(t.fila("ventas", "2")));
}

TEST(Anular, ALineVoidedBeforeIsNeitherChangedNorCounted) {
  TiendaAnular t;
  t.venta("1", "000030", "100");
  // A copy of the whole row, so the comparison below also catches a changed date, reason, user or
  // revision.
  const Row antes =
      t.venta("2", "000030", "300",
              {{"anulada", "2025-06-01"}, {"motivo_anula", "vieja"}, {"anulada_por", "ana"}});
  t.venta("3", "000030", "50");
  auto w = t.anular("admin", "", "3", "todo");
  EXPECT_EQ(ok(*w), "Venta anulada (2 productos). El stock se devolvió.");
  EXPECT_EQ(t.fila("ventas", "2"), antes);
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  // The total leaves out the old line as well: 100 + 50 = 150, without its 300.
  EXPECT_TRUE(t.s.D.Cambios[0].Registro.ends_with(money(150))) << t.s.D.Cambios[0].Registro;
}

TEST(Anular, TheSalesReturnsGoWithIt) {
  TiendaAnular t;
  t.venta("1", "000040", "100");
  t.venta("2", "000040", "200");
  t.venta("3", "000041", "300");
  t.devolucion("10", "1");
  const Row vieja = t.devolucion("11", "2", {{"anulada", "2025-06-10"}, {"motivo_anula", "x"}});
  t.devolucion("12", "3");
  auto w = t.anular("gerente", "", "1", "mal cobrada");
  EXPECT_EQ(ok(*w),
            "Venta anulada (2 productos). Como ya tenía devoluciones, volvió al stock y a la caja "
            "solo lo que no se había devuelto.");
  const Row& d = t.fila("devoluciones", "10");
  EXPECT_EQ(d.get("anulada"), kHoy);
  // The reason tells where the void came from, which sets this return apart from one voided by
  // itself.
  EXPECT_EQ(d.get("motivo_anula"), "Se anuló la venta: mal cobrada");
  EXPECT_EQ(d.get("anulada_por"), "gero");
  EXPECT_EQ(d.get("_rev"), "1");
  EXPECT_EQ(t.fila("devoluciones", "11"), vieja);
  EXPECT_FALSE(anulada(t.fila("devoluciones", "12")));
  // The return goes under the sale's entry and adds none of its own to the log.
  EXPECT_EQ(t.s.D.Cambios.size(), 1u);
}

TEST(Anular, ASaleWithALiveExchangeWaitsForTheExchange) {
  TiendaAnular t;
  t.venta("1", "000050", "100");
  t.venta("2", "000050", "200");
  // An earlier exchange, voided, does not hold it; the live one does.
  t.devolucion("10", "2", {{"cambio", "000060"}, {"anulada", "2025-06-12"}});
  t.devolucion("11", "1");
  // The return's cambio holds the number of the new sale, 000061. That is the link followed later,
  // when the exchange's sale is voided.
  t.devolucion("12", "2", {{"cambio", "000061"}});
  t.devolucion("13", "1", {{"cambio", "000062"}});
  // The exchange's new sale, and what the customer brought in it.
  t.venta("20", "000061", "500", {{"cambio_de", "000050"}, {"cambio_id", "2"}});
  t.guardar();
  const Data antes = t.s.D;
  auto w = t.anular("admin", "", "1");
  EXPECT_EQ(err(*w),
            "Esta venta tiene un cambio (venta 000061). Para anularla, anulá primero el cambio.");
  EXPECT_EQ(w->get("Location").substr(0, 10), "/t/ventas?");
  // All the tables are compared, so a refusal may not even raise a revision.
  EXPECT_TRUE(t.s.D.Tables == antes.Tables);
  EXPECT_TRUE(t.s.D.Cambios.empty());

  // Voiding the exchange's sale takes back what was brought in it.
  w = t.anular("admin", "", "20", "se equivocó de talle");
  EXPECT_EQ(
      ok(*w),
      "Cambio anulado: lo que se llevó el cliente volvió al stock, lo que había traído salió "
      "de nuevo y la diferencia dejó de contar en la caja. Todo quedó como antes del cambio.");
  EXPECT_TRUE(anulada(t.fila("ventas", "20")));
  // The reason now speaks of the exchange, not of the sale, though the void was asked for like
  // that of any sale.
  const Row& traida = t.fila("devoluciones", "12");
  EXPECT_EQ(traida.get("motivo_anula"), "Se anuló el cambio: se equivocó de talle");
  EXPECT_EQ(traida.get("anulada_por"), "ana");
  EXPECT_FALSE(anulada(t.fila("devoluciones", "13")));  // another exchange's
  EXPECT_FALSE(anulada(t.fila("devoluciones", "11")));
}

TEST(Anular, RefusalsChangeNothing) {
  TiendaAnular t;
  t.venta("1", "000001", "100");
  t.venta("2", "000002", "100", {{"anulada", "2025-06-14"}});
  t.venta("3", "000003", "100", {{"usuario", "caro"}});
  t.venta("4", "000004", "100", {{"fecha", kAyerA}});
  // Neither the date of the purchase nor the day it was entered is today; either one would have
  // let this role void it.
  t.compra("5", {{"fecha", "2025-06-01"}, {"cargado_en", "2025-06-14 18:00:00"}});
  t.guardar();
  // Taken once for all the cases: they share the shop, so a change let through by one would also
  // show in those after it.
  const Data antes = t.s.D;
  struct Caso {
    const char *rol, *tabla, *id, *motivo, *lugar, *error;
  };
  // Each row gives the page returned to and the message. An empty table means sales. The id is
  // matched exactly, so " 1" finds nothing, while the reason is trimmed and two spaces count as
  // none. For the roles without the right, the refusal is about the right, not about the row.
  const Caso casos[] = {
      {"admin", "gastos", "1", "x", "/?", "Sección inválida."},
      {"admin", "productos", "1", "x", "/?", "Sección inválida."},
      {"consulta", "", "1", "x", "/t/ventas?", "No tenés permiso para anular esto."},
      {"deposito", "", "1", "x", "/t/ventas?", "No tenés permiso para anular esto."},
      {"cajero", "pagos", "1", "x", "/t/pagos?", "No tenés permiso para anular esto."},
      {"admin", "", "1", "  ", "/t/ventas?", "Escribí el motivo de la anulación."},
      {"admin", "", "99", "x", "/t/ventas?",
       "Eso ya no existe: puede que otra persona lo haya borrado."},
      {"admin", "", " 1", "x", "/t/ventas?",
       "Eso ya no existe: puede que otra persona lo haya borrado."},
      {"admin", "", "2", "x", "/t/ventas?", "Ya estaba anulado."},
      {"vendedor", "", "3", "x", "/t/ventas?",
       "Solo podés anular lo que cargaste vos. Lo que cargó otra persona, pedíselo a un "
       "administrador o gerente."},
      {"vendedor", "", "4", "x", "/t/ventas?",
       "Solo podés anular ventas de hoy. Lo de otro día, pedíselo a un administrador."},
      {"gerente", "", "4", "x", "/t/ventas?",
       "Solo podés anular ventas de hoy. Lo de otro día, pedíselo a un administrador."},
      {"deposito", "compras", "5", "x", "/t/compras?",
       "Solo podés anular compras de hoy. Lo de otro día, pedíselo a un administrador o "
       "gerente."},
  };
  for (const Caso& c : casos) {
    auto w = t.anular(c.rol, c.tabla, c.id, c.motivo);
    EXPECT_EQ(w->status(), 303) << c.error;
    EXPECT_EQ(err(*w), c.error) << c.rol << " " << c.tabla << " " << c.id;
    EXPECT_TRUE(w->get("Location").starts_with(c.lugar)) << w->get("Location");
    EXPECT_TRUE(t.s.D.Tables == antes.Tables) << c.error;
    EXPECT_TRUE(t.s.D.Cambios.empty()) << c.error;
  }
}

// The rights in effect: role x table x dated today x entered today x recorded
// by the user, asked of the list's rule and of the void alike.
TEST(Anular, RightsByRoleTableAndDay) {
  // The expected rule, written apart from the program's. A manager may void an old purchase, but a
  // payment just on its own day. Sales and cashier roles need both today's date and their own row.
  // The warehouse may void a purchase dated today or entered today, so one dated 2025-06-08 and
  // loaded this morning passes.
  auto admite = [](std::string_view rol, std::string_view tabla, bool fechaHoy, bool cargadoHoy,
                   bool suya) {
    if (rol == "admin") return true;
    if (rol == "gerente") return tabla == "compras" || fechaHoy;
    if (rol == "vendedor" || rol == "cajero")
      return (tabla == "ventas" || tabla == "cobros") && fechaHoy && suya;
    if (rol == "deposito") return tabla == "compras" && (fechaHoy || cargadoHoy);
    return false;
  };
  TiendaAnular t;
  // Numbers the rows so that each combination has its own id and sale number: 4 tables × 7 roles ×
  // 8 day and user cases are 224 rows, from 1000 to 1223. No void can reach the row of another
  // case.
  int n = 0;
  for (const char* tabla : {"ventas", "compras", "cobros", "pagos"})
    for (const char* rol :
         {"admin", "gerente", "vendedor", "cajero", "deposito", "contador", "consulta"})
      for (bool fechaHoy : {true, false})
        for (bool cargadoHoy : {true, false})
          for (bool suya : {true, false}) {
            const std::string id = std::to_string(1000 + n++);
            // One row shape serves the four tables, carrying the fields of sales, purchases and
            // payments together.
            Row r({{"id", id},
                   {"_rev", "1"},
                   {"nro", id},
                   {"fecha", fechaHoy ? kHoy : "2025-06-08"},
                   {"cargado_en", std::string(cargadoHoy ? kHoy : "2025-06-08") + " 10:00:00"},
                   {"usuario", suya ? t.login[rol] : "otra"},
                   {"producto", "Yerba"},
                   {"cantidad", "1"},
                   {"total", "100"},
                   {"monto", "100"},
                   {"cliente", "Ana"},
                   {"proveedor", "Molinos"}});
            const Row& guardada = t.agregar(tabla, r);
            const bool espera = admite(rol, tabla, fechaHoy, cargadoHoy, suya);
            const std::string caso = std::string(rol) + " " + tabla + (fechaHoy ? " fecha" : "") +
                                     (cargadoHoy ? " cargado" : "") + (suya ? " suya" : "");
            // Asked before the void, while the row is still live. The list needs both the right to
            // add to the table and puedeAnular.
            EXPECT_EQ(can(rol, tabla, accion::add) && puedeAnular(t.user(rol), tabla, guardada),
                      espera)
                << caso;
            auto w = t.anular(rol, std::string(tabla) == "ventas" ? "" : tabla, id);
            // Checked on the row and on the message, so a void that reports success without
            // marking the row fails, and so does the reverse.
            EXPECT_EQ(anulada(t.fila(tabla, id)), espera) << caso << ": " << err(*w);
            EXPECT_EQ(ok(*w).empty(), !espera) << caso;
          }
}

TEST(Anular, PurchaseLineMessages) {
  TiendaAnular t;
  t.compra("1");
  // The letters' case in the payment method does not matter: bought on credit, the purchase lowers
  // a debt and not the cash.
  t.compra("2", {{"medio", "cuenta CORRIENTE"}, {"variante", "Suave"}});
  // A variant of one space counts as none, so the message says "Maní" without a "·". Its 2.5 is
  // shown in kilos with a decimal comma.
  t.compra("3", {{"producto", "Maní"}, {"cantidad", "2.5"}, {"total", "10000"}, {"variante", " "}});
  t.compra("4");  // same purchase number: stays live
  auto w = t.anular("deposito", "compras", "1");
  EXPECT_EQ(ok(*w), "Compra anulada: 12 de \"Yerba\" salieron del stock. Los " + money(12000) +
                        " dejan de contar como salida de la caja.");
  EXPECT_FALSE(anulada(t.fila("compras", "4")));
  w = t.anular("deposito", "compras", "2");
  EXPECT_EQ(ok(*w),
            "Compra anulada: 12 de \"Yerba · Suave\" salieron del stock. Ya no le debés "
            "esos " +
                money(12000) + " a Molinos.");
  w = t.anular("gerente", "compras", "3");
  EXPECT_EQ(ok(*w), "Compra anulada: 2,5 kg de \"Maní\" salieron del stock. Los " + money(10000) +
                        " dejan de contar como salida de la caja.");
  ASSERT_EQ(t.s.D.Cambios.size(), 3u);
  EXPECT_TRUE(t.s.D.Cambios[2].Registro.ends_with(money(10000))) << t.s.D.Cambios[2].Registro;
  EXPECT_EQ(t.fila("compras", "3").get("_rev"), "1");
}

TEST(Anular, ThePurchaseCostGoesBackWithAmountsByRole) {
  for (const char* rol : {"deposito", "admin"}) {
    TiendaAnular t;
    // The purchase set Yerba's cost from 800 to 1000.
    t.compra("1", {{"_fijo_costo", "1"}, {"_costo_antes", "800"}});
    auto w = t.anular(rol, "compras", "1");
    const std::string m = ok(*w);
    // The warehouse role is told that the cost went back without seeing amounts, while the
    // administrator also reads the cost and the sale price.
    if (std::string(rol) == "deposito")
      EXPECT_TRUE(m.ends_with(
          " dejan de contar como salida de la caja. El costo de \"Yerba\" volvió al que tenía "
          "antes de esta compra."))
          << m;
    else
      EXPECT_NE(m.find(" dejan de contar como salida de la caja. El costo de \"Yerba\" volvió a " +
                       money(800) + " (precio de venta "),
                std::string::npos)
          << m;
    // The role changes just the message: the product's cost returns to the 800 kept in
    // _costo_antes for both.
    EXPECT_EQ(num(t.fila("productos", "1").get("costo")), 800) << rol;
  }
}

TEST(Anular, PaymentMessages) {
  TiendaAnular t;
  t.agregar("cobros", Row({{"id", "1"},
                           {"fecha", kHoy},
                           {"cliente", "Ana López"},
                           {"monto", "1500"},
                           {"usuario", "caro"}}));
  t.agregar("pagos", Row({{"id", "2"},
                          {"fecha", kHoy},
                          {"proveedor", "Molinos"},
                          {"monto", "2300.5"},
                          {"usuario", "gero"}}));
  auto w = t.anular("cajero", "cobros", "1");
  // Voiding a collection brings back the customer's debt; voiding a payment, below, brings back
  // the shop's debt to the supplier.
  EXPECT_EQ(ok(*w), "Cobro anulado: Ana López vuelve a deber esos " + money(1500) +
                        ", y dejan de contar en la caja.");
  w = t.anular("gerente", "pagos", "2", "duplicado");
  EXPECT_EQ(ok(*w), "Pago anulado: le volvés a deber esos " + money(2300.5) +
                        " a Molinos, y dejan de contar como salida de la caja.");
  // The user's own reason is stored as typed, without the prefix that dependent returns get.
  EXPECT_EQ(t.fila("pagos", "2").get("motivo_anula"), "duplicado");
  ASSERT_EQ(t.s.D.Cambios.size(), 2u);
  EXPECT_TRUE(t.s.D.Cambios[1].Registro.ends_with(money(2300.5))) << t.s.D.Cambios[1].Registro;
}

TEST(Anular, TheFirstRowWithTheIdIsTheOneVoided) {
  TiendaAnular t;
  // Two purchases under one id; the table's order decides between them, and the second must stay
  // live.
  t.compra("7", {{"producto", "Yerba"}});
  t.compra("7", {{"producto", "Maní"}});
  auto w = t.anular("admin", "compras", "7");
  EXPECT_TRUE(anulada(t.s.D.rows("compras")[0]));
  EXPECT_FALSE(anulada(t.s.D.rows("compras")[1]));
}

TEST(Anular, AFailedSaveIsUndoneAndTheRetryRecordsOnce) {
  TiendaAnular t;
  // The sale comes from a quote and has a return, so its void touches three tables and all of them
  // must be put back.
  t.venta("1", "000070", "100", {{"presupuesto", "0007"}});
  t.venta("2", "000070", "100", {{"presupuesto", "0007"}});
  t.devolucion("10", "2");
  t.agregar("presupuestos", Row({{"id", "30"},
                                 {"_rev", "2"},
                                 {"nro", "0007"},
                                 {"estado", "Aceptado"},
                                 {"venta", "000070"},
                                 {"venta_id", "1"},
                                 {"aceptado_por", "vero"}}));
  // This purchase would also change a product's cost, another row that the undo has to restore.
  t.compra("5", {{"_fijo_costo", "1"}, {"_costo_antes", "800"}});
  t.guardar();
  const Data antes = t.s.D;
  // A directory under the temporary file's name makes the save fail, since it cannot be opened for
  // writing as a file. This works under any account, where a read-only folder may not stop an
  // administrator.
  std::filesystem::create_directory(t.dir / "datos.json.tmp");
  for (auto [tabla, id] : {std::pair{"", "1"}, std::pair{"compras", "5"}}) {
    auto w = t.anular("admin", tabla, id);
    EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
    // The prefix alone is 20 bytes, so a cause has to follow it.
    EXPECT_GT(err(*w).size(), 20u);
    EXPECT_TRUE(t.s.D.Tables == antes.Tables) << tabla;
    EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
    // The counters go back too, along with the tables and the log, so the retry starts from the
    // same state as the first attempt.
    EXPECT_EQ(t.s.D.Seq, antes.Seq);
  }
  // With the obstacle gone the same void must pass, which shows that the failed one left no line
  // marked as voided.
  std::filesystem::remove(t.dir / "datos.json.tmp");
  auto w = t.anular("admin", "", "1");
  EXPECT_EQ(ok(*w),
            "Venta anulada (2 productos). Como ya tenía devoluciones, volvió al stock y a la caja "
            "solo lo que no se había devuelto. El presupuesto 0007 volvió a Pendiente.");
  EXPECT_EQ(t.s.D.Cambios.size(), 2u);  // the void and the quote
  // A second void is refused and adds nothing to the log.
  w = t.anular("admin", "", "1");
  EXPECT_EQ(err(*w), "Ya estaba anulado.");
  EXPECT_EQ(t.s.D.Cambios.size(), 2u);
}

// A shop that never had a return keeps no returns table after a void whose
// save failed: the undone memory must encode as the file on disk.
TEST(Anular, AFailedVoidInAShopWithoutReturnsAddsNoTable) {
  TiendaAnular t;
  t.venta("1", "000071", "100");
  t.guardar();
  // Without this the test would prove nothing: the table has to be absent before the void.
  ASSERT_FALSE(t.s.D.Tables.contains("devoluciones"));
  const Data antes = t.s.D;
  std::filesystem::create_directory(t.dir / "datos.json.tmp");
  auto w = t.anular("admin", "", "1");
  EXPECT_TRUE(err(*w).starts_with("No se pudo guardar: ")) << err(*w);
  // An undo that emptied the table but left it in place would fail here, even with no rows in it.
  EXPECT_FALSE(t.s.D.Tables.contains("devoluciones"));
  EXPECT_TRUE(t.s.D.Tables == antes.Tables);
  std::filesystem::remove(t.dir / "datos.json.tmp");
}

TEST(Anular, TwoVoidsOfOneSaleAtOnceGiveOne) {
  // Several rounds on a new shop, since the order of the two threads changes from one to another.
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    TiendaAnular t;
    t.venta("1", "000080", "100");
    t.venta("2", "000080", "100");
    t.guardar();
    std::latch salida(2);
    std::string res[2];
    // The latch holds each thread until both are ready, and each writes its own slot of res, so
    // the results need no lock.
    auto uno = [&](int i, const char* rol, const char* id) {
      salida.arrive_and_wait();
      auto w = t.anular(rol, "", id);
      res[i] = ok(*w) + "|" + err(*w);
    };
    // Two users start from different lines of the same sale, so the second void has to notice a
    // line that the first one marked.
    std::thread x(uno, 0, "admin", "1"), y(uno, 1, "vendedor", "2");
    x.join();
    y.join();
    // A multiset, because either thread may win: one message of success and one refusal, in any
    // order.
    EXPECT_EQ(std::multiset<std::string>(res, res + 2),
              (std::multiset<std::string>{"Venta anulada (2 productos). El stock se devolvió.|",
                                          "|Ya estaba anulado."}));
    // The refused void leaves no entry in the log.
    EXPECT_EQ(t.s.D.Cambios.size(), 1u);
  }
}

}  // namespace
}  // namespace tarvelo::prueba
