/*
 * Checks the date arithmetic and the lists built on it: customers with old debts, suppliers past
 * their term, goods about to expire, and customer discounts. The debt tests fill a Data with text
 * rows, run agg over it and pass both to the function under test with a day from today(). A
 * ScopedClock fixes that day, so it must be alive when today() is called. The impagos cases show
 * the rule behind the ages: a balance is laid on the newest movements, and what it reaches is the
 * unpaid part.
 */
#include "store/deudas.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "store/descuentos.h"
#include "store/dias.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

TEST(DiasEntre, CountsCalendarDaysAndZeroForUnreadableDates) {
  struct Caso {
    const char *desde, *hasta;
    int dias;
  };
  // The sign follows the order of the dates, and 2024-02-29 makes the first two pairs two days
  // apart. An unreadable date on either side gives 0, the same answer as two equal dates, so a
  // caller can't tell them apart by the result.
  const Caso casos[] = {
      {"2024-03-01", "2024-02-28", -2},  {"2024-02-28", "2024-03-01", 2},
      {"2023-02-28", "2023-03-01", 1},   {"2024-05-31", "2024-05-31", 0},
      {"2023-12-31", "2025-01-01", 367}, {"2024-13-01", "2024-01-01", 0},
      {"2024-01-01", "31/12/2024", 0},   {"", "2024-01-01", 0},
  };
  for (const Caso& c : casos) EXPECT_EQ(diasEntre(c.desde, c.hasta), c.dias) << c.desde << c.hasta;
}

TEST(SumarDias, BadTextUnchangedAndBackOverTheMonthEnd) {
  EXPECT_EQ(sumarDias("2024-13-01", 5), "2024-13-01");
  EXPECT_EQ(sumarDias("2024-03-01", -2), "2024-02-28");
  EXPECT_EQ(sumarDias("2024-02-28", 2), "2024-03-01");
  EXPECT_EQ(sumarDias("2024-05-31", -30), "2024-05-01");
}

TEST(Impagos, LaysTheBalanceOnTheNewestMovements) {
  struct Caso {
    const char* nombre;
    std::vector<mov> movs;
    double saldo;
    std::vector<mov> esperado;
  };
  const Caso casos[] = {
      {"payments cover the oldest first",
       {{"2024-03-01", 100}, {"2024-03-10", 200}, {"2024-03-20", 300}},
       350,
       {{"2024-03-20", 300}, {"2024-03-10", 50}}},
      {"excess goes to the oldest taken",
       {{"2024-03-20", 200}, {"2024-03-10", 100}},
       1000,
       {{"2024-03-20", 200}, {"2024-03-10", 800}}},
      {"settled balance", {{"2024-03-20", 200}}, 0.004, {}},
      {"just over settled",
       {{"2024-03-20", 200}, {"2024-03-10", 100}},
       0.0041,
       {{"2024-03-20", 0.0041}}},
      {"no movements drops the balance", {}, 500, {}},
      {"zero and negative passed over",
       {{"2024-03-20", 0}, {"2024-03-15", -50}, {"2024-03-10", 100}},
       80,
       {{"2024-03-10", 80}}},
      {"same day keeps the given order",
       {{"2024-03-10", 10}, {"2024-03-10", 20}, {"2024-03-01", 5}},
       25,
       {{"2024-03-10", 10}, {"2024-03-10", 15}}},
      {"negative balance", {{"2024-03-10", 10}}, -5, {}},
  };
  for (const Caso& c : casos) {
    auto r = impagos(c.movs, c.saldo);
    // Stops on a size mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(r.size(), c.esperado.size()) << c.nombre;
    for (size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].fecha, c.esperado[i].fecha) << c.nombre;
      EXPECT_NEAR(r[i].monto, c.esperado[i].monto, 1e-9) << c.nombre;
    }
  }
}

// A sale on account: medio holds the same text the tests put in Config.cuenta_corriente, and the
// two must stay equal for the sale to count as debt.
Row ventaCC(const char* fecha, const char* cliente, const char* total) {
  return Row{{"fecha", fecha}, {"cliente", cliente},  {"medio", "Cuenta corriente"},
             {"total", total}, {"producto", "Yerba"}, {"cantidad", "1"}};
}

// Noon local time, far from either midnight, so today() gives exactly this date.
platform::TimePoint dia(int y, int m, int d) { return platform::fromLocal(y, m, d, 12); }

