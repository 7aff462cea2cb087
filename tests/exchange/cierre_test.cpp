/*
 * Checks closing a year directly on a store, without the web layer: which years may be closed,
 * what is archived, and what is carried into the rows that stay. The tests build the same small
 * shop, close it through one helper that takes the write lock, and then look at the document in
 * memory, the saved datos.json, the archive and the backups. The central rule is that stock and
 * debts computed after a close equal those computed before it. Reads of the store take the read
 * lock in most places, and it has to be released before the helper runs.
 */
#include "exchange/cierre.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exchange/archivo.h"
#include "store/archivo_cierre.h"
#include "store/candado.h"
#include "store/json_writer.h"
#include "store/movs.h"
#include "tests/exchange/cierre_tienda.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

using prueba::ids;
using prueba::TiendaCierre;
namespace fs = std::filesystem;

// Finds a row by id with a linear search and gives null when there is none. The pointer goes into
// the table of the store, so it is good only until that table changes; look the row up again after
// another close.
const Row* porId(const Store& s, std::string_view tabla, std::string_view id) {
  for (const Row& r : s.D.rows(tabla))
    if (r.get("id") == id) return &r;
  return nullptr;
}

Result<CierreHecho> cerrar(TiendaCierre& t, int64_t anio) {
  // The write lock lasts just for this call. A test that still holds a read guard on the same
  // store must let it go before calling.
  EscrituraGuard g(t.s.mu);
  return cerrarAnio(t.s, anio, prueba::adminPrueba(), prueba::marzo2026());
}

TEST(Cierre, FirstYearAndClosableYears) {
  TiendaCierre t;
  LecturaGuard g(t.s.mu);
  EXPECT_EQ(primerAnio(t.s), 2023);
  // The years come newest first, and 2026 is missing because the clock is still inside it.
  EXPECT_EQ(aniosCerrables(t.s, prueba::marzo2026()), (std::vector<int64_t>{2025, 2024, 2023}));
  // A date that is not a real day does not count as the first year.
  t.s.D.rowsMut("gastos").push_back(prueba::fila({{"id", "1"}, {"fecha", "1999-02-30"}}));
  EXPECT_EQ(primerAnio(t.s), 2023);
  // After a close of 2024 only later years are offered.
  t.s.D.Cierres.push_back({.Anio = 2024, .Hasta = "2024-12-31"});
  EXPECT_EQ(aniosCerrables(t.s, prueba::marzo2026()), (std::vector<int64_t>{2025}));
  // With the clock in June 2025 the only year after the close is the current one, so nothing is
  // offered.
  EXPECT_TRUE(aniosCerrables(t.s, platform::fromLocal(2025, 6, 1)).empty());
  Store vacio;
  LecturaGuard gv(vacio.mu);
  // An empty store answers 0, which stands for no first year at all.
  EXPECT_EQ(primerAnio(vacio), 0);
  EXPECT_TRUE(aniosCerrables(vacio, prueba::marzo2026()).empty());
}

TEST(Cierre, CountsWhatACloseWouldArchive) {
  TiendaCierre t;
  LecturaGuard g(t.s.mu);
  CuentaCierre c = contarCierre(t.s, "2024-12-31");
  // Sales up to 31 December, voided included, not 1 January nor the undated one.
  std::map<std::string, int64_t> esperado = {
      {"ventas", 8},  {"compras", 2},      {"cobros", 2},    {"pagos", 1},       {"gastos", 1},
      {"ajustes", 1}, {"devoluciones", 1}, {"aperturas", 1}, {"presupuestos", 2}};
  // The map is compared whole, so a table that is missing or one too many also fails. Quotes count
  // 2 although one of the lines is dated 2025, because a quote goes as a whole.
  EXPECT_EQ(c.porTabla, esperado);
  EXPECT_EQ(c.total, 19);
  EXPECT_EQ(c.cambios, 1);
  // The first movement is of March 2023, so a limit at the end of 2022 takes in nothing.
  EXPECT_EQ(contarCierre(t.s, "2022-12-31").total, 0);
}

