/*
 * Checks the change log from both ends: how entries are written into d.Cambios and how they are
 * shown. Single values, whole rows, movements and cancellations each have their own function, all
 * adding to the same list, whose entries draw their ids from d.Seq and their time from the pinned
 * clock. The list is capped, and a LoteCambios puts off the trimming until the outermost batch
 * ends. On the reading side, kindCambio picks a format from table and field titles, valorCambio
 * applies it, and cambiosFilas searches and lists the result.
 */
#include "store/cambios.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "store/registry.h"
#include "store/rows.h"

namespace tarvelo {
namespace {

// The clock stays pinned for the whole life of the fixture. The single-digit month, day, minute
// and second make missing zero padding show up in the stamps.
class CambiosTest : public ::testing::Test {
 protected:
  CambiosTest() : clock_(platform::fromLocal(2024, 3, 5, 14, 7, 9)) { u.Usuario = "ana"; }
  platform::ScopedClock clock_;
  Data d;
  User u;
};

// Seq holds the last number handed out, so from 10 the entry gets id 11 and Seq moves to 11.
TEST_F(CambiosTest, LogCambioWritesAStampedEntry) {
  d.Seq = 10;
  logCambio(d, u, "Productos", "Yerba", "Costo ($)", "", "1500");
  ASSERT_EQ(d.Cambios.size(), 1u);
  EXPECT_EQ(d.Cambios[0], (Cambio{"11", "2024-03-05 14:07:09", "ana", "Productos", "Yerba",
                                  "Costo ($)", "", "1500"}));
  EXPECT_EQ(d.Seq, 11);
}

TEST_F(CambiosTest, LogCambioOfEqualTextsWritesNothing) {
  d.Seq = 10;
  logCambio(d, u, "Productos", "Yerba", "Costo ($)", "1500", "1500");
  EXPECT_TRUE(d.Cambios.empty());
  // An entry that is not written must not use up a number either.
  EXPECT_EQ(d.Seq, 10);
  // Byte for byte: a trailing blank is a change.
  logCambio(d, u, "Productos", "Yerba", "Costo ($)", "1500", "1500 ");
  EXPECT_EQ(d.Cambios.size(), 1u);
}

// Rows and log entries share one counter, so their ids never coincide within a document: row 41,
// entry 42, row 43.
TEST_F(CambiosTest, IdsInterleaveWithRows) {
  d.Seq = 40;
  EXPECT_EQ(addRow(d, "productos", Row{{"nombre", "Yerba"}}).get("id"), "41");
  logCambio(d, u, "Productos", "Yerba", "Costo ($)", "1", "2");
  EXPECT_EQ(d.Cambios.back().ID, "42");
  EXPECT_EQ(addRow(d, "productos", Row{{"nombre", "Té"}}).get("id"), "43");
}

// The loop writes the texts 0 to 4999 under ids 1 to 5000. The next entry pushes out the oldest,
// so "1" comes first, while ids keep counting up to 5001.
TEST_F(CambiosTest, CapKeepsTheNewest5000) {
  for (int i = 0; i < 5000; ++i) logCambio(d, u, "T", "r", "c", "", std::to_string(i));
  ASSERT_EQ(d.Cambios.size(), 5000u);
  logCambio(d, u, "T", "r", "c", "", "nuevo");
  ASSERT_EQ(d.Cambios.size(), 5000u);
  EXPECT_EQ(d.Cambios.front().Despues, "1");
  EXPECT_EQ(d.Cambios.back().Despues, "nuevo");
  EXPECT_EQ(d.Cambios.back().ID, "5001");
}

// A log can arrive longer than the cap. One append makes 6201 entries, and the 1201 oldest go at
// once, so the one numbered 1201 becomes the first.
TEST_F(CambiosTest, CapTrimsAnOverlongLoadedLogInOneGo) {
  d.Cambios.resize(6200);
  for (size_t i = 0; i < d.Cambios.size(); ++i) d.Cambios[i].ID = std::to_string(i);
  logCambio(d, u, "T", "r", "c", "a", "b");
  ASSERT_EQ(d.Cambios.size(), 5000u);
  EXPECT_EQ(d.Cambios.front().ID, "1201");
  EXPECT_EQ(d.Cambios.back().Despues, "b");
}

// Inside a batch the log may grow past the cap: 5000 + 200 + 1 = 5201. The end of the inner batch
// trims nothing; the end of the outer one drops 201 entries, texts 0 to 200, leaving "201" in
// front.
TEST_F(CambiosTest, BatchTrimsOnceWhenTheOutermostEnds) {
  for (int i = 0; i < 5000; ++i) logCambio(d, u, "T", "r", "c", "", std::to_string(i));
  {
    LoteCambios lote(d);
    {
      LoteCambios interno(d);
      for (int i = 0; i < 200; ++i) logCambio(d, u, "T", "r", "c", "", "lote");
    }
    // A batch may still cut back to where it began.
    EXPECT_EQ(d.Cambios.size(), 5200u);
    // From an empty row to one with just a name gives a single entry, and writing it by this route
    // must not trim inside the batch either.
    logCambiosFila(d, u, *findTable("clientes"), Row{}, Row{{"nombre", "Ana"}});
    EXPECT_EQ(d.Cambios.size(), 5201u);
  }
  ASSERT_EQ(d.Cambios.size(), 5000u);
  EXPECT_EQ(d.Cambios.front().Despues, "201");
  EXPECT_EQ(d.Cambios.back().Despues, "Ana");
  // Outside a batch every append trims again.
  logCambio(d, u, "T", "r", "c", "", "suelto");
  EXPECT_EQ(d.Cambios.size(), 5000u);
}

// Fields are compared in the order of the table's registry. _rev and _foto differ but are not
// registered, so they leave no entry. All entries carry the new name, even the one that records
// the renaming.
TEST_F(CambiosTest, LogCambiosFilaUsesNewNameAndRegisteredFieldsOnly) {
  const Table& t = *findTable("productos");
  Row antes{{"nombre", "Yerba 1kg"}, {"costo", "1500"}, {"_rev", "3"}, {"margen", ""}};
  Row despues{{"nombre", "Yerba 1 kg"},
              {"costo", "1600"},
              {"_rev", "4"},
              {"codigo", " Y1"},
              {"_foto", "abc"}};
  logCambiosFila(d, u, t, antes, despues);
  ASSERT_EQ(d.Cambios.size(), 3u);
  // Registry order: codigo, nombre, ..., costo; the missing margen equals "".
  EXPECT_EQ(d.Cambios[0].Campo, "Código");
  EXPECT_EQ(d.Cambios[0].Despues, " Y1");  // untrimmed
  EXPECT_EQ(d.Cambios[1].Campo, "Producto");
  EXPECT_EQ(d.Cambios[1].Antes, "Yerba 1kg");
  EXPECT_EQ(d.Cambios[2].Campo, "Costo ($)");
  for (const Cambio& c : d.Cambios) {
    EXPECT_EQ(c.Tabla, "Productos");
    EXPECT_EQ(c.Registro, "Yerba 1 kg");
  }
}

// Movements are compared more loosely than plain rows: amounts as numbers with half a cent of
// tolerance, texts without surrounding blanks. A reason for the date is not logged by itself.
TEST_F(CambiosTest, LogCambiosMovComparesAmountsAndTrimmedTexts) {
  const Table& t = *findTable("gastos");
  Row base{{"fecha", "2024-03-05"}, {"categoria", "Luz"}, {"descripcion", "Factura"},
           {"medio", "Efectivo"},   {"monto", "1500"},    {"motivo_fecha", ""}};
  struct Case {
    const char* name;
    const char* key;
    const char* value;
    size_t entries;
  } cases[] = {
      {"amount below half a cent", "monto", "1500.004", 0},
      {"amount by a cent", "monto", "1500.01", 1},
      {"amount written otherwise", "monto", "1500.00", 0},
      {"reason for the date alone", "motivo_fecha", "me olvidé", 0},
      {"text only by surrounding spaces", "descripcion", "  Factura ", 0},
      {"text", "medio", "Transferencia", 1},
  };
  for (const auto& c : cases) {
    // A fresh document per case, so the count belongs to that case alone.
    Data dd;
    Row after = base;
    after.set(c.key, c.value);
    logCambiosMov(dd, u, t, base, after);
    EXPECT_EQ(dd.Cambios.size(), c.entries) << c.name;
  }
  Row after = base;
  after.set("monto", "1500.01");
  after.set("fecha", "2024-03-06");
  // Fecha comes first although monto was set first, because the order is the registry's. The
  // record text still says 05/03/2024: it describes the movement as it was before the edit, the
  // one a reader would look for.
  logCambiosMov(d, u, t, base, after);
  ASSERT_EQ(d.Cambios.size(), 2u);
  EXPECT_EQ(d.Cambios[0].Campo, "Fecha");
  // The id is copied from the entry itself, which leaves it out of the comparison.
  EXPECT_EQ(d.Cambios[1], (Cambio{d.Cambios[1].ID, "2024-03-05 14:07:09", "ana", "Gastos",
                                  "Luz Factura · del 05/03/2024", "Monto ($)", "1500", "1500.01"}));
}

// With no description the text closes up without a stray blank or separator. The old amount is
// stored trimmed but otherwise as written.
TEST_F(CambiosTest, LogCambiosMovRecordWithoutDescription) {
  Row antes{{"fecha", "2024-03-05"}, {"categoria", "Luz"}, {"monto", " 10 "}};
  Row despues{{"fecha", "2024-03-05"}, {"categoria", "Luz"}, {"monto", "20"}};
  logCambiosMov(d, u, *findTable("gastos"), antes, despues);
  ASSERT_EQ(d.Cambios.size(), 1u);
  EXPECT_EQ(d.Cambios[0].Registro, "Luz · del 05/03/2024");
  EXPECT_EQ(d.Cambios[0].Antes, "10");  // trimmed
}

// Only one line is passed in; the others are found through its nro. 000011 stays out, "YERBA" is
// not listed again beside "Yerba", and a variant is added to its product.
TEST_F(CambiosTest, LogAnulaOfASaleNamesAllItsLines) {
  auto& ventas = d.rowsMut("ventas");
  ventas.push_back(Row{{"nro", "000011"}, {"producto", "Café"}});
  ventas.push_back(
      Row{{"nro", "000012"}, {"producto", "Yerba"}, {"cliente", " Ana "}, {"fecha", "2024-03-05"}});
  ventas.push_back(Row{{"nro", "000012"}, {"producto", "Azúcar"}});
  ventas.push_back(Row{{"nro", "000012"}, {"producto", "YERBA"}});
  ventas.push_back(Row{{"nro", "000012"}, {"producto", "Remera"}, {"variante", "M"}});
  // The amount in the text is the one given here; the rows carry none.
  logAnula(d, u, "ventas", ventas[1], "cliente arrepentido", 1500);
  ASSERT_EQ(d.Cambios.size(), 1u);
  const Cambio& c = d.Cambios[0];
  EXPECT_EQ(c.Tabla, "Ventas");
  EXPECT_EQ(c.Registro, "Venta 000012 · Yerba, Azúcar, Remera · M · Ana · $ 1.500");
  EXPECT_EQ(c.Campo, "Anulación");
  EXPECT_EQ(c.Antes, "del 05/03/2024");
  EXPECT_EQ(c.Despues, "anulado: cliente arrepentido");
}

TEST_F(CambiosTest, LogAnulaOfOtherMovements) {
  struct Case {
    const char* tabla;
    Row row;
    double monto;
    const char* tablaTitulo;
    const char* registro;
  } cases[] = {
      {"compras",
       Row{{"nro", "000007"},
           {"producto", "Yerba"},
           {"proveedor", "Distri SA "},
           {"fecha", "2024-03-01"}},
       2000, "Compras", "Compra 000007 · Yerba · Distri SA · $ 2.000"},
      {"cobros", Row{{"cliente", "Ana"}, {"fecha", "2024-03-01"}}, 500.5, "Cobros",
       "Ana · $ 500,50"},
      {"pagos", Row{{"proveedor", "Distri SA"}, {"fecha", "2024-03-01"}}, 100,
       "Pagos a proveedores", "Distri SA · $ 100"},
      {"gastos", Row{{"categoria", "Luz"}, {"fecha", "2024-03-01"}}, 350, "Gastos", "$ 350"},
  };
  for (const auto& c : cases) {
    Data dd;
    logAnula(dd, u, c.tabla, c.row, "error", c.monto);
    ASSERT_EQ(dd.Cambios.size(), 1u) << c.tabla;
    EXPECT_EQ(dd.Cambios[0].Tabla, c.tablaTitulo);
    EXPECT_EQ(dd.Cambios[0].Registro, c.registro);
    EXPECT_EQ(dd.Cambios[0].Antes, "del 01/03/2024");
  }
}

// Titles must match exactly, case included. A field text may carry a note in brackets after the
// title, as with a cost changed by a purchase, but "Costo ($)x" is not taken for the cost. An
// empty kind means that no number format applies.
TEST(KindCambio, ByTitleAndFieldText) {
  struct Case {
    const char* titulo;
    const char* campo;
    const char* kind;
  } cases[] = {
      {"Productos", "Costo ($)", "money"},
      {"Productos", "Margen %", "pct"},
      {"Productos", "Producto", ""},
      {"Productos", "Stock inicial", "num"},
      {"Productos", "Costo ($) (por compra 000007)", "money"},
      {"Productos", "Costo ($)x", ""},
      {"Gastos", "Monto ($)", "money"},
      {"Configuración", "Margen por defecto", "num"},
      {"Configuración", "Aviso de vencimiento (días)", "num"},
      {"Configuración", "Billetes para el vuelto", ""},
      {"Nada", "Costo ($)", ""},
      {"productos", "Costo ($)", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kindCambio(c.titulo, c.campo), c.kind) << c.titulo << " / " << c.campo;
}

// Dates and true/false are recognised without a kind, while numbers are formatted only when one is
// given. Whatever does not fit, such as February 30 or "abc" as money, comes back as it was
// stored. Text of blanks alone turns empty, yet "Yerba " keeps its trailing blank.
TEST(ValorCambio, PrettyPrintsByKind) {
  struct Case {
    const char* kind;
    const char* valor;
    const char* shown;
  } cases[] = {
      {"", "2024-03-05", "05/03/2024"},
      {"", "2024-02-30", "2024-02-30"},  // not a real date
      {"", "2024-02-29", "29/02/2024"},
      {"", "true", "Sí"},
      {"", "false", "No"},
      {"", "   ", ""},
      {"money", "1500.5", "1.500,50"},
      {"money", "3", "3"},
      {"money", "-20", "-20"},
      {"pct", "12.5", "12,5"},
      {"pct", "12", "12"},
      {"num", "2.5", "2,5"},
      {"num", "1234567", "1.234.567"},
      {"money", "abc", "abc"},
      {"", "1500.5", "1500.5"},
      {"", "Yerba ", "Yerba "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(valorCambio(c.kind, c.valor), c.shown) << c.kind << " / " << c.valor;
}

// The field is a money column of Productos, so values passed here are shown as amounts: "1500.5"
// appears as "1.500,50".
Cambio entrada(int i, std::string registro, std::string antes = "", std::string despues = "x") {
  return Cambio{std::to_string(i), "2024-03-05 14:07:09", "ana",
                "Productos",       std::move(registro),   "Costo ($)",
                std::move(antes),  std::move(despues)};
}

// Of 600 entries the newest 500 are listed, from P600 down to P101. The shown time drops the
// seconds.
TEST(CambiosFilas, NewestFirstPrettyPrintedAndCapped) {
  std::vector<Cambio> log;
  for (int i = 1; i <= 600; ++i) log.push_back(entrada(i, "P" + std::to_string(i), "1500.5", "2"));
  CambiosData out = cambiosFilas(log, "");
  ASSERT_EQ(out.Rows.size(), 500u);
  EXPECT_EQ(out.Rows[0].Registro, "P600");
  EXPECT_EQ(out.Rows[499].Registro, "P101");
  EXPECT_EQ(out.Rows[0], (CambioRow{"05/03/2024 14:07", "ana", "Productos", "P600", "Costo ($)",
                                    "1.500,50", "2"}));
}

// The two matches lie under 898 newer entries, so the search has to cover the whole log before the
// limit of 500 applies. Case and accents are ignored, and Q gives back the query just as typed.
TEST(CambiosFilas, SearchReachesBackAndMatchesRawValues) {
  std::vector<Cambio> log;
  log.push_back(entrada(1, "Azúcar común"));
  log.push_back(entrada(2, "Azucar fina", "1500.5"));
  for (int i = 3; i <= 900; ++i) log.push_back(entrada(i, "Yerba"));
  CambiosData out = cambiosFilas(log, "  AZUCAR ");
  EXPECT_EQ(out.Q, "  AZUCAR ");
  ASSERT_EQ(out.Rows.size(), 2u);
  EXPECT_EQ(out.Rows[0].Registro, "Azucar fina");
  EXPECT_EQ(out.Rows[1].Registro, "Azúcar común");
  // The stored form of a value finds it as well as the shown one.
  EXPECT_EQ(cambiosFilas(log, "1500.5").Rows.size(), 1u);
  // The same entry is found by the stored "1500.5" and by the "1.500,50" the user reads on the
  // page.
  EXPECT_EQ(cambiosFilas(log, "1.500,50").Rows.size(), 1u);
  // Every word must occur.
  EXPECT_EQ(cambiosFilas(log, "azucar fina").Rows.size(), 1u);
  CambiosData none = cambiosFilas(log, "inexistente");
  EXPECT_TRUE(none.Rows.empty());
  EXPECT_EQ(none.Q, "inexistente");
}

}  // namespace
}  // namespace tarvelo