TEST(ClientesAtrasados, OldMeansMoreThanNDaysAgoOnTheUnpaidPart) {
  Data d;
  d.Config.cuenta_corriente = "Cuenta corriente";
  d.Tables["clientes"] = {
      Row{{"nombre", "Nuevo"}},                              // 05-01: exactly 30 days, not old
      Row{{"nombre", "Viejo"}},                              // 04-30: 31 days, old
      Row{{"nombre", "Pagado"}},                             // old sale paid off
      Row{{"nombre", "Grande"}},                             // larger old part, listed first
      Row{{"nombre", "SinMovs"}, {"saldo_inicial", "800"}},  // balance without movements
      Row{{"nombre", "Tipeado"},
          {"saldo_inicial", "400"},
          {"_saldo_fecha", "2024-04-20"},
          {"_saldo_movs", guardarMovs({{"2024-04-20", 400}})}},
  };
  // The lower-case "viejo" must join the customer Viejo, whose balance of 150 needs both sales.
  d.Tables["ventas"] = {
      ventaCC("2024-05-01", "Nuevo", "100"), ventaCC("2024-04-30", "viejo", "100"),
      ventaCC("2024-05-20", "Viejo", "50"),  ventaCC("2024-03-01", "Pagado", "100"),
      ventaCC("2024-05-30", "Pagado", "70"), ventaCC("2024-01-10", "Grande", "900"),
  };
  // Pagado owes 100 + 70 - 100 = 70, which lands on the sale of 05-30, so the March sale no longer
  // counts as unpaid.
  d.Tables["cobros"] = {Row{{"fecha", "2024-05-02"}, {"cliente", "Pagado"}, {"monto", "100"}}};
  platform::ScopedClock reloj(dia(2024, 5, 31));
  const std::string hoy = today();
  ASSERT_EQ(hoy, "2024-05-31");
  const Agg a = agg(d);

  auto l = clientesAtrasados(d, a, 30, hoy);
  // Nuevo is exactly 30 days old, Pagado's unpaid part is one day old, and SinMovs has no movement
  // to date its 800 by, which leaves three.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(
      l[0],
      (DeudaVieja{
          .Nombre = "Grande", .Saldo = 900, .Atraso = 900, .Desde = "2024-01-10", .Dias = 142}));
  EXPECT_EQ(l[1].Nombre, "Tipeado");  // the typed balance ages from the day it was typed
  EXPECT_EQ(l[1].Dias, 41);
  // Saldo is the whole debt, while Atraso holds just the part older than the limit: the 100 of
  // 04-30, without the 50 of 05-20.
  EXPECT_EQ(
      l[2],
      (DeudaVieja{
          .Nombre = "Viejo", .Saldo = 150, .Atraso = 100, .Desde = "2024-04-30", .Dias = 31}));

  // N = -1: every unpaid movement up to today counts, for each oldest date
  auto todos = clientesAtrasados(d, a, -1, hoy);
  // Keyed by name, so this checks who is listed and since when, not the order. SinMovs stays out
  // even with this limit.
  std::map<std::string, std::string> desde;
  for (const auto& x : todos) desde[x.Nombre] = x.Desde;
  EXPECT_EQ(desde, (std::map<std::string, std::string>{{"Grande", "2024-01-10"},
                                                       {"Nuevo", "2024-05-01"},
                                                       {"Pagado", "2024-05-30"},
                                                       {"Tipeado", "2024-04-20"},
                                                       {"Viejo", "2024-04-30"}}));
}

Row compraCC(const char* fecha, const char* prov, const char* costo) {
  return Row{{"fecha", fecha},
             {"proveedor", prov},
             {"medio", "Cuenta corriente"},
             {"cantidad", "1"},
             {"costo_unit", costo}};
}

TEST(ProveedoresVencidos, DueDayIsNotOverdueTheNextDayIs) {
  Data d;
  d.Config.cuenta_corriente = "Cuenta corriente";
  // "29,6" is read with a decimal comma and rounded to 30 days. An empty or non-numeric term gives
  // no due date, so those two suppliers are not listed however old the purchase.
  d.Tables["proveedores"] = {
      Row{{"nombre", "Treinta"}, {"plazo", "30"}},
      Row{{"nombre", "Redondo"}, {"plazo", "29,6"}},
      Row{{"nombre", "Vacio"}, {"plazo", ""}},
      Row{{"nombre", "Contado"}, {"plazo", "Contado"}},
  };
  d.Tables["compras"] = {
      compraCC("2024-05-01", "Treinta", "100"),
      compraCC("2024-05-01", "Redondo", "200"),
      compraCC("2023-01-01", "Vacio", "500"),
      compraCC("2023-01-01", "Contado", "500"),
  };
  const Agg a = agg(d);
  {
    // The inner block ends this clock before the one for the next day starts; the same aggregate
    // serves both days.
    platform::ScopedClock reloj(dia(2024, 5, 31));
    EXPECT_TRUE(proveedoresVencidos(d, a, today()).empty());
  }
  platform::ScopedClock reloj(dia(2024, 6, 1));
  auto l = proveedoresVencidos(d, a, today());
  ASSERT_EQ(l.size(), 2u);
  // Dias counts from the purchase and Vencido from the due date: 05-01 plus 30 days is 05-31, so
  // on 06-01 they are 31 and 1.
  EXPECT_EQ(l[0], (DeudaVieja{.Nombre = "Redondo",
                              .Saldo = 200,
                              .Atraso = 200,
                              .Desde = "2024-05-01",
                              .Dias = 31,
                              .Vence = "2024-05-31",
                              .Vencido = 1,
                              .Plazo = 30}));
  EXPECT_EQ(l[1].Nombre, "Treinta");
  EXPECT_EQ(l[1].Vencido, 1);
}