TEST(Cierre, ChecksInOrderWithTheirMessages) {
  TiendaCierre t;
  const auto now = prueba::marzo2026();
  struct Caso {
    int64_t anio;
    std::string msg;
  };
  // An empty message means that the year can be closed. Both 2024 and 2023 are allowed here, since
  // a close need not start with the oldest year.
  const std::vector<Caso> antes = {
      {1899, "Elegí un año de la lista."},
      {0, "Elegí un año de la lista."},
      {2026,
       "No se puede cerrar el año 2026 porque todavía no terminó. Solo se pueden cerrar años ya "
       "terminados."},
      {2027, "No se puede cerrar el año 2027 porque todavía no empezó."},
      {2022, "No hay movimientos de 2022 ni de antes para archivar."},
      {2024, ""},
      {2023, ""},
  };
  {
    // The guard sits in a block of its own so that it is released before the close below asks for
    // the write lock on the same mutex.
    LecturaGuard g(t.s.mu);
    for (const Caso& c : antes) {
      Status no = puedeCerrar(t.s, c.anio, now);
      EXPECT_EQ(no.message(), c.msg) << c.anio;
      EXPECT_EQ(no.ok(), c.msg.empty()) << c.anio;
    }
  }
  ASSERT_OK(cerrar(t, 2024));
  // Closing 2024 took everything up to its last day, so 2023 and even 2022, which had no
  // movements, now count as archived with it. Only the repeated 2024 is told that it is closed
  // itself.
  const std::vector<Caso> despues = {
      {2024, "El año 2024 ya está cerrado. Lo podés consultar en la lista de años cerrados."},
      {2023,
       "El año 2023 ya quedó archivado cuando se cerró 2024. Lo podés consultar en la lista de "
       "años cerrados."},
      {2022,
       "El año 2022 ya quedó archivado cuando se cerró 2024. Lo podés consultar en la lista de "
       "años cerrados."},
      {2025, ""},
  };
  LecturaGuard g(t.s.mu);
  for (const Caso& c : despues) {
    Status no = puedeCerrar(t.s, c.anio, now);
    EXPECT_EQ(no.message(), c.msg) << c.anio;
    EXPECT_EQ(no.ok(), c.msg.empty()) << c.anio;
  }
}

TEST(Cierre, RefusedCloseChangesNothing) {
  TiendaCierre t;
  // The text of datos.json before any attempt. Encoding the document in memory after each refusal
  // must give the same text, so even a changed revision or a new log entry would show.
  const std::string archivo = prueba::contenido(t.dir / "datos.json");
  for (int64_t anio : {2026, 2027, 1800, 2022}) {
    auto r = cerrar(t, anio);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(prueba::json(t.s.D), archivo) << anio;
  }
  // The checks come before the backup, so a refused year does not even create the folder.
  EXPECT_FALSE(fs::exists(t.dir / "backups"));
}

