/*
 * Tests the functions that read quotes out of plain rows: the state on a given day, the lookup by
 * number, and the grouping of lines into one record per quote. No store, lock or clock is
 * involved, since the reference day is passed in as text. Lookup and grouping both return pointers
 * into the rows they were given, so those rows must stay in place while a result is used.
 */
#include "sales/presu.h"

#include <gtest/gtest.h>

#include "store/data.h"

namespace tarvelo {
namespace {

// Just the exact words Aceptado and Rechazado stand on their own; any other text, even "Aceptado "
// with a trailing blank, is judged by the date. The last valid day is included: valid to
// 2025-03-07 is Pendiente on that day, and valid to 2025-03-06 is Vencido.
TEST(EstadoPresu, ThreeRulesAgainstTheReferenceDay) {
  struct Caso {
    const char* nombre;
    std::string estado, valido, dia, esperado;
  };
  const Caso casos[] = {
      {"accepted stands though expired", "Aceptado", "2025-01-01", "2025-03-07", "Aceptado"},
      {"rejected stands", "Rechazado", "", "2025-03-07", "Rechazado"},
      {"pending before its date", "Pendiente", "2025-03-08", "2025-03-07", "Pendiente"},
      {"pending on its last day", "Pendiente", "2025-03-07", "2025-03-07", "Pendiente"},
      {"pending the day after", "Pendiente", "2025-03-06", "2025-03-07", "Vencido"},
      {"no date never expires", "Pendiente", "", "2025-03-07", "Pendiente"},
      {"lower-case accepted follows the date", "aceptado", "2025-03-01", "2025-03-07", "Vencido"},
      {"unknown text follows the date", "Otro", "2025-03-09", "2025-03-07", "Pendiente"},
      {"blank state follows the date", "", "2025-02-01", "2025-03-07", "Vencido"},
      {"accepted with a blank", "Aceptado ", "2025-02-01", "2025-03-07", "Vencido"},
  };
  for (const Caso& c : casos) {
    Row r{{"estado", c.estado}, {"valido_hasta", c.valido}};
    EXPECT_EQ(estadoCalculado(r, c.dia), c.esperado) << c.nombre;
  }
}

// Blanks are trimmed from the number asked for but not from the stored one. Row 5, " 0012", is
// therefore not found even when asked for as " 0012 ", and "12" does not match "0012".
TEST(PresuRows, TrimmedExactAndNoneForBlank) {
  Data d;
  auto& t = d.rowsMut("presupuestos");
  t.push_back({{"nro", "0012"}, {"id", "1"}});
  t.push_back({{"nro", "12"}, {"id", "2"}});
  t.push_back({{"nro", "0012"}, {"id", "3"}});
  // A blank query must return nothing even though this row has an empty number to match.
  t.push_back({{"nro", ""}, {"id", "4"}});
  t.push_back({{"nro", " 0012"}, {"id", "5"}});

  // Gives ids in the order found, so the checks also fix that rows come back in stored order.
  auto ids = [&](std::string_view nro) {
    std::vector<std::string> out;
    for (const Row* r : presuRows(d, nro)) out.push_back(r->get("id"));
    return out;
  };
  EXPECT_EQ(ids("0012"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(ids("  0012\t"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(ids("12"), (std::vector<std::string>{"2"}));
  EXPECT_TRUE(ids("").empty());
  EXPECT_TRUE(ids("   ").empty());
  EXPECT_TRUE(ids("0013").empty());
  // The stored rows themselves, not copies.
  EXPECT_EQ(presuRows(d, "12").front(), &t[1]);
  // The same matches as positions in the table, which still work after the rows have moved.
  EXPECT_EQ(presuPosiciones(d, " 0012 "), (std::vector<size_t>{0, 2}));
}

std::vector<std::string> numeros(const std::vector<PresuFila>& fs) {
  std::vector<std::string> out;
  for (const auto& f : fs) out.push_back(f.Nro);
  return out;
}

TEST(PresuFilas, NewestNumberFirstUnreadableLastGreatestTextFirst) {
  std::vector<Row> rows;
  // -3 reads as a number below zero, so it lands after the unreadable texts, which count as 0.
  for (const char* n : {"0009", "abc", "0100", "", "0010", "zz", "9", "-3", "0"})
    rows.push_back({{"nro", n}});
  // Equal values (0009 and 9; "", abc, zz and 0 all count as 0) order by the greater text.
  EXPECT_EQ(numeros(presuFilas(rows, "2025-03-07")),
            (std::vector<std::string>{"0100", "0010", "9", "0009", "zz", "abc", "0", "", "-3"}));
}

// 9223372036854775808 is one above the largest signed 64-bit integer. If the two longest numbers
// were clamped or counted as 0 they would tie, and the greater text, "999...", would wrongly come
// before "1000...".
TEST(PresuFilas, NumbersLongerThanAnIntegerSortByTheirValue) {
  std::vector<Row> rows;
  for (const char* n : {"99999999999999999999", "100000000000000000000", "0042",
                        "9223372036854775808", "-99999999999999999999"})
    rows.push_back({{"nro", n}});
  EXPECT_EQ(numeros(presuFilas(rows, "2025-03-07")),
            (std::vector<std::string>{"100000000000000000000", "99999999999999999999",
                                      "9223372036854775808", "0042", "-99999999999999999999"}));
}

TEST(PresuFilas, OneRecordPerNumberFromItsFirstRowTotalsToTheCent) {
  // The lines of 0007 stand apart, with 0008 between them, and the second contradicts the first in
  // date, customer and state. The record's heading must come from the first row alone, while its
  // items and total use both.
  std::vector<Row> rows = {
      {{"nro", "0007"},
       {"fecha", "2025-03-01"},
       {"valido_hasta", "2025-03-05"},
       {"cliente", "Ana"},
       {"estado", "Pendiente"},
       {"usuario", "vero"},
       {"descuento", "10"},
       {"producto", "Yerba"},
       {"cantidad", "3"},
       {"precio_unit", "100.005"},
       {"total", "270.1"}},
      {{"nro", "0008"}, {"producto", "Sal"}, {"cantidad", "1"}, {"total", "5"}},
      {{"nro", "0007"},
       {"fecha", "2024-01-01"},
       {"cliente", "Otro"},
       {"estado", "Rechazado"},
       {"producto", "Remera"},
       {"variante", "M / Rojo"},
       {"unidad", "kg"},
       {"cantidad", "1.5"},
       {"precio_unit", "8000"},
       {"total", "0.105"}},
  };
  auto fs = presuFilas(rows, "2025-03-07");
  ASSERT_EQ(fs.size(), 2u);
  // 0008 is the higher number and takes position 0.
  const PresuFila& f = fs[1];
  EXPECT_EQ(f.Nro, "0007");
  EXPECT_EQ(f.Fecha, "2025-03-01");
  EXPECT_EQ(f.Cliente, "Ana");
  EXPECT_EQ(f.Estado, "Vencido");  // the first row's state, against the day
  EXPECT_EQ(f.Tag, "debe");
  EXPECT_EQ(f.Usuario, "vero");
  // Counts lines, not units, which would be 4.5.
  EXPECT_EQ(f.Cant, 2);
  EXPECT_DOUBLE_EQ(f.Total, 270.21);  // 270.1 + 0.105 = 270.205, half away from zero
  EXPECT_DOUBLE_EQ(f.Desc, 10);
  ASSERT_EQ(f.Items.size(), 2u);
  EXPECT_EQ(f.Items[0].Prod, "Yerba");
  EXPECT_EQ(f.Items[0].Cant, "3");
  EXPECT_DOUBLE_EQ(f.Items[0].Lista, 300.02);  // 300.015 to the cent
  EXPECT_FALSE(f.Items[0].Kg);
  EXPECT_EQ(f.Items[1].Prod, "Remera · M / Rojo");
  EXPECT_EQ(f.Items[1].Cant, "1,5 kg");
  EXPECT_TRUE(f.Items[1].Kg);
  // 1.5 x 8000: the list amount comes from quantity and price, and ignores the stored line total
  // of 0.105.
  EXPECT_DOUBLE_EQ(f.Items[1].Lista, 12000);
  ASSERT_EQ(f.rows.size(), 2u);
  // The record refers to the caller's rows, so that vector must outlive it.
  EXPECT_EQ(f.rows[1], &rows[2]);
}

// The class names are matched as exact text; the Tag of the expired quote above is the same
// "debe".
TEST(PresuFilas, BadgeClassPerState) {
  EXPECT_EQ(etiquetaPresu("Pendiente"), "afavor");
  EXPECT_EQ(etiquetaPresu("Vencido"), "debe");
  EXPECT_EQ(etiquetaPresu("Aceptado"), "ok");
  EXPECT_EQ(etiquetaPresu("Rechazado"), "sinstock");
}

}  // namespace
}  // namespace tarvelo
