/*
 * Rejects quotes through the POST route and compares what the user is told with what happened to
 * the rows, the change log and the file on disk. A success must alter all lines of the quote and
 * add one log entry; a refusal or a failed save must leave the data as it was. The fixture saves
 * its rows first, so each test starts with memory and disk in step. Results come back as a
 * redirect whose query carries either a success or an error message.
 */
#include "sales/presu_rechazar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <set>
#include <thread>

#include "presu_fixture.h"
#include "store/candado.h"
#include "store/store.h"
#include "tests/status_asserts.h"

namespace tarvelo::prueba {
namespace {

// Tests address rows by position, so the order matters: 0 and 2 are the two lines of 0001, with
// 0002 between them, then 0003, 0004 and "12 b". Splitting 0001 shows that its lines are found
// wherever they stand. New rows belong at the end.
struct Rechazo : TiendaPresu {
  Rechazo() {
    presu(lineaPresu("0001", "Yerba", "2", "1500", "3000"));
    presu(lineaPresu("0002", "Sal", "1", "500", "500", {{"valido_hasta", "2025-03-06"}}));
    presu(lineaPresu("0001", "Mate", "1", "5000", "5000"));
    presu(lineaPresu("0003", "Sal", "1", "500", "500", {{"estado", "Aceptado"}, {"venta", "9"}}));
    presu(lineaPresu("0004", "Sal", "1", "500", "500", {{"estado", "Rechazado"}}));
    presu(lineaPresu("12 b", "Sal", "1", "500", "500"));
    // save runs under the write guard, which is released when the constructor ends, before a test
    // sends its first request.
    EscrituraGuard g(s.mu);
    EXPECT_OK(save(s));
  }
  // Number and reason are sent untouched, so trimming is left to the route.
  std::unique_ptr<Respuesta> rechazar(const std::string& tok, const std::string& nro,
                                      const std::string& motivo) {
    return post(tok, "/presupuestos/rechazar", {{"nro", nro}, {"motivo", motivo}});
  }
};

TEST(PresuRechazar, EveryRowRejectedWithTheReasonAndOneLogEntry) {
  Rechazo t;
  // auto drops the reference, so this is a real copy; bound by reference it would change along
  // with the table and the comparison below would prove nothing.
  const auto antes = t.s.D.rowsMut("presupuestos");
  auto w = t.rechazar(t.vendedor, "  0001 ", "  le pareció caro ");
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location").substr(0, 20), "/presupuestos/0001?o");
  EXPECT_EQ(ok(*w), "Presupuesto 0001 rechazado. Ya no se puede pasar a venta.");
  const auto& rows = t.s.D.rows("presupuestos");
  for (size_t i : {0, 2}) {
    EXPECT_EQ(rows[i].get("estado"), "Rechazado") << i;
    EXPECT_EQ(rows[i].get("motivo_rechazo"), "le pareció caro") << i;
    EXPECT_EQ(rows[i].get("rechazado_por"), "vero") << i;
    // One step up for each line, so the rejection wrote each row once.
    EXPECT_EQ(rows[i].get("_rev"), "2") << i;
  }
  // The other quotes are untouched.
  for (size_t i : {1, 3, 4, 5}) EXPECT_EQ(rows[i], antes[i]) << i;
  // Two rows changed, yet the log speaks of the quote as a whole and gets a single entry.
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  EXPECT_EQ(campos(t.s.D.Cambios[0]),
            (std::vector<std::string>{"vero", "Presupuestos", "Presupuesto 0001", "Estado",
                                      "Pendiente", "Rechazado: le pareció caro"}));
  // Saved: a fresh open reads it.
  auto abierto = openStoreAt(t.dir.string());
  ASSERT_TRUE(abierto.ok()) << abierto.error();
  // Position 2 is the second line of 0001, so the file holds more than the first row's change.
  EXPECT_EQ((*abierto)->D.rows("presupuestos")[2].get("estado"), "Rechazado");
  // Final: a second rejection is refused naming the state.
  w = t.rechazar(t.admin, "0001", "");
  EXPECT_EQ(err(*w), "Este presupuesto ya está rechazado: no se puede rechazar.");
  EXPECT_EQ(t.s.D.Cambios.size(), 1u);
}

// An expired quote can still be rejected. Its log entry records the computed state: 0002 differs
// from a pending quote just by its date, 2025-03-06, yet the entry says Vencido.
TEST(PresuRechazar, WithoutReasonAnExpiredQuoteLogsRechazado) {
  Rechazo t;
  auto w = t.rechazar(t.admin, "0002", "   ");
  EXPECT_EQ(ok(*w), "Presupuesto 0002 rechazado. Ya no se puede pasar a venta.");
  EXPECT_EQ(t.s.D.rows("presupuestos")[1].get("motivo_rechazo"), "");
  // A blank reason is stored as an empty value, with the key present.
  EXPECT_TRUE(t.s.D.rows("presupuestos")[1].has("motivo_rechazo"));
  ASSERT_EQ(t.s.D.Cambios.size(), 1u);
  EXPECT_EQ(t.s.D.Cambios[0].Antes, "Vencido");
  // Without a reason the entry has no colon and nothing after the state.
  EXPECT_EQ(t.s.D.Cambios[0].Despues, "Rechazado");
}

TEST(PresuRechazar, RefusalsChangeNothing) {
  Rechazo t;
  struct Caso {
    const char* nombre;
    std::string tok, nro;
    // A number that finds no quote leads back to the list; the other refusals return to the
    // quote's own page.
    std::string location, err;
  };
  const Caso casos[] = {
      {"accepted", t.admin, "0003", "/presupuestos/0003",
       "Este presupuesto ya está aceptado: no se puede rechazar."},
      {"rejected", t.admin, "0004", "/presupuestos/0004",
       "Este presupuesto ya está rechazado: no se puede rechazar."},
      {"no such quote", t.admin, "0099", "/t/presupuestos", "Ese presupuesto no existe."},
      {"blank number", t.admin, "  ", "/t/presupuestos", "Ese presupuesto no existe."},
      {"no right", t.consulta, "0001", "/presupuestos/0001",
       "No tenés permiso para cambiar presupuestos."},
  };
  // One copy serves all cases, because none of them may alter anything for the next.
  const Data antes = t.s.D;
  for (const Caso& c : casos) {
    auto w = t.rechazar(c.tok, c.nro, "x");
    EXPECT_EQ(w->status(), 303) << c.nombre;
    const std::string loc = w->get("Location");
    // Compares the path alone; without a '?' find gives npos and substr keeps the whole address.
    EXPECT_EQ(loc.substr(0, loc.find('?')), c.location) << c.nombre;
    EXPECT_EQ(err(*w), c.err) << c.nombre;
    EXPECT_TRUE(t.s.D.rows("presupuestos") == antes.rows("presupuestos")) << c.nombre;
    EXPECT_TRUE(t.s.D.Cambios.empty()) << c.nombre;
  }
  // The return address carries the number path-escaped.
  auto w = t.rechazar(t.admin, "12 b", "");
  EXPECT_EQ(w->get("Location").substr(0, 21), "/presupuestos/12%20b?");
}

TEST(PresuRechazar, AFailedSavePutsTheRowsBack) {
  Rechazo t;
  const Data antes = t.s.D;
  // A directory sitting on the temporary file's name makes the save fail without touching
  // permissions or the saved data.
  std::filesystem::create_directory(t.dir / "datos.json.tmp");
  auto w = t.rechazar(t.admin, "0001", "caro");
  EXPECT_EQ(err(*w).substr(0, 20), "No se pudo guardar: ");
  // The prefix is 20 bytes long, so something must follow it: the cause.
  EXPECT_GT(err(*w).size(), 20u);
  EXPECT_EQ(w->get("Location").substr(0, 19), "/presupuestos/0001?");
  EXPECT_TRUE(t.s.D.rows("presupuestos") == antes.rows("presupuestos"));
  EXPECT_EQ(t.s.D.Cambios, antes.Cambios);
  // The sequence counter has to go back along with the rows and the log.
  EXPECT_EQ(t.s.D.Seq, antes.Seq);
  // Once the disk works again the rejection goes through, once.
  std::filesystem::remove(t.dir / "datos.json.tmp");
  w = t.rechazar(t.admin, "0001", "caro");
  EXPECT_EQ(ok(*w), "Presupuesto 0001 rechazado. Ya no se puede pasar a venta.");
  EXPECT_EQ(t.s.D.Cambios.size(), 1u);
}

// Both requests may find 0001 pending unless checking and changing happen as one step. Five
// rounds, each on a fresh store, give the threads several chances to collide.
TEST(PresuRechazar, TwoAtOnceGiveOneRejectionAndOneRefusal) {
  for (int vuelta = 0; vuelta < 5; ++vuelta) {
    Rechazo t;
    // Holds both threads until the second arrives, so the requests start as close together as
    // possible.
    std::latch salida(2);
    // Each thread writes its own slot and the slots are read after both joins, so no lock is
    // needed.
    std::string res[2];
    auto uno = [&](int i, const std::string& tok) {
      salida.arrive_and_wait();
      auto w = t.rechazar(tok, "0001", i ? "dos" : "uno");
      res[i] = ok(*w) + "|" + err(*w);
    };
    std::thread x(uno, 0, t.admin), y(uno, 1, t.vendedor);
    x.join();
    y.join();
    // Either thread may win, so the results are compared without regard to order. The bar shows
    // which message was filled: success stands before it, refusal after it.
    std::multiset<std::string> got{res[0], res[1]};
    EXPECT_EQ(got, (std::multiset<std::string>{
                       "Presupuesto 0001 rechazado. Ya no se puede pasar a venta.|",
                       "|Este presupuesto ya está rechazado: no se puede rechazar."}));
    EXPECT_EQ(t.s.D.Cambios.size(), 1u);
    // Still "2": the refused request did not write the row again.
    EXPECT_EQ(t.s.D.rows("presupuestos")[0].get("_rev"), "2");
  }
}

}  // namespace
}  // namespace tarvelo::prueba
