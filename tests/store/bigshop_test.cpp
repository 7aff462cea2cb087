// The big-shop document of the benchmarks is one the program itself would
// write: every row passes the row validation unchanged, and opening and
// saving the document changes no row.
#include "bench/bigshop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "store/agg.h"
#include "store/candado.h"
#include "store/registry.h"
#include "store/store.h"
#include "store/validar.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

bench::TamanoTienda chica() {
  bench::TamanoTienda t;
  t.productos = 300;
  t.clientes = 150;
  t.proveedores = 30;
  t.ventas = 2500;
  t.otrosMovimientos = 1200;
  t.presupuestos = 100;
  t.cambios = 100;
  return t;
}

// Describes how b departs from a, for failure messages; an empty text means no difference was
// found. The first pass covers a's cells, the second the cells that only b has.
std::string diferencias(const Row& a, const Row& b) {
  std::string out;
  for (const Row::Cell& c : a)
    if (b.get(c.name()) != c.value)
      out += " " + c.name() + ": '" + c.value + "' -> '" + b.get(c.name()) + "'";
  for (const Row::Cell& c : b)
    if (!a.has(c.name())) out += " +" + c.name() + ": '" + c.value + "'";
  return out;
}

TEST(BigShop, EveryRowPassesValidationUnchanged) {
  Data d = bench::bigShop(chica());
  // Worked out once and lent to every validation, so the totals need not be built again for each
  // row.
  const Agg a = agg(d);
  std::map<std::string, int> malas;
  for (const Table& t : tablas()) {
    for (const Row& fila : d.rows(t.Key)) {
      // Validation gets a copy because it may rewrite cells; comparing it with the original row
      // shows whether it did.
      Row r = fila;
      Validacion v = validarFila(d, t, r,
                                 {.id = fila.get("id"),
                                  .rol = "admin",
                                  .keepPrecios = true,
                                  .sinBloqueo = true,
                                  .agg = &a,
                                  .fechas = false});
      const std::string dif = diferencias(fila, r);
      // The counter is reached only for a bad row, because && stops earlier for a good one. So
      // malas stays empty when all is well, and each table prints at most three failures.
      if ((!v.ok() || !dif.empty()) && ++malas[t.Key] <= 3)
        ADD_FAILURE() << t.Key << " " << fila.get("id") << ": " << v.estado.message() << dif;
    }
  }
  EXPECT_TRUE(malas.empty());
}

TEST(BigShop, OpeningAndSavingChangesNoRow) {
  prueba::CarpetaTemporal carpeta("tarvelo-bigshop-");
  const std::string dir = carpeta.str();
  const Data d = bench::bigShop(chica());
  {
    // This scope ends before the folder is opened again, so the lock and then the first store are
    // gone by then.
    Store s;
    s.dir = dir;
    s.path = dir + "/datos.json";
    s.D = d;
    EscrituraGuard g(s.mu);
    ASSERT_TRUE(save(s).ok());
  }
  // The first round reads what the generated document was saved as; the second reads what was
  // saved after loading, so a change made by opening or by saving again shows up.
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    auto s = openStoreAt(dir, std::chrono::milliseconds(0));
    ASSERT_TRUE(s.ok()) << s.error();
    const Data& leido = (*s)->D;
    for (const auto& [tabla, filas] : d.Tables) {
      ASSERT_EQ(leido.rows(tabla).size(), filas.size()) << tabla;
      for (size_t i = 0; i < filas.size(); ++i)
        ASSERT_TRUE(leido.rows(tabla)[i] == filas[i])
            << tabla << " " << filas[i].get("id") << ":"
            << diferencias(filas[i], leido.rows(tabla)[i]);
    }
    // The loop above starts from the tables of d, so a table that appeared only on loading would
    // go unnoticed without this.
    EXPECT_EQ(leido.Tables.size(), d.Tables.size());
    EscrituraGuard g((*s)->mu);
    ASSERT_TRUE(save(**s).ok());
  }
}
}  // namespace
}  // namespace tarvelo
