/*
 * Checks how stored quote rows become an export sheet, which quote numbers may be archived at a
 * cut-off date, and how many quotes the hub shows as pending. Rows with the same nro form one
 * quote: the export and the hub take its state from the first row, while for archiving one
 * qualifying row is enough to take the number. The export and hub tests fix today with a
 * ScopedClock, since expiry depends on it; the archive tests pass the cut-off in instead. Tests
 * that read a Store hold its read lock during the call.
 */
#include "sales/presu_export.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "sales/rutas_presupuestos.h"
#include "store/registry.h"
#include "web/hubs.h"

namespace tarvelo {
namespace {

using C = std::vector<Celda>;

// The clock is a member, so today stays 7 March 2025 for as long as the fixture lives, and a test
// that declares one needs no clock of its own.
struct Exportable {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 7, 18, 5, 0)};
  Store s;
  Exportable() {
    auto& t = s.D.rowsMut("presupuestos");
    // First row of quote 0007, the source of its dates, client, state and sale number. Its total
    // is 2 x 1500 less 10 %, that is 2700.
    t.push_back({{"nro", "0007"},
                 {"fecha", "2025-03-01"},
                 {"valido_hasta", "2025-03-16"},
                 {"cliente", "Ana"},
                 {"producto", "Remera"},
                 {"variante", "M / Rojo"},
                 {"cantidad", "2"},
                 {"precio_unit", "1500"},
                 {"descuento", "10"},
                 {"total", "2700"},
                 {"estado", "Aceptado"},
                 {"venta", "000123"},
                 {"usuario", "vero"},
                 {"cargado_en", "2025-03-01 10:30:00"}});
    // Stored as Pendiente, but its validity ended on 5 March, two days before the fixture's today,
    // so the PDF form shows it as Vencido.
    t.push_back({{"nro", "0009"},
                 {"fecha", "2025-03-02"},
                 {"valido_hasta", "2025-03-05"},
                 {"producto", "Sal"},
                 {"cantidad", "1"},
                 {"precio_unit", "500"},
                 {"total", "500"},
                 {"estado", "Pendiente"},
                 {"usuario", "admin"},
                 {"cargado_en", "2025-03-02 09:00:00"}});
    // Second line of 0007, kept apart from the first by 0009 so that grouping has work to do. Its
    // fecha and cliente contradict the first row and it has no estado: if any of these leaked into
    // the export, the expected cells would differ.
    t.push_back({{"nro", "0007"},
                 {"fecha", "x"},
                 {"cliente", "Otro"},
                 {"producto", "Almendras"},
                 {"unidad", "kg"},
                 {"cantidad", ""},
                 {"precio_unit", "8000"},
                 {"descuento", "10"},
                 {"total", "0"},
                 {"usuario", "ana"},
                 {"cargado_en", "no es hora"}});
  }
};

TEST(PresuSet, PdfFormTenColumnsNewestFirstGroupedByQuote) {
  Exportable e;
  LecturaGuard g(e.s.mu);
  expSet x = presuSet(e.s, *findTable("presupuestos"), true);
  EXPECT_EQ(x.Archivo, "presupuestos");
  EXPECT_EQ(x.Titulo, "Presupuestos");
  EXPECT_EQ(x.Sub, "Exportado el 07/03/2025 18:05");
  EXPECT_EQ(x.Nota, "");
  EXPECT_EQ(x.Cols,
            (std::vector<std::string>{"Nº", "Fecha", "Válido hasta", "Cliente", "Producto",
                                      "Cantidad", "Precio unit.", "Desc.", "Total", "Estado"}));
  // Quantity and discount are "der" here because their cells are ready-made text such as "10 %";
  // the money columns still carry numbers.
  EXPECT_EQ(x.Tipos, (std::vector<std::string>{"text", "text", "text", "text", "text", "der",
                                               "money", "der", "money", "text"}));
  ASSERT_EQ(x.Filas.size(), 3u);
  // 0009 comes first although it is stored between the two lines of 0007: its fecha, 2 March, is
  // later than 1 March. The lines of 0007 then follow together in table order.
  EXPECT_EQ(x.Filas[0],
            (C{"0009", "02/03/2025", "05/03/2025", "", "Sal", "1", 500.0, "", 500.0, "Vencido"}));
  // This form has no columns for variant or sale number, so they are joined to the product and the
  // state.
  EXPECT_EQ(x.Filas[1], (C{"0007", "01/03/2025", "16/03/2025", "Ana", "Remera · M / Rojo", "2",
                           1500.0, "10 %", 2700.0, "Aceptado (venta 000123)"}));
  // Quote-wide values from the first row; the line's own quantity, prices and discount.
  EXPECT_EQ(x.Filas[2], (C{"0007", "01/03/2025", "16/03/2025", "Ana", "Almendras", "0 kg", 8000.0,
                           "10 %", 0.0, "Aceptado (venta 000123)"}));
}