TEST(Cierre, SplitsRowsByDateQuotesByRuleAndTheChangeLog) {
  TiendaCierre t;
  auto r = cerrar(t, 2024);
  ASSERT_OK(r);
  const Store& s = t.s;
  // 1 January and the undated sale stay; 31 December and the voided one go.
  EXPECT_EQ(ids(s.D.rows("ventas")), (std::vector<std::string>{"52", "53"}));
  EXPECT_EQ(ids(s.D.rows("compras")), (std::vector<std::string>{"62"}));
  EXPECT_TRUE(s.D.rows("cobros").empty());
  EXPECT_TRUE(s.D.rows("aperturas").empty());
  // The rejected quote goes with its 2025 line; the pending one stays.
  EXPECT_EQ(ids(s.D.rows("presupuestos")), (std::vector<std::string>{"92"}));
  // The log keeps the later entry, the short one and the entry of the close.
  ASSERT_EQ(s.D.Cambios.size(), 3u);
  // Entry 96 is of the first second of 2025. Entry 97 holds only "2024" as its moment, which is no
  // full date, so it is kept although it would sort before the limit.
  EXPECT_EQ(s.D.Cambios[0].ID, "96");
  EXPECT_EQ(s.D.Cambios[1].ID, "97");
  EXPECT_EQ(s.D.Cambios[2].Tabla, "Años cerrados");
  EXPECT_EQ(s.D.Cambios[2].Registro, "Año 2024");
  EXPECT_EQ(s.D.Cambios[2].Campo, "Cierre del año");
  EXPECT_EQ(s.D.Cambios[2].Despues, "19 movimientos archivados en cierre-2024.json");

  const Cierre& c = r->cierre;
  EXPECT_EQ(c.Anio, 2024);
  EXPECT_EQ(c.Hasta, "2024-12-31");
  EXPECT_EQ(c.Archivo, "cierre-2024.json");
  EXPECT_EQ(c.Cuando, "2026-03-10 12:00:00");
  EXPECT_EQ(c.Usuario, "ana");
  EXPECT_EQ(c.Nombre, "Ana Pérez");
  EXPECT_EQ(c.Registros, 19);
  EXPECT_EQ(c.Cambios, 1);
  EXPECT_EQ(c.PorTabla.at("ventas"), 8);
  EXPECT_EQ(c.PorTabla.at("presupuestos"), 2);
  ASSERT_EQ(s.D.Cierres.size(), 1u);
  // The close returned to the caller and the one kept in the document must be equal in every
  // compared field.
  EXPECT_EQ(s.D.Cierres[0], c);

  // The archive on disk holds the rows as they were stored, in order.
  ArchivoCierre a;
  ASSERT_OK(decodificarArchivo(t.archivoDe(2024), a));
  EXPECT_EQ(a.cierre, c);
  EXPECT_EQ(ids(a.tables.at("ventas")),
            (std::vector<std::string>{"50", "51", "54", "55", "56", "57", "58", "59"}));
  EXPECT_EQ(ids(a.tables.at("presupuestos")), (std::vector<std::string>{"90", "91"}));
  // Index 5 is sale 57, the voided one. Its mark travels with it into the archive.
  EXPECT_EQ(a.tables.at("ventas")[5].get("anulada"), "2024-09-09 10:00:00 ana");
  ASSERT_EQ(a.cambiosArchivados.size(), 1u);
  EXPECT_EQ(a.cambiosArchivados[0].ID, "95");

  // The saved file is the document, and the archive is cached as the close wrote it.
  EXPECT_EQ(prueba::contenido(t.dir / "datos.json"), prueba::json(s.D));
  LecturaGuard g(t.s.mu);
  // The counter of archive reads is taken before and after asking for the archive. If it does not
  // move, the content came from memory and not from the disk.
  const uint64_t leidos = archivosLeidos();
  auto cargado = archivo(t.s, c);
  ASSERT_OK(cargado);
  EXPECT_EQ(archivosLeidos(), leidos);
  EXPECT_EQ((*cargado)->tables, a.tables);
}

