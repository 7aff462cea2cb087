// Derived data kept between requests never shows another revision than the
// document it is read with: each case reads every kept figure (so they are
// stored), changes the document one way, and compares every kept figure with
// a fresh computation, before and after.
#include "store/derivados.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reports/home.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/variantes.h"
#include "tables/borrar.h"
#include "tables/guardar.h"
#include "tables/listas.h"
#include "tables/ventas_agrupadas.h"
#include "tests/reports/derivados_comparar.h"
#include "tests/tables/guardar_fixture.h"

namespace tarvelo::prueba {
namespace {

using KV = std::vector<std::pair<std::string, std::string>>;

// Store on disk plus the three helpers the tests share. guardar goes through the ordinary save
// with its checks, anexar puts raw rows at the end of a table and declares them as appended, and
// comparar checks the kept figures and leaves them stored, so that the next change has something
// to drop or fold into. The helpers take the store's lock themselves, so a test must release its
// own guard before calling them.
class Derivados_ : public TiendaEnDisco {
 protected:
  // Saves as the admin user. To edit a row, kv carries its id and its current _rev; without an id
  // a row is added.
  SalidaGuardar guardar(const std::string& tabla, KV kv) {
    return guardarRegistro(s, usuarioDe("admin"), tabla, campos(std::move(kv)), {});
  }

  // Rows appended as the sale, purchase, return and payment writers append
  // them: declared as appends, so kept values fold them in.
  Status anexar(const std::string& tabla, std::vector<Row> filas) {
    // The guard, the undo record and the length all come before the first push_back: the recorded
    // length marks where the new rows begin, which is what lets them be folded in or cut off
    // again. escribirCambio then writes the file, and if that fails the rows are taken back out
    // and the Status says so.
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    undo.largo(s.D, tabla);
    for (Row& r : filas) s.D.rowsMut(tabla).push_back(std::move(r));
    return escribirCambio(s, undo);
  }