TEST(PresuSet, FullFormFifteenColumnsWithCells) {
  Exportable e;
  LecturaGuard g(e.s.mu);
  expSet x = presuSet(e.s, *findTable("presupuestos"), false);
  EXPECT_EQ(x.Cols.size(), 15u);
  EXPECT_EQ(x.Cols, (std::vector<std::string>{"Nº", "Fecha", "Válido hasta", "Cliente", "Producto",
                                              "Variante", "Cantidad", "Precio unitario",
                                              "Descuento %", "Total", "Estado", "Nº de venta",
                                              "Motivo del rechazo", "Usuario", "Cargado"}));
  // Unlike the PDF form, quantity and discount are numeric here, so the rows below expect 2.0 and
  // 10.0 rather than text. The "date" cells are still dd/mm/yyyy strings.
  EXPECT_EQ(x.Tipos, (std::vector<std::string>{"text", "date", "date", "text", "text", "text",
                                               "num", "money", "pct", "money", "text", "text",
                                               "text", "text", "text"}));
  ASSERT_EQ(x.Filas.size(), 3u);
  // Variant, state and sale number each have their own cell, and the load time loses its seconds:
  // 10:30:00 becomes 10:30.
  EXPECT_EQ(x.Filas[1],
            (C{"0007", "01/03/2025", "16/03/2025", "Ana", "Remera", "M / Rojo", 2.0, 1500.0, 10.0,
               2700.0, "Aceptado", "000123", "", "vero", "01/03/2025 10:30"}));
  // A blank quantity is an empty cell; a load time that does not parse stays as stored.
  EXPECT_EQ(x.Filas[2],
            (C{"0007", "01/03/2025", "16/03/2025", "Ana", "Almendras", "", std::monostate{}, 8000.0,
               10.0, 0.0, "Aceptado", "000123", "", "ana", "no es hora"}));
}

TEST(PresuSet, ASecondStoreIsReadAlone) {
  // Needed for its clock; its three rows must not show up in the result, which has exactly one.
  Exportable e;
  Store viejo;
  // No estado is stored, so the state comes from the validity date: 2024-05-10 is long past on the
  // fixture's today.
  viejo.D.rowsMut("presupuestos")
      .push_back({{"nro", "0001"},
                  {"fecha", "2024-05-01"},
                  {"valido_hasta", "2024-05-10"},
                  {"producto", "Té"},
                  {"cantidad", "1"},
                  {"total", "10"}});
  // The lock taken is that of the store being read, not the fixture's.
  LecturaGuard g(viejo.mu);
  expSet x = presuSet(viejo, *findTable("presupuestos"), true);
  ASSERT_EQ(x.Filas.size(), 1u);
  EXPECT_EQ(x.Filas[0][0], Celda{"0001"});
  EXPECT_EQ(x.Filas[0][9], Celda{"Vencido"});  // against today, also for a closed year
}

