/*
 * Checks the list of customers who owe on the running account, first as data and then as the page
 * served over HTTP. One loader fills a small shop whose balances and ages are known for
 * 2024-05-31, and the three tests share it. The data tests pass that day in as an argument, while
 * the page test pins the clock, since its request carries no date.
 */
#include "reports/deudores.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "reports/rutas.h"
#include "store/movs.h"
#include "store/registry.h"
#include "tests/web/marco.h"
#include "web/http.h"

namespace tarvelo {
namespace {

constexpr const char* kCC = "Cuenta corriente";

Row venta(const char* fecha, const char* cliente, const char* total) {
  return Row{{"fecha", fecha}, {"cliente", cliente},  {"medio", kCC},
             {"total", total}, {"producto", "Yerba"}, {"cantidad", "1"}};
}

void tienda(Data& d) {
  d.Config.cuenta_corriente = kCC;
  d.Config.negocio = "Sol";
  d.Config.deuda_dias = 30;
  auto& c = d.rowsMut(tabla::clientes);
  c.push_back(Row{{"nombre", "Zoe"}, {"whatsapp", "11 4444-5555"}});  // 100, today
  c.push_back(Row{{"nombre", "Ana"}});                                // 100, yesterday
  c.push_back(Row{{"nombre", "Beto"}});                               // 500, 40 days ago
  // Casi and Apenas sit on either side of half a cent: 0.004 is left out of the list, 0.005 stays
  // in.
  c.push_back(Row{{"nombre", "Casi"}, {"saldo_inicial", "0.004"}});
  c.push_back(Row{{"nombre", "Apenas"}, {"saldo_inicial", "0.005"}});
  c.push_back(Row{{"nombre", "Pagó"}});
  auto& v = d.rowsMut(tabla::ventas);
  v.push_back(venta("2024-05-31", "Zoe", "100"));
  // The sale says ana and the customer is Ana, yet the balance reaches her: names match whatever
  // their case.
  v.push_back(venta("2024-05-30", "ana", "100"));
  v.push_back(venta("2024-04-21", "Beto", "500"));
  v.push_back(venta("2024-04-01", "Pagó", "300"));
  d.rowsMut(tabla::cobros)
      .push_back(Row{
          {"fecha", "2024-04-02"}, {"cliente", "Pagó"}, {"medio", "Efectivo"}, {"monto", "300"}});
}

TEST(DeudoresData, BalancesOrderAndOldestUnpaidDates) {
  Data d;
  tienda(d);
  const DeudoresData dd = deudoresData(d, false, "2024-05-31");
  std::vector<std::tuple<std::string, double, std::string, int>> got;
  for (const DeudorRow& r : dd.Rows) got.emplace_back(r.Nombre, r.Saldo, r.Desde, r.Dias);
  // Largest balance first; on equal balances Ana precedes Zoe although she was loaded later.
  // Beto's 40 days are 9 left in April plus 31 in May. Apenas has only an opening balance and no
  // dated movement, hence the empty date and 0 days.
  EXPECT_EQ(got, (std::vector<std::tuple<std::string, double, std::string, int>>{
                     {"Beto", 500, "2024-04-21", 40},
                     {"Ana", 100, "2024-05-30", 1},
                     {"Zoe", 100, "2024-05-31", 0},
                     {"Apenas", 0.005, "", 0}}));
  EXPECT_DOUBLE_EQ(dd.Total, 700.005);
  EXPECT_EQ(dd.Rows[0].Cuenta, "/clientes/cuenta?nombre=Beto");
  EXPECT_EQ(dd.Rows[0].PDF, "/clientes/cuenta?pdf=1&nombre=Beto");
  EXPECT_EQ(dd.Rows[2].Texto,
            "Hola Zoe, te paso tu estado de cuenta en Sol: saldo pendiente $100.");
  EXPECT_TRUE(dd.Rows[2].HasWA);
  EXPECT_FALSE(dd.Rows[1].HasWA);
  EXPECT_NE(dd.Rows[2].WA.find("?text=Hola%20Zoe%2C%20te"), std::string::npos) << dd.Rows[2].WA;

  // With the filter on, Beto's 40 days pass the limit of 30, while Apenas, who has no date, does
  // not count as overdue.
  const DeudoresData viejos = deudoresData(d, true, "2024-05-31");
  ASSERT_EQ(viejos.Rows.size(), 1u);
  EXPECT_EQ(viejos.Rows[0].Nombre, "Beto");
  EXPECT_TRUE(viejos.Atrasados);
}

TEST(DeudoresData, NonPositiveDaysMean30) {
  for (int64_t n : {int64_t(0), int64_t(-3)}) {
    Data d;
    tienda(d);
    // Must follow tienda, which sets 30 itself.
    d.Config.deuda_dias = n;
    EXPECT_EQ(deudoresData(d, true, "2024-05-31").DeudaDias, 30) << n;
  }
  EXPECT_EQ(haceDias(0), "hoy");
  EXPECT_EQ(haceDias(1), "ayer");
  EXPECT_EQ(haceDias(40), "hace 40 días");
}

TEST(DeudoresPagina, RightBeforeTheListAndTheEmptyLine) {
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  m.usuario("ana", "admin");
  m.usuario("dep", "deposito");
  auto w = m.pedir("GET", "/clientes/deudores", {{"Cookie", "zqx=" + m.sesion("dep")}});
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"),
            "/?err=" + escaparQuery("No tenés permiso para ver cuentas corrientes."));

  // Has to run before tienda fills the store, as the empty line shows only while nobody owes.
  w = m.pedir("GET", "/clientes/deudores", {{"Cookie", "zqx=" + m.sesion("ana")}});
  ASSERT_EQ(w->status(), 200);
  EXPECT_NE(w->escrito().find("Nadie te debe plata en cuenta corriente. 🎉"), std::string::npos);

  tienda(m.s.D);
  m.s.D.Config.deuda_dias = -1;
  // Without the pinned clock the age in the page would grow with the real date and no longer read
  // 40 days.
  platform::ScopedClock reloj(platform::fromLocal(2024, 5, 31, 12));
  w = m.pedir("GET", "/clientes/deudores?filtro=atrasados", {{"Cookie", "zqx=" + m.sesion("ana")}});
  ASSERT_EQ(w->status(), 200);
  const std::string b = w->escrito();
  EXPECT_NE(b.find("Clientes que te deben desde hace más de 30 días."), std::string::npos);
  EXPECT_NE(b.find("21/04/2024 (hace 40 días)"), std::string::npos) << b;
  EXPECT_EQ(b.find(">Zoe<"), std::string::npos);
  EXPECT_NE(b.find("href=\"/t/clientes?filtro=atrasados\""), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