TEST(PorVencer, ListsStockedGoodsInTheWindowEarliestFirst) {
  Data d;
  // The window of 7 days includes its last day: 06-07 is in and 06-08 is out. Goods already
  // expired stay listed while they have stock. Services, empty stock and unreadable dates are left
  // out; "31/12/2024" must not pass for 0 days, which would read as expiring today.
  d.Tables["productos"] = {
      Row{{"nombre", "Leche"}, {"vence", " 2024-05-31 "}, {"stock_inicial", "3"}},
      Row{{"nombre", "Yogur"}, {"vence", "2024-05-30"}, {"stock_inicial", "2"}},
      Row{{"nombre", "Queso"},
          {"vence", "2024-06-07"},
          {"stock_inicial", "1.5"},
          {"unidad", "Kilo"}},
      Row{{"nombre", "Flete"},
          {"vence", "2024-05-31"},
          {"stock_inicial", "5"},
          {"tipo", "Servicio"}},
      Row{{"nombre", "Lejos"}, {"vence", "2024-06-08"}, {"stock_inicial", "1"}},
      Row{{"nombre", "Agotado"}, {"vence", "2024-05-31"}, {"stock_inicial", "0"}},
      Row{{"nombre", "Barra"}, {"vence", "31/12/2024"}, {"stock_inicial", "4"}},
      Row{{"nombre", "Viejo"}, {"vence", "2024-01-19"}, {"stock_inicial", "1"}},
  };
  platform::ScopedClock reloj(dia(2024, 5, 31));
  auto l = porVencer(d, agg(d), 7, today());
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& v : l) got.emplace_back(v.Nombre, v.Cuando());
  EXPECT_EQ(got,
            (std::vector<std::pair<std::string, std::string>>{{"Viejo", "venció hace 133 días"},
                                                              {"Yogur", "venció hace 1 día"},
                                                              {"Leche", "vence hoy"},
                                                              {"Queso", "vence en 7 días"}}));
  // The spaces around the stored date are gone in the result.
  EXPECT_EQ(l[2].Vence, "2024-05-31");
  EXPECT_TRUE(l[3].Kg);
  EXPECT_DOUBLE_EQ(l[3].Stock, 1.5);
}

TEST(Cuando, WordsForEachDistance) {
  const std::pair<int, const char*> casos[] = {
      {-12, "venció hace 12 días"}, {-1, "venció hace 1 día"}, {0, "vence hoy"},
      {1, "vence mañana"},          {2, "vence en 2 días"},    {1500, "vence en 1500 días"}};
  // Only Dias is set, so the wording can't depend on the other fields.
  for (auto [dias, txt] : casos) EXPECT_EQ(VenceItem{.Dias = dias}.Cuando(), txt) << dias;
}

TEST(DescuentoCliente, OnlyAboveZeroUpTo100AndTheFirstRowOfTheName) {
  Data d;
  // A discount above 100 counts as none instead of being cut to 100. Names match without regard to
  // case or outer spaces, so " COMA " finds the first row with 12.5 and the later "coma" with 30
  // is ignored.
  d.Tables["clientes"] = {
      Row{{"nombre", "Cien"}, {"descuento", "150"}}, Row{{"nombre", "Menos"}, {"descuento", "-5"}},
      Row{{"nombre", "Vacio"}, {"descuento", ""}},   Row{{"nombre", "Coma"}, {"descuento", "12,5"}},
      Row{{"nombre", "Tope"}, {"descuento", "100"}}, Row{{"nombre", "coma"}, {"descuento", "30"}},
  };
  const std::pair<const char*, double> casos[] = {
      {"Cien", 0}, {"Menos", 0}, {"Vacio", 0}, {" COMA ", 12.5}, {"Tope", 100}};
  for (auto [n, v] : casos) EXPECT_DOUBLE_EQ(descuentoCliente(d, n), v) << n;
}

}  // namespace
}  // namespace tarvelo