// A row needs a fecha no later than the cut-off before its state matters. Then a rejected quote
// goes, an accepted one follows the date of its sale, and the others go by valido_hasta.
TEST(PresuArchivables, TheCloseBoundary) {
  struct Caso {
    const char* nombre;
    Row presu;
    bool va;
  };
  // The cut-off day itself is included: a sale dated 2024-12-31 and a validity ending that day
  // both let the quote go.
  const std::string H = "2024-12-31";
  const Caso casos[] = {
      {"accepted into a sale after the cut-off stays",
       {{"fecha", "2024-12-20"}, {"estado", "Aceptado"}, {"venta", "000200"}},
       false},
      {"accepted into a sale on or before it goes",
       {{"fecha", "2024-12-20"}, {"estado", "Aceptado"}, {"venta", "000100"}},
       true},
      {"accepted into a sale on the cut-off goes",
       {{"fecha", "2024-12-20"}, {"estado", "Aceptado"}, {"venta", "000150"}},
       true},
      {"accepted into a sale that no longer exists goes",
       {{"fecha", "2024-12-20"}, {"estado", "Aceptado"}, {"venta", "000999"}},
       true},
      {"rejected goes", {{"fecha", "2024-06-01"}, {"estado", "Rechazado"}}, true},
      {"pending valid after the cut-off stays",
       {{"fecha", "2024-12-30"}, {"estado", "Pendiente"}, {"valido_hasta", "2025-01-10"}},
       false},
      {"pending valid until the cut-off goes",
       {{"fecha", "2024-12-30"}, {"estado", "Pendiente"}, {"valido_hasta", "2024-12-31"}},
       true},
      {"unknown state by its date",
       {{"fecha", "2024-12-30"}, {"estado", "x"}, {"valido_hasta", "2024-01-01"}},
       true},
      {"pending without a date stays", {{"fecha", "2024-12-30"}, {"estado", "Pendiente"}}, false},
      {"made after the cut-off stays", {{"fecha", "2025-01-02"}, {"estado", "Rechazado"}}, false},
      {"a row without fecha never goes", {{"estado", "Rechazado"}}, false},
  };
  for (const Caso& c : casos) {
    Store s;
    // Dated before the cut-off on purpose: if this row counted instead of the next one, the first
    // case would be archived.
    s.D.rowsMut("ventas").push_back({{"nro", "000200"}, {"fecha", "2024-12-01"}});
    s.D.rowsMut("ventas").push_back(
        {{"nro", "000200"}, {"fecha", "2025-01-05"}});  // the later row counts
    s.D.rowsMut("ventas").push_back({{"nro", "000100"}, {"fecha", "2024-12-28"}});
    // This sale is also voided, and the quote accepted into it still goes by the sale's date.
    s.D.rowsMut("ventas").push_back({{"nro", "000150"}, {"fecha", "2024-12-31"}, {"anulada", "x"}});
    // Copied because the cases are const; the number is the same for each case, as each gets its
    // own Store.
    Row r = c.presu;
    r.set("nro", "0042");
    s.D.rowsMut("presupuestos").push_back(r);
    LecturaGuard g(s.mu);
    auto m = presuArchivables(s, H);
    EXPECT_EQ(m.count("0042") == 1, c.va) << c.nombre;
  }
}

TEST(PresuArchivables, OneQualifyingRowTakesTheWholeNumber) {
  Store s;
  auto& t = s.D.rowsMut("presupuestos");
  // Alone this row would hold 0001 back; the dated, rejected row after it is what qualifies the
  // number.
  t.push_back({{"nro", "0001"}, {"estado", "Rechazado"}});  // undated
  t.push_back({{"nro", "0001"}, {"fecha", "2024-02-01"}, {"estado", "Rechazado"}});
  // Old enough by fecha, but pending with no validity date, so it stays and 0001 is the only key
  // expected.
  t.push_back({{"nro", "0002"}, {"fecha", "2024-02-01"}, {"estado", "Pendiente"}});
  LecturaGuard g(s.mu);
  EXPECT_EQ(presuArchivables(s, "2024-12-31"), (std::map<std::string, bool>{{"0001", true}}));
}

TEST(PresuHub, OpenQuotesAreThePendingOnesByTheirFirstRow) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12, 0, 0)};
  instalarPresupuestos();
  Data d;
  auto& pr = d.rowsMut("presupuestos");
  pr.push_back({{"nro", "1"}, {"estado", "Aceptado"}, {"valido_hasta", "2025-03-01"}});
  pr.push_back({{"nro", "2"}, {"valido_hasta", ""}});
  // Quote 2 has two lines and must count once, since quotes are counted, not rows.
  pr.push_back({{"nro", "2"}, {"valido_hasta", ""}});
  pr.push_back({{"nro", "3"}, {"valido_hasta", "2025-03-14"}});  // expired
  pr.push_back({{"nro", "4"}, {"valido_hasta", "2025-03-15"}});  // valid today
  pr.push_back({{"nro", "5"}, {"estado", "Rechazado"}});
  pr.push_back({{"nro", "6"}, {"estado", "Pendiente"}, {"valido_hasta", "2025-04-01"}});
  pr.push_back({{"nro", "6"}, {"estado", "Rechazado"}});  // a later row does not decide
  // Stays empty if no entry has the label, so a missing counter fails the check instead of passing
  // unnoticed.
  std::string v;
  for (const HubDato& h : datosDe(d, "vender", "admin"))
    if (h.Label == "Presupuestos pendientes") v = h.Valor;
  // Quotes 2, 4 and 6. Quotes 1 and 5 drop out by state, and 3 expired the day before the clock's
  // 15 March.
  EXPECT_EQ(v, "3");
}

}  // namespace
}  // namespace tarvelo