TEST(Cierre, CarriesStockAndBalancesSoNothingMoves) {
  TiendaCierre t;
  FotoSaldos antes;
  // A full copy, because the close rewrites the rows in place and the untouched ones are compared
  // with it further down.
  Data previo = t.s.D;
  {
    LecturaGuard g(t.s.mu);
    antes = fotoSaldos(t.s.D);
  }
  auto r = cerrar(t, 2024);
  ASSERT_OK(r);
  EXPECT_EQ(difSaldos(t.s.D, antes, fotoSaldos(t.s.D)), "");
  // Stricter than the line above: difSaldos lets tiny differences through, while this asks for
  // exactly equal numbers.
  EXPECT_EQ(fotoSaldos(t.s.D), antes);

  struct Caso {
    const char* tabla;
    const char* id;
    std::map<std::string, std::string> campos;  // "" = no such field
  };
  // Yerba carries 23: 10 at the start, 20 bought, 6 sold, 2 broken and 1 returned, with the voided
  // sale of 3 left out. Beto carries 70: 50 at the start plus sales of 100 and 60, less a payment
  // of 80 and a return of 60. Those credits use up the oldest debt first, so what is left is the
  // whole 60 of December 2024 and 10 of the 100 of March 2023.
  const std::vector<Caso> casos = {
      {"productos", "1", {{"stock_inicial", "23"}, {"_cierre", "2024"}, {"_rev", "2"}}},
      // Its variants' stock is carried in the variants.
      {"productos", "2", {{"stock_inicial", "0"}, {"_cierre", "2024"}}},
      {"variantes", "20", {{"stock_inicial", "3"}, {"_cierre", "2024"}, {"_rev", "2"}}},
      {"variantes", "21", {{"stock_inicial", "7"}, {"_cierre", "2024"}}},
      {"productos", "3", {{"stock_inicial", ""}, {"_cierre", ""}, {"_rev", "1"}}},
      {"productos", "4", {{"stock_inicial", "4"}, {"_cierre", "2024"}}},
      {"productos", "5", {{"stock_inicial", "25"}, {"_cierre", "2024"}}},
      {"productos", "6", {{"stock_inicial", "3"}, {"_cierre", ""}, {"_rev", "1"}}},
      {"clientes",
       "30",
       {{"saldo_inicial", "70"},
        {"_saldo_movs", R"([{"f":"2024-12-31","m":60},{"f":"2023-03-01","m":10}])"},
        {"_saldo_fecha", "2024-12-31"},
        {"_cierre", "2024"},
        {"_rev", "2"}}},
      {"clientes",
       "31",
       {{"saldo_inicial", "200"}, {"_saldo_movs", R"([{"f":"2024-08-01","m":200}])"}}},
      {"clientes",
       "32",
       {{"saldo_inicial", "-100"}, {"_saldo_movs", ""}, {"_saldo_fecha", "2024-12-31"}}},
      // Named with outer blanks in the row and in its sales: still carried.
      {"clientes",
       "33",
       {{"saldo_inicial", "40"}, {"_saldo_movs", R"([{"f":"2024-10-02","m":40}])"}}},
      {"clientes", "34", {{"saldo_inicial", "0.003"}, {"_saldo_movs", ""}, {"_cierre", "2024"}}},
      {"clientes",
       "35",
       {{"saldo_inicial", "7"}, {"_cierre", ""}, {"_saldo_fecha", ""}, {"_rev", "1"}}},
      {"proveedores",
       "40",
       {{"saldo_inicial", "500"},
        {"_saldo_movs", R"([{"f":"2024-01-15","m":500}])"},
        {"_cierre", "2024"}}},
      {"proveedores", "41", {{"saldo_inicial", "40"}}},
  };
  for (const Caso& c : casos) {
    const Row* row = porId(t.s, c.tabla, c.id);
    ASSERT_NE(row, nullptr) << c.tabla << " " << c.id;
    for (const auto& [k, v] : c.campos) {
      EXPECT_EQ(row->get(k), v) << c.tabla << " " << c.id << " " << k;
      // Reading a missing field gives an empty text as well, so get alone could not tell a field
      // that is absent from one stored empty.
      if (v.empty()) EXPECT_FALSE(row->has(k)) << c.tabla << " " << c.id << " " << k;
    }
  }
  // Rows no archived movement names are exactly as they were.
  EXPECT_EQ(*porId(t.s, "productos", "6"), previo.rows("productos")[5]);
  EXPECT_EQ(*porId(t.s, "clientes", "35"), previo.rows("clientes")[5]);

  ArchivoCierre a;
  ASSERT_OK(decodificarArchivo(t.archivoDe(2024), a));
  // The summary names just what the archived movements touch, so Arreglo, a service without stock,
  // and Sin uso are not in it. Amounts are rounded here: Fede shows "0" while his row keeps the
  // full 0.003, and without that his balance would move.
  EXPECT_EQ(a.arrastre.productos,
            (std::map<std::string, std::string>{
                {"Yerba", "23"}, {"Remera", "0"}, {"Maní bolsa", "4"}, {"Maní suelto", "25"}}));
  EXPECT_EQ(a.arrastre.variantes,
            (std::map<std::string, std::string>{{"Remera · Roja", "3"}, {"Remera · Azul", "7"}}));
  EXPECT_EQ(
      a.arrastre.clientes,
      (std::map<std::string, std::string>{
          {"Beto", "70"}, {"Carla", "200"}, {"Dora", "-100"}, {" Eva ", "40"}, {"Fede", "0"}}));
  EXPECT_EQ(a.arrastre.proveedores,
            (std::map<std::string, std::string>{{"Molinos", "500"}, {"Textil", "40"}}));
}

