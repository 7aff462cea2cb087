/*
 * Checks the figures shown in the sections of the shop and the section pages themselves. A fixture
 * fills a Data by hand under a fixed clock, datosDe turns it into labels, values and tips for one
 * section and role, and the tests compare those with sums worked out from the rows. The last tests
 * go through the router instead: they open a session, ask for a section and read the status, the
 * redirect or the HTML. The figures share one set of rows, so changing a row can move the expected
 * values of several tests.
 */
#include "web/hubs.h"

#include <gtest/gtest.h>

#include <map>

#include "marco.h"
#include "store/formats.h"
#include "store/permisos.h"

namespace tarvelo {
namespace {

using prueba::Marco;

// Keeps the order of the figures, so comparing with a whole list checks both which ones are there
// and where they stand.
std::vector<std::string> etiquetas(const std::vector<HubDato>& l) {
  std::vector<std::string> out;
  for (const auto& d : l) out.push_back(d.Label);
  return out;
}
// Looks figures up by label and drops their order. Asking the map for an absent label gives an
// empty text, so a missing figure fails the comparison; tests for absence use count instead.
std::map<std::string, std::string> valores(const std::vector<HubDato>& l) {
  std::map<std::string, std::string> m;
  for (const auto& d : l) m[d.Label] = d.Valor;
  return m;
}

// A shop on 15 March 2025.
struct Tienda {
  // Declared before d, so the day is already fixed at noon on 15 March while the rows are filled,
  // and it stays fixed until the fixture goes.
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  Data d;
  Tienda() {
    auto& v = d.rowsMut("ventas");
    // One sale of three lines today, a voided one today, one earlier this month, one last month.
    for (const char* t : {"100", "200", "300"})
      v.push_back({{"fecha", "2025-03-15"}, {"nro", "7"}, {"total", t}, {"medio", "Efectivo"}});
    v.push_back({{"fecha", "2025-03-15"},
                 {"nro", "8"},
                 {"total", "5000"},
                 {"medio", "Efectivo"},
                 {"anulada", "2025-03-15 10:00:00 admin: error"}});
    v.push_back({{"fecha", "2025-03-02"}, {"nro", "3"}, {"total", "1000"}, {"medio", "Efectivo"}});
    // Falls outside March, so the month's sales must stay at 1950 and not reach 10950.
    v.push_back({{"fecha", "2025-02-27"}, {"nro", "1"}, {"total", "9000"}, {"medio", "Efectivo"}});
    // A split sale today: 250 on the current account, 150 in cash.
    v.push_back(
        {{"fecha", "2025-03-15"},
         {"nro", "9"},
         {"grupo", "9"},
         {"cliente", "Ana"},
         {"total", "400"},
         {"medio", "Dividido"},
         {"_split",
          R"([{"medio":"Cuenta corriente","monto":250},{"medio":"Efectivo","monto":150}])"}});
    // Taken off both sales figures: 600 + 400 - 50 leaves 950 for today. It does not touch the
    // money in or out figures, which are checked without it.
    d.rowsMut("devoluciones").push_back({{"fecha", "2025-03-15"}, {"monto", "50"}});
    auto& cl = d.rowsMut("clientes");
    cl.push_back({{"nombre", "Ana"}});                             // owes 250 from the split sale
    cl.push_back({{"nombre", "Beto"}, {"saldo_inicial", "-80"}});  // in his favour: adds nothing
    d.rowsMut("cobros").push_back({{"fecha", "2025-03-15"}, {"cliente", "Ana"}, {"monto", "30"}});
    d.rowsMut("cobros").push_back(
        {{"fecha", "2025-03-15"}, {"cliente", "Ana"}, {"monto", "999"}, {"anulada", "x"}});
    auto& pr = d.rowsMut("presupuestos");
    pr.push_back({{"nro", "1"}, {"estado", "Aceptado"}, {"valido_hasta", "2025-03-01"}});
    pr.push_back({{"nro", "2"}, {"valido_hasta", ""}});            // open
    pr.push_back({{"nro", "2"}, {"valido_hasta", ""}});            // same quote, second line
    pr.push_back({{"nro", "3"}, {"valido_hasta", "2025-03-14"}});  // expired
    pr.push_back({{"nro", "4"}, {"valido_hasta", "2025-03-15"}});  // valid today
    pr.push_back({{"nro", "5"}, {"estado", "Rechazado"}});
    // Purchases: one this month, one voided, one last month; a supplier owed money.
    auto& co = d.rowsMut("compras");
    co.push_back({{"fecha", "2025-03-03"},
                  {"producto", "Yerba"},
                  {"proveedor", "Sur"},
                  {"cantidad", "10"},
                  {"costo_unit", "1000"},
                  {"medio", "Cuenta corriente"}});
    co.push_back({{"fecha", "2025-03-04"},
                  {"producto", "Yerba"},
                  {"cantidad", "5"},
                  {"costo_unit", "1000"},
                  {"anulada", "x"}});
    co.push_back(
        {{"fecha", "2025-02-04"}, {"producto", "Yerba"}, {"cantidad", "1"}, {"costo_unit", "1"}});
    d.rowsMut("proveedores").push_back({{"nombre", "Sur"}});
    // A negative opening balance must not lower what is owed to the other supplier: the total
    // stays 6000, not 5990.
    d.rowsMut("proveedores").push_back({{"nombre", "Norte"}, {"saldo_inicial", "-10"}});
    d.rowsMut("pagos").push_back(
        {{"fecha", "2025-03-05"}, {"proveedor", "Sur"}, {"monto", "4000"}});
    // Products: Yerba has 11 in stock; Azúcar none; a service never needs restocking.
    auto& p = d.rowsMut("productos");
    p.push_back({{"nombre", "Yerba"}, {"costo", "1000"}, {"stock_inicial", "0"}});
    p.push_back({{"nombre", "Azúcar"}, {"costo", "500"}, {"stock_inicial", "0"}});
    // Four units at 300 would be worth 1200; a service is left out of the stock value and of the
    // restocking count, though it still counts as a product.
    p.push_back(
        {{"nombre", "Arreglo"}, {"tipo", "Servicio"}, {"costo", "300"}, {"stock_inicial", "4"}});
    auto& aj = d.rowsMut("ajustes");
    // The name is in lower case while the product is "Yerba", so the cost and the stock change are
    // found only if names match without regard to case.
    aj.push_back({{"fecha", "2025-03-10"},
                  {"producto", "yerba"},
                  {"tipo", "Rotura o vencimiento"},
                  {"cantidad", "2"},
                  {"costo_unit", ""}});  // at the present cost: 2000
    // This row has its own unit cost, so the loss is 1 x 450 and not the product's present 500.
    aj.push_back({{"fecha", "2025-03-11"},
                  {"producto", "Azúcar"},
                  {"tipo", "Merma (cargo lo que quedó)"},
                  {"cantidad", "1"},
                  {"costo_unit", "450"}});
    aj.push_back({{"fecha", "2025-02-11"},
                  {"producto", "Azúcar"},
                  {"tipo", "Ajuste: falta"},
                  {"cantidad", "1"},
                  {"costo_unit", "450"}});  // last month
    aj.push_back({{"fecha", "2025-03-11"},
                  {"producto", "Yerba"},
                  {"tipo", "Ajuste: sobra"},
                  {"cantidad", "3"},
                  {"costo_unit", "1000"}});  // no loss; adds 3 to stock
    auto& g = d.rowsMut("gastos");
    g.push_back({{"fecha", "2025-03-15"}, {"monto", "120"}});
    g.push_back({{"fecha", "2025-03-01"}, {"monto", "1000"}});
    g.push_back({{"fecha", "2025-02-28"}, {"monto", "7"}});
    User a;
    a.Usuario = "admin";
    a.Activo = true;
    User b = a;
    b.Usuario = "ex";
    b.Activo = false;
    d.Users = {a, b};
  }
};

TEST(HubDatos, SellingFigures) {
  Tienda t;
  auto l = datosDe(t.d, "vender", "admin");
  EXPECT_EQ(etiquetas(l),
            (std::vector<std::string>{"Vendido hoy", "Ventas de hoy", "Vendido este mes",
                                      "Me deben", "Presupuestos pendientes"}));
  auto v = valores(l);
  EXPECT_EQ(v["Vendido hoy"], money(600 + 400 - 50));
  EXPECT_EQ(v["Ventas de hoy"], "2");  // three lines are one sale; the voided one is none
  EXPECT_EQ(v["Vendido este mes"], money(600 + 400 - 50 + 1000));
  // Only Ana adds, which makes 220. Netting Beto's -80 against her debt would give 140.
  EXPECT_EQ(v["Me deben"], money(250 - 30));
  // The sales subsystem counts open quotes (its own tests check the rule);
  // without its count installed the figure is 0.
  EXPECT_EQ(v["Presupuestos pendientes"], "0");
  EXPECT_EQ(l[0].Tip, "Suma de las ventas de hoy, en todos los medios de pago, menos lo devuelto.");
}

TEST(HubDatos, OpenQuotesComeFromTheInstalledCount) {
  Tienda t;
  std::string dia;
  // Installs a count that notes the day it is given and returns the number of rows, 6 here. It
  // captures dia by reference, so it must be taken out before this test ends.
  fijarPresupuestosAbiertos([&](const Data& d, std::string_view hoy) {
    dia = std::string(hoy);
    return d.rows("presupuestos").size();
  });
  auto v = valores(datosDe(t.d, "vender", "admin"));
  // The count is set outside the fixture and would stay for later tests; the selling test expects
  // 0 with none installed.
  fijarPresupuestosAbiertos(nullptr);
  EXPECT_EQ(v["Presupuestos pendientes"], "6");
  EXPECT_EQ(dia, today());
}

TEST(HubDatos, MoneyInTodayLeavesTheCurrentAccountLegOut) {
  Tienda t;
  auto v = valores(datosDe(t.d, "dinero", "cajero"));
  // 600 of cash sales, the 150 cash leg of the split sale and the 30 collected. The 250 on account
  // brought no money in, and the voided 999 does not count.
  EXPECT_EQ(v["Entró hoy"], money(600 + 150 + 30));
  EXPECT_EQ(v["Salió hoy"], money(120));
  EXPECT_EQ(v["Gastos del mes"], money(1120));
}

TEST(HubDatos, BuyingAndStockFigures) {
  Tienda t;
  auto c = valores(datosDe(t.d, "comprar", "gerente"));
  EXPECT_EQ(c["Comprado este mes"], money(10000));
  EXPECT_EQ(c["Les debo"], money(10000 - 4000));
  EXPECT_EQ(c["Proveedores"], "2");
  auto s = datosDe(t.d, "stock", "admin");
  EXPECT_EQ(etiquetas(s), (std::vector<std::string>{"Productos", "A reponer", "Valor del stock",
                                                    "Merma del mes"}));
  auto v = valores(s);
  EXPECT_EQ(v["Productos"], "3");
  EXPECT_EQ(v["A reponer"], "1");  // Azúcar; the service never
  // Yerba: 10 + 1 bought - 2 broken + 3 found = 12, at 1000; Azúcar has none.
  EXPECT_EQ(v["Valor del stock"], money(12000));
  EXPECT_EQ(v["Merma del mes"], money(2000 + 450));
}

TEST(HubDatos, CostFiguresFollowTheRole) {
  Tienda t;
  // These roles lose the cost figures but keep the supplier debt, so the sections are trimmed
  // figure by figure and not hidden whole.
  for (const char* rol : {"vendedor", "cajero", "deposito"}) {
    auto s = valores(datosDe(t.d, "stock", rol));
    EXPECT_EQ(s.count("Valor del stock"), 0u) << rol;
    auto c = valores(datosDe(t.d, "comprar", rol));
    EXPECT_EQ(c.count("Comprado este mes"), 0u) << rol;
    EXPECT_EQ(c.count("Les debo"), 1u) << rol;
  }
  // The expected answer comes from the permission functions and not from a list here, so a change
  // of rights moves both sides together. What is checked is that the figure goes by the same right
  // as the page.
  for (const char* rol : {"admin", "gerente", "contador", "consulta", "vendedor", "deposito"}) {
    auto s = valores(datosDe(t.d, "stock", rol));
    EXPECT_EQ(s.count("Merma del mes") == 1, canPage(rol, "merma")) << rol;
    auto v = valores(datosDe(t.d, "vender", rol));
    EXPECT_EQ(v.count("Presupuestos pendientes") == 1, can(rol, "presupuestos", "view")) << rol;
  }
}

TEST(HubDatos, SystemFiguresAndSectionsWithout) {
  Tienda t;
  auto l = datosDe(t.d, "sistema", "consulta");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], (HubDato{"Usuarios activos", "1", "Personas que pueden entrar al sistema."}));
  EXPECT_EQ(l[1], (HubDato{"Versión", "1.24",
                           "El número del programa instalado. Cambia con cada actualización."}));
  EXPECT_TRUE(datosDe(t.d, "inicio", "admin").empty());
  EXPECT_TRUE(datosDe(t.d, "nada", "admin").empty());
  // Unreadable numbers count as 0.
  Data vacio;
  vacio.rowsMut("gastos").push_back({{"fecha", today()}, {"monto", "mucho"}});
  EXPECT_EQ(valores(datosDe(vacio, "dinero", "admin"))["Salió hoy"], money(0));
}