  // Every kept figure against a fresh one, under the read lock as a page reads.
  void comparar(const std::string& cuando) {
    // The checks live in a shared header, so without this trace a failure would not tell at which
    // moment it happened.
    SCOPED_TRACE(cuando);
    compararVigentes(
        s, usuarioDe("admin"), kHoy,
        {"Ana Díaz", "ana díaz", "Lapicera", "Lápiz", "Prov SA", "Dora", "Remera", "Zoe"});
  }
};

// One way of changing the document: nombre labels the failures, hacer makes the change and checks
// its immediate result.
struct Cambio_ {
  const char* nombre;
  std::function<void()> hacer;
};

// The cases are independent: the loop at the end reopens the store before each one, so ids and
// revisions can repeat between them and a new case can go anywhere in the list.
TEST_F(Derivados_, KeptFiguresFollowEveryChange) {
  const std::vector<Cambio_> cambios = {
      {"cliente agregado",
       [this] {
         EXPECT_EQ(guardar("clientes", {{"nombre", "Zoe"}}).ok, "Guardado.");
       }},
      {"teléfono de un cliente",
       [this] {
         auto r = guardar("clientes",
                          {{"id", "20"}, {"_rev", "1"}, {"nombre", "Ana Díaz"}, {"tel", "555"}});
         EXPECT_EQ(r.ok, "Guardado.") << r.err;
       }},
      {"saldo inicial de un cliente sin usos",
       [this] {
         // Dora has no uses yet, so her opening balance can still be edited. The comparison also
         // covers whether it is locked.
         auto r =
             guardar("clientes",
                     {{"id", "23"}, {"_rev", "1"}, {"nombre", "Dora"}, {"saldo_inicial", "900"}});
         EXPECT_EQ(r.ok, "Guardado.") << r.err;
       }},
      {"producto renombrado en sus ventas",
       [this] {
         // One save that changes two tables: the product and the sales that name it. comparar asks
         // for the uses of both "Lapicera" and "Lápiz", so the old name must lose them and the new
         // one gain them.
         auto r = guardar("productos", {{"id", "1"},
                                        {"_rev", "1"},
                                        {"nombre", "Lápiz"},
                                        {"unidad", "Unidad"},
                                        {"costo", "100"},
                                        {"stock_inicial", "10"}});
         EXPECT_TRUE(r.ok.starts_with("Guardado. Se actualizó el nombre")) << r.ok << r.err;
       }},
      {"venta agregada",
       [this] {
         // Unlike the cases built on anexar, this sale passes through the ordinary save, so it
         // covers what that path declares as changed.
         auto r = guardar("ventas", {{"fecha", kHoy},
                                     {"producto", "Lapicera"},
                                     {"cantidad", "3"},
                                     {"cliente", "Dora"},
                                     {"medio", "Cuenta corriente"}});
         EXPECT_TRUE(r.err.empty()) << r.err;
       }},
      {"cobro agregado",
       [this] {
         auto r = guardar(
             "cobros",
             {{"fecha", kHoy}, {"cliente", "Ana Díaz"}, {"medio", "Efectivo"}, {"monto", "100"}});
         EXPECT_TRUE(r.ok.starts_with("Guardado.")) << r.err;
       }},
      {"gasto borrado",
       [this] {
         auto r =
             borrarRegistro(s, usuarioDe("admin"), "gastos", campos({{"id", "50"}, {"_rev", "1"}}));
         EXPECT_TRUE(r.err.empty()) << r.err;
       }},
      {"venta anulada por un escritor que no dice qué tocó",
       [this] {
         // Takes the lock and edits a row in place, with no Deshacer to name the table. The number
         // of rows stays the same, so the change can't be told from the table's length.
         EscrituraGuard g(s.mu);
         s.D.rowsMut("ventas")[0].set("anulada", kHoy);
       }},
      {"venta de una variante por un escritor que no dice qué tocó",
       [this] {
         EscrituraGuard g(s.mu);
         // An append that nobody declares. The figures have to be computed again rather than
         // folded, because nothing says that the older rows are untouched.
         s.D.rowsMut("ventas").push_back(Row({{"id", "90"},
                                              {"fecha", kHoy},
                                              {"nro", "000042"},
                                              {"producto", "Remera"},
                                              {"variante", "M"},
                                              {"cantidad", "1"},
                                              {"total", "2000"}}));
       }},
      {"una venta con la fecha escrita de otra forma",
       [this] {
         // As text "15/06/2025" sorts before any date beginning "2025", so the sale changes place
         // in a text order. It also falls between "1" and "2", a range that compararVigentes asks
         // for.
         EscrituraGuard g(s.mu);
         s.D.rowsMut("ventas")[0].set("fecha", "15/06/2025");
       }},
      {"cuenta corriente con otro nombre",
       [this] {
         EscrituraGuard g(s.mu);
         // No row changes here, only the configured name that credit sales are recognised by. Kept
         // figures stay right only if the configuration counts among the things they depend on.
         s.D.Config.cuenta_corriente = "Fiado";
       }},
      {"venta que agota un producto, a un cliente nuevo en cuenta corriente",
       [this] {
         // Brings a first debt for Zoe, hence a new key, and a total with decimals. 1500.1 has no
         // exact binary form, so the folded sum must round just as the full one does.
         EXPECT_TRUE(anexar("ventas", {Row({{"id", "91"},
                                            {"fecha", kHoy},
                                            {"nro", "000043"},
                                            {"producto", "Lapicera"},
                                            {"cantidad", "10"},
                                            {"cliente", "Zoe"},
                                            {"medio", "Cuenta corriente"},
                                            {"total", "1500.1"}})})
                         .ok());
       }},
      {"venta dividida de dos líneas, otro día",
       [this] {
         // Both lines of the sale carry this same text and the same grupo. Folding them in must
         // lead to the debt that a full pass over the table finds.
         const std::string split =
             R"([{"medio":"Cuenta corriente","monto":300.3},{"medio":"Efectivo","monto":100}])";
         std::vector<Row> filas;
         for (const char* id : {"92", "93"})
           filas.push_back(Row({{"id", id},
                                {"fecha", "2025-06-01"},
                                {"nro", "000044"},
                                {"grupo", "000044"},
                                {"producto", "Remera"},
                                {"variante", "M"},
                                {"cantidad", "1"},
                                {"cliente", "Ana Díaz"},
                                {"medio", "Dividido"},
                                {"_split", split},
                                {"total", "200.2"}}));
         // An older sale in the same batch, so the appended rows do not all belong in one place of
         // the sales order.
         filas.push_back(Row({{"id", "94"},
                              {"fecha", "2025-01-02"},
                              {"nro", "000045"},
                              {"producto", "Lapicera"},
                              {"cantidad", "1"},
                              {"medio", "Efectivo"},
                              {"total", "150"}}));
         EXPECT_TRUE(anexar("ventas", std::move(filas)).ok());
       }},
      {"línea anexada a una venta que ya estaba",
       [this] {
         // Number 000041 belongs to a sale that is already there, so the line must join that sale
         // in the grouping instead of starting another.
         EXPECT_TRUE(anexar("ventas", {Row({{"id", "95"},
                                            {"fecha", kHoy},
                                            {"nro", "000041"},
                                            {"producto", "Remera"},
                                            {"cantidad", "1"},
                                            {"cliente", "Ana Díaz"},
                                            {"medio", "Cuenta corriente"},
                                            {"total", "10"}})})
                         .ok());
       }},
      {"ventas de un producto que vence, hasta agotarlo",
       [this] {
         {
           // The inner block ends before the loop because comparar needs the read lock. Setting
           // the date names no table, so the figures are dropped here and stored again by the
           // first comparar below.
           EscrituraGuard g(s.mu);
           s.D.rowsMut("productos")[0].set("vence", "2025-07-01");
         }
         // Two sales of 4 units, with a comparison before each, so that each append folds into
         // figures just stored. The product is written in lower case and must still count as
         // "Lapicera", and the rows have no nro.
         for (const char* id : {"96", "97"}) {
           comparar(std::string("antes de la venta ") + id);
           EXPECT_TRUE(anexar("ventas", {Row({{"id", id},
                                              {"fecha", kHoy},
                                              {"producto", "lapicera"},
                                              {"cantidad", "4"},
                                              {"medio", "Efectivo"},
                                              {"total", "600"}})})
                           .ok());
         }
       }},
      {"compra en cuenta corriente",
       [this] {
         // A debt that has to be multiplied out: 3 units at 10.1. The fold must do the same
         // arithmetic as the full computation, since 10.1 is not exact in binary.
         EXPECT_TRUE(anexar("compras", {Row({{"id", "94"},
                                             {"fecha", kHoy},
                                             {"producto", "Remera"},
                                             {"variante", "M"},
                                             {"cantidad", "3"},
                                             {"costo_unit", "10.1"},
                                             {"proveedor", "Prov SA"},
                                             {"medio", "Cuenta corriente"}})})
                         .ok());
       }},
      {"devolución a cuenta corriente",
       [this] {
         EXPECT_TRUE(anexar("devoluciones", {Row({{"id", "95"},
                                                  {"fecha", kHoy},
                                                  {"venta_id", "40"},
                                                  {"producto", "Lapicera"},
                                                  {"cantidad", "1"},
                                                  {"cliente", "Dora"},
                                                  {"medio", "Cuenta corriente"},
                                                  {"monto", "0.7"}})})
                         .ok());
       }},
      {"pago a un proveedor y ajuste de stock",
       [this] {
         EXPECT_TRUE(anexar("pagos", {Row({{"id", "96"},
                                           {"fecha", kHoy},
                                           {"proveedor", "Prov SA"},
                                           {"medio", "Efectivo"},
                                           {"monto", "5"}})})
                         .ok());
         // Nothing is read between this append and the payment before it, so the next read must
         // take in both, from two different tables.
         EXPECT_TRUE(anexar("ajustes", {Row({{"id", "97"},
                                             {"fecha", kHoy},
                                             {"producto", "Remera"},
                                             {"variante", "M"},
                                             {"tipo", "Rotura"},
                                             {"cantidad", "0.5"}})})
                         .ok());
       }},
      {"venta anexada y deshecha al fallar el guardado",
       [this] {
         comparar("con lo anexado a la vista");
         // From here the write to disk fails. The next case reopens the store and starts with a
         // working one.
         romperGuardado();
         Status e = anexar("ventas", {Row({{"id", "98"},
                                           {"fecha", kHoy},
                                           {"producto", "Lapicera"},
                                           {"cantidad", "2"},
                                           {"cliente", "Dora"},
                                           {"medio", "Cuenta corriente"},
                                           {"total", "300"}})});
         EXPECT_FALSE(e.ok());
         // Back to the two sales the store opened with. The comparison that follows the case then
         // shows whether the undone row left a trace in any figure.
         EXPECT_EQ(s.D.rows("ventas").size(), 2u);
       }},
      {"venta leída mientras se guardaba, y deshecha",
       [this] {
         // A failed write undone, with a page read while the file was written.
         EscrituraGuard g(s.mu);
         // These are the steps of a write done by hand, so that a read can be placed in the
         // middle. As in anexar, the length is recorded before the row goes in.
         Deshacer undo(s.D, s.D.Config);
         undo.largo(s.D, "ventas");
         s.D.rowsMut("ventas").push_back(Row({{"id", "99"},
                                              {"fecha", kHoy},
                                              {"producto", "Maní"},
                                              {"cantidad", "4"},
                                              {"cliente", "Beto"},
                                              {"medio", "Cuenta corriente"},
                                              {"total", "80"}}));
         // Declared before readers are let in: otherwise they could be given figures kept from
         // before row 99 while the document already contains it.
         undo.declarar(s.derivados, s.D);
         // Lets readers in while the write is still under way. comparar takes the read lock, so it
         // can run only between this call and retomar().
         s.mu.guardar();
         comparar("leída durante el guardado");
         s.mu.retomar();
         // The read in the middle may have stored figures that count row 99. The change is
         // declared again, now with true, along with taking the row out, so that those figures
         // don't outlive it.
         undo.declarar(s.derivados, s.D, true);
         undo.restaurar(s.D);
       }},
      {"guardado fallido y deshecho",
       [this] {
         romperGuardado();
         // The rename had already reached the sales in memory when the write failed, so the undo
         // has to restore both tables. The sale's product is checked for that reason.
         auto r = guardar("productos", {{"id", "1"},
                                        {"_rev", "1"},
                                        {"nombre", "Birome"},
                                        {"unidad", "Unidad"},
                                        {"costo", "100"},
                                        {"stock_inicial", "10"}});
         EXPECT_TRUE(r.err.starts_with("No se pudo guardar")) << r.err;
         EXPECT_EQ(s.D.rows("ventas")[0].get("producto"), "Lapicera");
       }},
  };
  for (const Cambio_& c : cambios) {
    SCOPED_TRACE(c.nombre);
    // Returns to the starting document, which also clears a failing write left by the case before.
    reabrir();
    {
      // The fixture filled the document directly: that counts as a change.
      EscrituraGuard g(s.mu);
    }
    comparar("antes");
    c.hacer();
    comparar("después");
  }
}

// A save names what it changed, so the figures of other parts stay; one that
// names nothing drops them all.
TEST_F(Derivados_, SaveKeepsWhatItDidNotTouch) {
  { EscrituraGuard g(s.mu); }
  // Asks for three kept values, the aggregate, the index of customer uses and the sales order,
  // just to have them computed. The results are dropped; the tests look at the counter.
  auto leer = [&] {
    LecturaGuard g(s.mu);
    aggVigente(s);
    usosVigentes(s, "clientes", "Ana Díaz");
    ordenVigente(s, *findTable("ventas"));
  };
  leer();
  // Taken after the first read, so the three computations made there are already counted.
  const uint64_t n0 = s.derivados.calculados();
  leer();
  EXPECT_EQ(s.derivados.calculados(), n0) << "a second read computed again";
  // A customer's phone: the aggregate reads clientes, the uses and the sales order don't.
  ASSERT_EQ(guardar("clientes", {{"id", "21"}, {"_rev", "1"}, {"nombre", "Beto"}, {"tel", "1"}}).ok,
            "Guardado.");
  leer();
  // Only the aggregate was computed again. If the save looks up uses, the index kept by leer
  // answers it and adds nothing.
  EXPECT_EQ(s.derivados.calculados(), n0 + 1);
  {
    // Writes without naming a table, although only ventas changes.
    EscrituraGuard g(s.mu);
    s.D.rowsMut("ventas")[0].set("total", "1");
  }
  leer();
  // One computation from the phone change plus three from this write, which dropped all the
  // values: 1 + 3 = 4.
  EXPECT_EQ(s.derivados.calculados(), n0 + 4);
}

// Appended rows fold into the kept aggregate without touching one a request
// still holds, nor the keys of an Agg copied out of it.
TEST_F(Derivados_, FoldingLeavesHeldAggregatesAsTheyWere) {
  { EscrituraGuard g(s.mu); }
  // A credit sale of 2 units for 50. The tests give it products and customers not seen before, so
  // each fold has to add new keys.
  auto venta = [](const char* id, const char* producto, const char* cliente) {
    return Row({{"id", id},
                {"fecha", kHoy},
                {"producto", producto},
                {"cantidad", "2"},
                {"cliente", cliente},
                {"medio", "Cuenta corriente"},
                {"total", "50"}});
  };
  // Plays a request that keeps its aggregate after letting go of the lock.
  std::shared_ptr<const Agg> tenido;
  {
    LecturaGuard g(s.mu);
    tenido = aggVigente(s);
  }
  // Copied out as plain text and numbers, so it can't change along with the aggregate it is later
  // compared to.
  const auto ventasAntes = plano(tenido->Ventas);
  ASSERT_TRUE(anexar("ventas", {venta("91", "Goma", "Yani")}).ok());
  Agg copia;
  {
    LecturaGuard g(s.mu);
    auto nuevo = aggVigente(s);
    // Must be another object: the old one is still held, so the fold can't change it in place.
    EXPECT_NE(nuevo.get(), tenido.get());
    // Keys are the lower-case form of the name, hence "goma" for "Goma".
    EXPECT_EQ(nuevo->Ventas["goma"], 2);
    mismoAgg(*nuevo, agg(s.D));
    // Copying the Agg copies its figures but goes on sharing its table of keys, which is what the
    // second append puts to the test.
    copia = *nuevo;
  }
  EXPECT_EQ(plano(tenido->Ventas), ventasAntes);
  // Reading a missing key of a const aggregate gives 0 and adds nothing to it.
  EXPECT_EQ(tenido->Ventas["goma"], 0);
  // With this holder gone, nothing outside keeps the aggregate itself, though copia still shares
  // its keys. That is a different situation from the first append.
  tenido.reset();
  // Only the copy shares the kept value's keys now: the fold takes its own.
  ASSERT_TRUE(anexar("ventas", {venta("92", "Tiza", "Walter")}).ok());
  {
    LecturaGuard g(s.mu);
    auto nuevo = aggVigente(s);
    EXPECT_EQ(nuevo->Ventas["tiza"], 2);
    EXPECT_EQ(nuevo->CliDeuda["walter"], 50);
    mismoAgg(*nuevo, agg(s.D));
  }
  // The new key must not show up in the copy's table. The copy still reads 0 for Tiza and the 2 of
  // Goma that it was made with.
  EXPECT_EQ(copia.Claves->find("tiza"), nullptr);
  EXPECT_EQ(copia.Ventas["tiza"], 0);
  EXPECT_EQ(copia.Ventas["goma"], 2);
  // A checkout counts its cart's lines in a copy of the kept aggregate: a
  // product never sold before goes into the copy's keys only.
  LecturaGuard g(s.mu);
  // A copy by value, so it can be added to under the read lock without altering what other readers
  // get.
  Agg mia = *aggVigente(s);
  sumarVenta(mia, Row({{"producto", "Borrador"}, {"cantidad", "3"}}));
  // Goma already has a key, so this covers the figures alone: 2 + 1 = 3 in the copy, while the
  // kept aggregate must still say 2.
  sumarVenta(mia, Row({{"producto", "Goma"}, {"cantidad", "1"}}));
  EXPECT_EQ(mia.Ventas["borrador"], 3);
  EXPECT_EQ(mia.Ventas["goma"], 3);
  EXPECT_EQ(aggVigente(s)->Claves->find("borrador"), nullptr);
  EXPECT_EQ(aggVigente(s)->Ventas["goma"], 2);
  mismoAgg(*aggVigente(s), agg(s.D));
}

// The sales grouping keeps the day's appended sales as a head before the
// grouping it was folded from, which it shares; a line that joins a kept sale
// or goes elsewhere in the order folds the head in, as does a head grown
// past its limit (2048 lines at this size).
TEST_F(Derivados_, SalesGroupingFollowsAppendsAheadOfItAndElsewhere) {
  { EscrituraGuard g(s.mu); }
  // One sale line. Lines with the same nro make up one sale; an empty nro leaves the field out
  // altogether, and anulada stores the line's own date as the day it was cancelled.
  auto linea = [](std::string id, const char* fecha, std::string nro, const char* total = "100",
                  bool anulada = false) {
    Row r({{"id", id},
           {"fecha", fecha},
           {"producto", "Lapicera"},
           {"cantidad", "1"},
           {"medio", "Efectivo"},
           {"total", total}});
    if (!nro.empty()) r.set("nro", nro);
    if (anulada) r.set("anulada", fecha);
    return r;
  };
  // Stores the grouping that the first step is added to.
  comparar("antes");
  struct Paso {
    const char* nombre;
    std::vector<Row> filas;
  };
  // These steps build on one another: the store is not reopened between them, so their order
  // matters. Number 000050, for example, starts with 100 + 7.5 in the first step and gets a
  // cancelled line in the second.
  const std::vector<Paso> pasos = {
      {"una venta del día", {linea("100", kHoy, "000050"), linea("101", kHoy, "000050", "7.5")}},
      {"otra, una línea que se suma a la del día y una anulada",
       {linea("102", kHoy, "000051"), linea("103", kHoy, "000050", "3", true),
        linea("104", "2025-06-16", "")}},
      {"una de id menor que las del día, antes de las que estaban", {linea("60", kHoy, "000052")}},
      {"otra del día sobre esa", {linea("105", kHoy, "000053", "1", true)}},
      {"una con otra fecha, entre las que estaban", {linea("106", "2025-01-02", "000054")}},
      {"otra del día, y una línea de una venta que ya estaba",
       {linea("107", kHoy, "000055"), linea("108", kHoy, "000041", "20")}},
      {"una línea que se suma a la del día después de juntarse",
       {linea("109", "2025-06-16", "000055", "2")}},
  };
  for (const Paso& p : pasos) {
    ASSERT_TRUE(anexar("ventas", p.filas).ok()) << p.nombre;
    comparar(p.nombre);
  }
  // Enough of the next day's sales to pass the head's limit, in three checkouts.
  int id = 1000;
  // Three batches of 750 make 2250 lines: 1500 after the second are under the limit of 2048, and
  // the third goes past it.
  for (int tanda = 0; tanda < 3; ++tanda) {
    std::vector<Row> filas;
    // Dividing the id by 3 puts three consecutive ids in one sale, and the batches cut through
    // some: id 1749 ends the first batch and 1750 opens the second, yet both give 583 and so
    // number 000683. Some lines have decimals and some are cancelled.
    for (int k = 0; k < 750; ++k, ++id)
      filas.push_back(linea(std::to_string(id), "2025-06-17", fmt::format("{:06d}", 100 + id / 3),
                            k % 7 ? "10" : "10.25", k % 50 == 0));
    ASSERT_TRUE(anexar("ventas", std::move(filas)).ok());
    comparar("tanda " + std::to_string(tanda));
  }
  // After the head has been folded in, a new sale has to start another one.
  ASSERT_TRUE(anexar("ventas", {linea(std::to_string(id), "2025-06-17", "009999")}).ok());
  comparar("una venta del día después de juntarse");
  // The number of the last batch line: id is now 3250, so 3249 / 3 = 1083 and the number is
  // 001183.
  const std::string ultima = fmt::format("{:06d}", 100 + (id - 1) / 3);
  // Joins a sale that is no longer in the head, and carries another date than that sale's
  // 2025-06-17.
  ASSERT_TRUE(anexar("ventas", {linea(std::to_string(id + 1), kHoy, ultima, "4")}).ok());
  comparar("una línea de una venta ya juntada");
}

// A customer save looks up the uses of its name under the write lock: the
// index it builds there is kept for the readers and for the next save, which
// builds nothing again.
TEST_F(Derivados_, UsesIndexBuiltBySaveIsKept) {
  { EscrituraGuard g(s.mu); }
  // Counts up so that each save really changes the phone.
  int tel = 0;
  // rev must be the row's current revision, and a save raises it: the first call passes 1 and the
  // second 2.
  auto telefono = [&](const char* rev) {
    auto r = guardar("clientes", {{"id", "21"},
                                  {"_rev", rev},
                                  {"nombre", "Beto"},
                                  {"saldo_inicial", "0.003"},
                                  {"tel", std::to_string(++tel)}});
    EXPECT_EQ(r.ok, "Guardado.") << r.err;
  };
  // The guard above left nothing kept, so the save has to build the index itself.
  const uint64_t n0 = s.derivados.calculados();
  telefono("1");
  const uint64_t n1 = s.derivados.calculados();
  EXPECT_EQ(n1, n0 + 1) << "the save built the index more than once";
  {
    LecturaGuard g(s.mu);
    EXPECT_EQ(usosVigentes(s, "clientes", "Beto"), usos(s.D, "clientes", "Beto"));
  }
  // The direct call to usos just made is not counted, so any rise here would come from the kept
  // side.
  EXPECT_EQ(s.derivados.calculados(), n1) << "the index the save built was not kept";
  telefono("2");
  // The first save changed clientes, but the index is built from the tables that mention
  // customers, so it is still good.
  EXPECT_EQ(s.derivados.calculados(), n1) << "the next save built it again";
}

// Under the write lock a kept value is the document as the lock found it, and
// a missing one is computed without being kept for the readers.
TEST_F(Derivados_, WriterNeverStoresWhatItMayHaveChanged) {
  { EscrituraGuard g(s.mu); }
  const uint64_t n0 = s.derivados.calculados();
  {
    EscrituraGuard g(s.mu);
    s.D.rowsMut("ventas")[0].set("cantidad", "7");
    // Nothing was kept when the lock was taken, so this is computed from the document as it stands
    // now, with the 7 already in it.
    EXPECT_EQ(aggVigente(s)->Ventas["lapicera"], 7);
  }
  {
    LecturaGuard g(s.mu);
    EXPECT_EQ(aggVigente(s)->Ventas["lapicera"], 7);
  }
  // One computation for the writer and one for the reader after it. A count of 1 would mean that
  // the writer's value had been stored, even though the writer could still have changed the
  // document afterwards.
  EXPECT_EQ(s.derivados.calculados(), n0 + 2);
}

}  // namespace
}  // namespace tarvelo::prueba