TEST(Cierre, ASecondCloseStartsFromTheCarriedValues) {
  TiendaCierre t;
  FotoSaldos antes = fotoSaldos(t.s.D);
  ASSERT_OK(cerrar(t, 2024));
  // The second close works on the opening values that the first one wrote. Were they wrong or
  // counted twice, the comparison with the balances from before both closes would show it.
  ASSERT_OK(cerrar(t, 2025));
  EXPECT_EQ(difSaldos(t.s.D, antes, fotoSaldos(t.s.D)), "");
  EXPECT_EQ(ids(t.s.D.rows("ventas")), (std::vector<std::string>{"53"}));
  // Beto: 70 carried into 2025, plus a 70 sale in January: the newest first.
  const Row* beto = porId(t.s, "clientes", "30");
  EXPECT_EQ(beto->get("saldo_inicial"), "140");
  EXPECT_EQ(beto->get("_saldo_movs"),
            R"([{"f":"2025-01-01","m":70},{"f":"2024-12-31","m":60},{"f":"2023-03-01","m":10}])");
  EXPECT_EQ(beto->get("_cierre"), "2025");
  // The row began at revision 1 and each close that carries a balance into it adds one.
  EXPECT_EQ(beto->get("_rev"), "3");
  ASSERT_EQ(t.s.D.Cierres.size(), 2u);
  EXPECT_EQ(t.s.D.Cierres[1].Anio, 2025);
}

TEST(Cierre, BalanceComparisonNamesTheFirstDisagreement) {
  Data d;
  d.Tables["clientes"] = {prueba::fila({{"id", "7"}, {"nombre", "Ana"}})};
  // Supplier and product tables are absent on purpose, and variant 9 has no row in the document,
  // which leaves only its id to name it by.
  FotoSaldos a = {{"clientes", {{"7", 10}}}, {"variantes", {{"9", 1.5}}}};
  EXPECT_EQ(difSaldos(d, a, a), "");
  // A gap of 0.0000005 is the kind of noise that sums of doubles leave, and it must not stop a
  // close.
  EXPECT_EQ(difSaldos(d, a, {{"clientes", {{"7", 10.0000005}}}, {"variantes", {{"9", 1.5}}}}), "");
  EXPECT_EQ(difSaldos(d, a, {{"clientes", {{"7", 12.25}}}, {"variantes", {{"9", 1.5}}}}),
            "clientes \"Ana\": antes 10, después 12.25");
  // Missing after counts as 0; a row not in the live table is named by its id.
  EXPECT_EQ(difSaldos(d, a, {{"clientes", {{"7", 10}}}}), "variantes \"9\": antes 1.5, después 0");
}

TEST(Cierre, ThePreCloseBackupIsNeverRotated) {
  TiendaCierre t;
  // More named copies of the close than the rotation of other backups keeps.
  for (int i = 0; i < 7; ++i)
    prueba::escribirArchivo(
        t.dir / "backups" / ("pre-cierre-2024-2025010" + std::to_string(i) + "-090000.json"), "x");
  auto r = cerrar(t, 2024);
  ASSERT_OK(r);
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(t.dir / "backups"))
    if (e.path().filename().string().starts_with("pre-cierre-2024-")) ++n;
  // The seven files from the loop plus the one this close makes. A rotation that touched them
  // would leave fewer.
  EXPECT_EQ(n, 8u);
  EXPECT_TRUE(r->respaldo.ends_with(".json"));
  // The backup is datos.json as it was before the close.
  EXPECT_EQ(prueba::contenido(r->respaldo), prueba::json(prueba::datosTienda()));
}

TEST(Cierre, AnExistingArchiveIsSetAsideNotOverwritten) {
  TiendaCierre t;
  // Any content will do, even one that is no archive: the close moves the file away without
  // needing to read it.
  t.dir.escribir("cierre-2024.json", "el de antes");
  auto r = cerrar(t, 2024);
  ASSERT_OK(r);
  EXPECT_EQ(r->apartado, "cierre-2024-anterior-20260310-120000.json");
  EXPECT_EQ(prueba::contenido(t.dir / r->apartado), "el de antes");
  ArchivoCierre a;
  // The usual name now belongs to the new archive, and it decodes.
  EXPECT_OK(decodificarArchivo(t.archivoDe(2024), a));
}

}  // namespace
}  // namespace tarvelo