// The in-memory frame plus the section routes. The session token goes in the zqx cookie, as a
// browser would send it.
struct Hubs : Marco {
  Hubs() { registrarRutasSecciones(*a, *r); }
  std::unique_ptr<Respuesta> ver(const std::string& tok, const std::string& ruta) {
    return pedir("GET", ruta, {{"Cookie", "zqx=" + tok}});
  }
};

TEST(HubPage, RedirectsForNoSectionAndForNoRight) {
  Hubs m;
  m.usuario("admin", "admin");
  m.usuario("dep", "deposito");
  std::string tok = m.sesion("dep");
  for (const char* r : {"/s/inicio", "/s/nada"}) {
    auto w = m.ver(tok, r);
    EXPECT_EQ(w->status(), 303) << r;
    EXPECT_EQ(w->get("Location"), "/") << r;
  }
  auto w = m.ver(tok, "/s/dinero");
  EXPECT_EQ(w->get("Location"), "/?err=" + escaparQuery("No tenés permiso para entrar ahí."));
  EXPECT_EQ(m.ver(tok, "/s/stock")->status(), 200);
}

TEST(HubPage, ShowsTheButtonsInOrderWithTheirDescriptionsAndTheFigures) {
  Hubs m;
  m.usuario("admin", "admin");
  auto w = m.ver(m.sesion("admin"), "/s/sistema");
  ASSERT_EQ(w->status(), 200);
  std::string h = w->escrito();
  // The search starts at the button block, so the same words earlier in the page cannot satisfy
  // the check.
  size_t at = h.find("<div class=\"hubs\">");
  ASSERT_NE(at, std::string::npos);
  for (const char* l :
       {"Usuarios", "Configuración", "Actualizar", "Registro de cambios", "Años cerrados",
        "Asistente de primer uso", "Ayuda y manuales", "Acerca de"}) {
    // Each search starts where the last label was found, so the labels must come in this order as
    // well as be present.
    size_t p = h.find(std::string("<b>") + l + "</b>", at);
    ASSERT_NE(p, std::string::npos) << l;
    at = p;
  }
  EXPECT_NE(h.find("Un usuario por persona, con su rol y su clave."), std::string::npos);
  EXPECT_NE(h.find("href=\"/asistente?paso=1\""), std::string::npos);
  EXPECT_NE(h.find("Usuarios activos"), std::string::npos);
  EXPECT_NE(h.find("<h1>⚙️ Sistema</h1>"), std::string::npos);
  EXPECT_NE(h.find("Usuarios, configuración y ayuda"), std::string::npos);
}

}  // namespace
}  // namespace tarvelo
