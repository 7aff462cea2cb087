/*
 * Tests the customer's account statement from the stored rows to what the user gets. cuentaMovs
 * turns one customer's sales, returns, payments and opening balance into movements with a running
 * balance; textoCuenta, cuentaPDF and the /clientes/cuenta page present the result. The same
 * balance can also be reached through the buckets of movsPorCliente, with saldoCuenta or the
 * debtors list, and the tests hold these ways to equal results. juan fills the data that several
 * tests share. Names are compared folded, so "juan", "Juan" and "JUAN" are one customer.
 */
#include "reports/cuenta.h"

#include <gtest/gtest.h>

#include <fstream>

#include "exchange/nombre_archivo.h"
#include "platform/clock.h"
#include "reports/deudores.h"
#include "reports/rutas.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/movs.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "tests/carpeta_temporal.h"
#include "tests/exchange/lectores.h"
#include "tests/web/marco.h"
#include "web/http.h"

namespace tarvelo {
namespace {

constexpr const char* kCC = "Cuenta corriente";
// Of a sale of 1000, just the 400 on account is a debt. Its method is spelled in lower case, so it
// has to be matched folded against kCC.
constexpr const char* kSplit =
    R"([{"medio":"Efectivo","monto":600},{"medio":"cuenta corriente","monto":400}])";

Row linea(const char* fecha, const char* nro, const char* medio, const char* prod, const char* cant,
          const char* total) {
  return Row{{"fecha", fecha},   {"cliente", "Juan"}, {"nro", nro},    {"medio", medio},
             {"producto", prod}, {"cantidad", cant},  {"total", total}};
}

// One customer's movements, each step of the statement exercised once.
void juan(Data& d) {
  d.Config.cuenta_corriente = kCC;
  d.Config.negocio = "Almacén Sol";
  auto& v = d.rowsMut(tabla::ventas);
  // Three rows of sale 7 make one movement of 3000 + 4500 + 500 = 8000. They differ in what the
  // text shows: a plain count, a weight with its unit and a variant, the last with another
  // spelling of the method.
  v.push_back(linea("2024-03-05", "7", kCC, "Yerba", "2", "3000"));
  Row l2 = linea("2024-03-05", "7", kCC, "Queso", "1.5", "4500");
  l2.set("unidad", "kg");
  v.push_back(l2);
  Row l3 = linea("2024-03-05", "7", "cuenta CORRIENTE", "Remera", "1", "500");
  l3.set("variante", "M / Rojo");
  v.push_back(l3);
  // Both rows carry the whole split, and grupo ties them together: the sale adds 400 once, not
  // once per row.
  Row s1 = linea("2024-03-02", "8", "Dividido", "Arroz", "1", "700");
  s1.set("grupo", "g8");
  s1.set("_split", kSplit);
  v.push_back(s1);
  Row s2 = linea("2024-03-02", "8", "Dividido", "Fideos", "1", "300");
  s2.set("grupo", "g8");
  s2.set("_split", kSplit);
  v.push_back(s2);
  v.push_back(linea("2024-03-01", "9", "Efectivo", "Pan", "1", "100"));  // cash: nothing
  Row anulada = linea("2024-03-01", "10", kCC, "Vino", "1", "999");
  anulada.set("anulada", "2024-03-01");
  v.push_back(anulada);
  // Without a number the sale stands as its own movement and the text leaves the number out.
  v.push_back(linea("2024-03-06", "", kCC, "Sal", "1", "50"));
  // cambio_de makes it an exchange: what is taken away adds 800, and the return below with cambio
  // 11 takes 500 off.
  Row cambio = linea("2024-03-06", "11", kCC, "Remera", "1", "800");
  cambio.set("cambio_de", "7");
  v.push_back(cambio);
  Row otro = linea("2024-03-01", "12", kCC, "Leche", "1", "77");
  otro.set("cliente", "Ana");
  v.push_back(otro);

  auto& dv = d.rowsMut(tabla::devoluciones);
  dv.push_back(Row{{"fecha", "2024-03-06"},
                   {"cliente", "juan"},
                   {"medio", "Efectivo"},
                   {"monto", "100"},
                   {"producto", "Pan"},
                   {"cantidad", "1"}});
  dv.push_back(Row{{"fecha", "2024-03-06"},
                   {"cliente", "Juan"},
                   {"medio", kCC},
                   {"monto", "500"},
                   {"producto", "Remera"},
                   {"cantidad", "1"},
                   {"cambio", "11"}});
  // The movement gets 400, the part on account in the split, and not the 300 of monto.
  dv.push_back(Row{{"fecha", "2024-03-05"},
                   {"cliente", "Juan"},
                   {"medio", "Dividido"},
                   {"monto", "300"},
                   {"producto", "Fideos"},
                   {"cantidad", "1"},
                   {"_split", kSplit}});

  auto& co = d.rowsMut(tabla::cobros);
  // Stored out of date order, so the statement has to sort: this payment of the 5th comes after
  // the one of the 1st in the result.
  co.push_back(Row{{"fecha", "2024-03-05"},
                   {"cliente", "JUAN"},
                   {"medio", "Efectivo"},
                   {"monto", "1000"},
                   {"nota", "a cuenta"}});
  co.push_back(Row{{"fecha", "2024-03-04"},
                   {"cliente", "Juan"},
                   {"medio", "Tarjeta"},
                   {"monto", "2000"},
                   {"anulada", " x "}});
  co.push_back(Row{
      {"fecha", "2024-03-01"}, {"cliente", "Juan"}, {"medio", "Transferencia"}, {"monto", "200"}});

  // A negative opening balance is credit in the customer's favour, so the statement starts at
  // -500.
  d.rowsMut(tabla::clientes)
      .push_back(Row{{"nombre", "Juan"}, {"saldo_inicial", "-500"}, {"whatsapp", "11 5555-1234"}});
  d.rowsMut(tabla::clientes).push_back(Row{{"nombre", "Ana"}});
}

TEST(CuentaMovs, EveryStepOfTheStatementOverOneCustomer) {
  Data d;
  juan(d);
  const Cuenta c = cuentaMovs(d, "juan");
  // After the text come debit, credit and balance, each balance being the one before plus debit
  // less credit: -300 + 8000 = 7700. Rows go by date; within the 5th the order is sale, return,
  // payment, and the undated opening balance leads.
  const std::vector<MovCC> esperado = {
      {"", "Saldo inicial", 0, 500, -500},
      {"2024-03-01", "Cobro (Transferencia)", 0, 200, -700},
      {"2024-03-02", "Venta nro. 8 (parte en cuenta corriente)", 400, 0, -300},
      {"2024-03-05", "Venta nro. 7: 2 x Yerba, 1,5 kg x Queso, 1 x Remera · M / Rojo", 8000, 0,
       7700},
      {"2024-03-05", "Devolución: 1 x Fideos", 0, 400, 7300},
      {"2024-03-05", "Cobro (Efectivo) - a cuenta", 0, 1000, 6300},
      {"2024-03-06", "Venta: 1 x Sal", 50, 0, 6350},
      {"2024-03-06", "Cambio (venta nro. 11, de la 7): se lleva 1 x Remera", 800, 0, 7150},
      {"2024-03-06", "Cambio (venta nro. 11): trae 1 x Remera", 0, 500, 6650},
  };
  EXPECT_EQ(c.Movs, esperado);
  EXPECT_DOUBLE_EQ(c.Saldo, 6650);
}

TEST(CuentaMovs, OpeningBalanceRows) {
  struct Caso {
    const char* nombre;
    Row cliente;
    std::vector<MovCC> movs;
  };
  // The date is shown when the balance came from a year close, marked by _cierre; a typed balance
  // stays undated even with _saldo_fecha set. An amount of 0.0000000001 gives no row and a balance
  // of 0.
  const Caso casos[] = {
      {"carried by a close, dated",
       Row{{"nombre", "Eva"},
           {"saldo_inicial", "1200"},
           {"_cierre", "2024"},
           {"_saldo_fecha", "2025-01-01"}},
       {{"2025-01-01", "Saldo que venía del año 2024 (año cerrado)", 1200, 0, 1200}}},
      {"typed, undated",
       Row{{"nombre", "Eva"}, {"saldo_inicial", "300"}, {"_saldo_fecha", "2025-02-01"}},
       {{"", "Saldo inicial", 300, 0, 300}}},
      {"too small to show", Row{{"nombre", "Eva"}, {"saldo_inicial", "0.0000000001"}}, {}},
      {"none", Row{{"nombre", "Eva"}}, {}},
  };
  for (const Caso& c : casos) {
    Data d;
    d.rowsMut(tabla::clientes).push_back(c.cliente);
    const Cuenta cu = cuentaMovs(d, "Eva");
    EXPECT_EQ(cu.Movs, c.movs) << c.nombre;
    EXPECT_DOUBLE_EQ(cu.Saldo, c.movs.empty() ? 0 : c.movs.back().S) << c.nombre;
  }
}

TEST(TextoCuenta, BalanceThresholdsAndTheFooterOnlyForADebt) {
  Config c;
  c.negocio = "Almacén Sol";
  c.empresa.Pie = "Alias: sol.mp";
  const std::string hola = "Hola Juan, te paso tu estado de cuenta en Almacén Sol: ";
  // Half a cent is already a debt: 0.005 is shown rounded as $0,01, while 0.004 and -0.003 count
  // as settled.
  const std::pair<double, std::string> casos[] = {
      {1500.5, "saldo pendiente $1.500,50. Alias: sol.mp"},
      {0.005, "saldo pendiente $0,01. Alias: sol.mp"},
      {0.004, "estás al día. ¡Gracias!"},
      {0, "estás al día. ¡Gracias!"},
      {-0.003, "estás al día. ¡Gracias!"},
      {-0.01, "tenés un saldo a favor de $0,01."},
  };
  for (const auto& [saldo, fin] : casos) EXPECT_EQ(textoCuenta(c, "Juan", saldo), hola + fin);
  c.empresa.Pie.clear();
  EXPECT_EQ(textoCuenta(c, "Juan", 10), hola + "saldo pendiente $10.");
}

// The debtors page buckets the rows once; each bucket must give the statement
// the per-customer form gives, rows and order included.
TEST(MovsPorCliente, BucketsGiveTheSameStatementsAsThePerCustomerForm) {
  Data d;
  juan(d);
  // A second row for the same folded name: the first one's -500 must win over this 999, and the
  // debtors list must not gain a fourth row.
  d.rowsMut(tabla::clientes).push_back(Row{{"nombre", "JUAN"}, {"saldo_inicial", "999"}});
  // Has an opening balance but no movements, so its bucket may be missing; the lookup below then
  // uses the empty kNada.
  d.rowsMut(tabla::clientes).push_back(Row{{"nombre", "Nadie"}, {"saldo_inicial", "10"}});
  d.rowsMut(tabla::ventas).push_back(linea("2024-03-01", "13", kCC, "Té", "1", "5"));
  d.rowsMut(tabla::ventas).back().set("cliente", "ANA");
  const MovsPorCliente b = movsPorCliente(d);
  const DeudoresData dd = deudoresData(d, false, "2024-03-10");
  ASSERT_EQ(dd.Rows.size(), 3u);
  for (const DeudorRow& row : dd.Rows) {
    const Cuenta sola = cuentaMovs(d, row.Nombre);
    EXPECT_DOUBLE_EQ(row.Saldo, sola.Saldo) << row.Nombre;
  }
  for (const char* n : {"Juan", "Ana", "Nadie"}) {
    const Row* primero = nullptr;
    for (const Row& c : d.rows(tabla::clientes))
      if (igualPlegado(c.get("nombre"), n) && !primero) primero = &c;
    auto it = b.find(clavePlegada(n));
    static const MovsCliente kNada;
    EXPECT_EQ(cuentaMovs(d.Config, it == b.end() ? kNada : it->second, primero).Movs,
              cuentaMovs(d, n).Movs)
        << n;
  }
}

// The debtors page takes the balance without the detail texts: it must be the
// statement's own to the last bit, so its sums must run in the statement's
// order. Amounts of tenths out of date order make a different order show.
TEST(SaldoCuenta, TheStatementsBalanceToTheLastBit) {
  Data d;
  juan(d);
  auto& v = d.rowsMut(tabla::ventas);
  // Doubles do not add the same in every order: 0.1 + 0.2 + 0.3 summed from the left and from the
  // right differ in the last bit. The 1e-17 is lost when added to a much larger sum but survives
  // next to zero.
  for (const auto& [fecha, total] :
       std::vector<std::pair<const char*, const char*>>{{"2024-03-09", "0.1"},
                                                        {"2024-03-03", "0.2"},
                                                        {"2024-03-07", "0.3"},
                                                        {"2024-03-03", "1e-17"},
                                                        {"2024-03-08", "0.7"}}) {
    v.push_back(linea(fecha, "", kCC, "Té", "1", total));
    v.push_back(linea(fecha, "", kCC, "Té", "1", total));
    v.back().set("cliente", "Ana");
  }
  d.rowsMut(tabla::cobros)
      .push_back(Row{{"fecha", "2024-03-02"}, {"cliente", "Ana"}, {"monto", "0.3"}});
  const MovsPorCliente b = movsPorCliente(d);
  for (const char* n : {"Juan", "Ana"}) {
    const Row* primero = nullptr;
    for (const Row& c : d.rows(tabla::clientes))
      if (igualPlegado(c.get("nombre"), n) && !primero) primero = &c;
    const double sola = cuentaMovs(d, n).Saldo;
    // EXPECT_EQ and not EXPECT_DOUBLE_EQ, which tolerates a few units in the last place and could
    // hide a different order of adding.
    EXPECT_EQ(saldoCuenta(d.Config, b.at(clavePlegada(n)), primero), sola) << n;
  }
  for (bool atrasados : {false, true}) {
    for (const DeudorRow& row : deudoresData(d, atrasados, "2024-05-10").Rows)
      EXPECT_EQ(row.Saldo, cuentaMovs(d, row.Nombre).Saldo) << row.Nombre;
  }
}

TEST(CuentaPDF, ReadersOpenItAndFindTheBalance) {
  prueba::Marco m;
  juan(m.s.D);
  // The customer row is renamed along with the movements; if it were left as Juan, the opening
  // -500 would drop out and the balance would be 7150.
  m.s.D.rowsMut(tabla::clientes)[0].set("nombre", "José Pérez");
  for (auto* t : {&m.s.D.rowsMut(tabla::ventas), &m.s.D.rowsMut(tabla::devoluciones),
                  &m.s.D.rowsMut(tabla::cobros)})
    for (Row& r : *t)
      if (igualPlegado(r.get("cliente"), "juan")) r.set("cliente", "José Pérez");
  std::string bytes;
  {
    // The guard covers reading the store and building the bytes; it is released before the file is
    // written and the outside readers run.
    LecturaGuard g(m.s.mu);
    bytes = cuentaPDF(*m.a, "José Pérez", cuentaMovs(m.s.D, "José Pérez"), "2024-03-10");
  }
  prueba::CarpetaTemporal dir;
  const std::string path = (dir / "cuenta.pdf").string();
  std::ofstream(path, std::ios::binary) << bytes;
  prueba::esperarQpdfLimpio(path);
  const std::string t = prueba::espaciosSimples(prueba::textoDe(path));
  EXPECT_NE(t.find("Estado de cuenta - José Pérez"), std::string::npos) << t;
  EXPECT_NE(t.find("Al 10/03/2024"), std::string::npos) << t;
  EXPECT_NE(t.find("$ 7.700"), std::string::npos) << t;  // a running balance
  EXPECT_NE(t.find("SALDO A PAGAR $ 6.650"), std::string::npos) << t;
  EXPECT_EQ(archivoCuenta("José Pérez"), "cuenta_" + safeName("José Pérez") + ".pdf");
}

// Opens a session on each call, so the tests create the user beforehand.
std::string cookie(prueba::Marco& m, const std::string& quien) { return "zqx=" + m.sesion(quien); }

TEST(CuentaPagina, RightsUnknownNamesAndTheEscapedName) {
  prueba::Marco m;
  registrarRutasReportes(*m.a, *m.r);
  juan(m.s.D);
  // This name needs two kinds of escaping on the page: as HTML where it is text, and as a query
  // value inside the links.
  const std::string raro = "Pérez & Hijos <b>S.A.</b>";
  m.s.D.rowsMut(tabla::clientes)[0].set("nombre", raro);
  m.s.D.rowsMut(tabla::clientes)[0].set("whatsapp", "");
  for (Row& r : m.s.D.rowsMut(tabla::ventas))
    if (r.get("cliente") == "Juan") r.set("cliente", raro);
  m.usuario("ana", "admin");
  m.usuario("dep", "deposito");
  ASSERT_FALSE(puedeVerCuentas("deposito"));

  auto w = m.pedir("GET", "/clientes/cuenta?nombre=juan", {{"Cookie", cookie(m, "dep")}});
  EXPECT_EQ(w->status(), 303);
  EXPECT_EQ(w->get("Location"),
            "/?err=" + escaparQuery("No tenés permiso para ver cuentas corrientes."));

  // No parameter, an empty one, blanks and an unknown name end in the same redirect to the
  // customer list.
  for (const char* q : {"", "?nombre=", "?nombre=%20%20", "?nombre=Nadie"}) {
    w = m.pedir("GET", std::string("/clientes/cuenta") + q, {{"Cookie", cookie(m, "ana")}});
    EXPECT_EQ(w->status(), 303) << q;
    EXPECT_EQ(w->get("Location"), "/t/clientes?err=" + escaparQuery("Cliente inexistente.")) << q;
  }

  // Case and outer spaces are ignored when finding the customer, but the page shows the stored
  // spelling.
  w = m.pedir("GET", "/clientes/cuenta?nombre=" + escaparQuery(" PÉREZ & hijos <B>s.a.</B> "),
              {{"Cookie", cookie(m, "ana")}});
  ASSERT_EQ(w->status(), 200) << w->escrito();
  const std::string body = w->escrito();
  EXPECT_EQ(body.find("<b>S.A.</b>"), std::string::npos);
  EXPECT_NE(body.find("Pérez &amp; Hijos &lt;b&gt;S.A.&lt;/b&gt;"), std::string::npos);
  const std::string q = escaparQuery(raro);
  EXPECT_NE(body.find("href=\"/t/cobros?cliente=" + q + "\""), std::string::npos) << body;
  EXPECT_NE(body.find("href=\"/clientes/cuenta?pdf=1&amp;nombre=" + q + "\""), std::string::npos);
  EXPECT_NE(body.find("Este cliente no tiene WhatsApp cargado"), std::string::npos);
  EXPECT_NE(body.find("Mensaje que se envía: Hola Pérez &amp; Hijos"), std::string::npos);

  w = m.pedir("GET", "/clientes/cuenta?pdf=1&nombre=" + q, {{"Cookie", cookie(m, "ana")}});
  ASSERT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  EXPECT_EQ(w->get("Content-Disposition"), "inline; filename=\"" + archivoCuenta(raro) + "\"");
  EXPECT_EQ(w->escrito().rfind("%PDF-", 0), 0u);
}

TEST(CuentaPagina, CobrarOnlyWithTheRightAndADebt) {
  for (const char* rol : {"admin", "vendedor", "cajero", "gerente", "contador", "consulta"}) {
    // These roles get a redirect instead of the page, which the status check below would take as a
    // failure.
    if (!puedeVerCuentas(rol)) continue;
    for (double ini : {100.0, 0.0, -50.0}) {
      prueba::Marco m;
      registrarRutasReportes(*m.a, *m.r);
      m.s.D.rowsMut(tabla::clientes)
          .push_back(Row{{"nombre", "Eva"}, {"saldo_inicial", fstr(ini)}});
      m.usuario("u", rol);
      auto w = m.pedir("GET", "/clientes/cuenta?nombre=Eva", {{"Cookie", cookie(m, "u")}});
      ASSERT_EQ(w->status(), 200) << rol;
      const bool cobrar = w->escrito().find("💵 Cobrar") != std::string::npos;
      // The expectation is taken from can(), so the test follows the rights as they are defined;
      // owing nothing or being in credit hides the button whatever the role.
      EXPECT_EQ(cobrar, ini > 0 && can(rol, tabla::cobros, accion::add)) << rol << " " << ini;
      EXPECT_NE(w->escrito().find(ini < 0 ? "Saldo a favor" : "Saldo pendiente"),
                std::string::npos);
      if (ini == 0)
        EXPECT_NE(w->escrito().find("Sin movimientos de cuenta corriente."), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tarvelo
