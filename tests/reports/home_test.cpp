#include "reports/home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "reports/rutas.h"
#include "store/movs.h"
#include "store/users.h"
#include "tests/status_asserts.h"
#include "tests/web/marco.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

std::vector<std::string> claves(const std::vector<NavItem>& l) {
  std::vector<std::string> out;
  for (const auto& i : l) out.push_back(i.Key);
  return out;
}
User usuario(std::string rolKey, std::string nombre = "Vera") {
  User u;
  u.Usuario = "vera";
  u.Nombre = std::move(nombre);
  u.Rol = std::move(rolKey);
  u.Activo = true;
  return u;
}

// A named shop on 15 March 2025 with sales today and this month, debts both
// ways and one product out of stock.
Data tienda() {
  Data d;
  d.Config = defaultConfig();
  d.Config.negocio = "Almacén Sur";
  auto& v = d.rowsMut("ventas");
  v.push_back({{"fecha", "2025-03-15"}, {"nro", "7"}, {"total", "300"}, {"medio", "Efectivo"}});
  v.push_back({{"fecha", "2025-03-15"},
               {"nro", "8"},
               {"total", "5000"},
               {"medio", "Efectivo"},
               {"anulada", "2025-03-15 10:00:00 admin: error"}});
  v.push_back({{"fecha", "2025-03-02"}, {"nro", "3"}, {"total", "1000"}, {"medio", "Efectivo"}});
  v.push_back({{"fecha", "2025-02-27"}, {"nro", "1"}, {"total", "9000"}, {"medio", "Efectivo"}});
  d.rowsMut("devoluciones").push_back({{"fecha", "2025-03-15"}, {"monto", "50"}});
  auto& cl = d.rowsMut("clientes");
  // owed since January: overdue, as the supplier's debt is past its term
  cl.push_back({{"nombre", "Ana"},
                {"saldo_inicial", "250"},
                {"_saldo_movs", guardarMovs({{"2025-01-10", 250}})}});
  cl.push_back({{"nombre", "Beto"}, {"saldo_inicial", "-80"}});  // in his favour: adds nothing
  d.rowsMut("proveedores")
      .push_back({{"nombre", "Molino"},
                  {"plazo", "30"},
                  {"saldo_inicial", "700"},
                  {"_saldo_movs", guardarMovs({{"2025-01-10", 700}})}});
  auto& p = d.rowsMut("productos");
  p.push_back(
      {{"nombre", "Yerba"}, {"costo", "100"}, {"stock_inicial", "50"}, {"vence", "2025-03-18"}});
  p.push_back({{"nombre", "Azúcar"}, {"costo", "100"}, {"stock_inicial", "0"}});
  return d;
}

// What each role sees: figures only where the role handles money, the debt
// cards only beside them, and the everyday screens it may open as quick links.
TEST(Home, WhatEachRoleSees) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  Data d = tienda();
  struct Caso {
    std::string rol;
    bool verHoy, verPlata, cartasDeuda, vencen;
    std::vector<std::string> atajos;
  };
  const std::vector<Caso> casos = {
      {.rol = "admin",
       .verHoy = true,
       .verPlata = true,
       .cartasDeuda = true,
       .vencen = true,
       .atajos = {"venta", "cobros", "compras", "productos", "caja", "panel"}},
      {.rol = "vendedor",
       .verHoy = true,
       .verPlata = false,
       .cartasDeuda = false,
       .vencen = true,
       .atajos = {"venta", "cobros", "productos", "caja"}},
      {.rol = "cajero", .verHoy = true, .verPlata = false, .cartasDeuda = false, .vencen = true},
      {.rol = "deposito",
       .verHoy = false,
       .verPlata = false,
       .cartasDeuda = false,
       .vencen = true,
       .atajos = {"compras", "productos"}},
      {.rol = "gerente", .verHoy = true, .verPlata = true, .cartasDeuda = true, .vencen = true},
      {.rol = "consulta", .verHoy = true, .verPlata = true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.rol);
    HomeData h = homeData(d, usuario(c.rol), "2025-03-15");
    EXPECT_EQ(h.VerHoy, c.verHoy);
    EXPECT_EQ(h.VerPlata, c.verPlata);
    EXPECT_EQ(h.Admin, c.rol == "admin");
    EXPECT_EQ(h.VendidoHoy, c.verHoy ? 250 : 0);  // 300 sold, 50 returned, the void left out
    EXPECT_EQ(h.VendidoMes, c.verPlata ? 1250 : 0);
    EXPECT_EQ(h.DebenClientes, c.verPlata ? 250 : 0);
    EXPECT_EQ(h.DebesProv, c.verPlata ? 700 : 0);
    EXPECT_EQ(h.Reponer, 1);  // every role sees the restock count
    if (c.rol != "consulta") {
      EXPECT_EQ(h.CliViejos.size(), c.cartasDeuda ? 1u : 0u);
      EXPECT_EQ(h.CliViejosTot, c.cartasDeuda ? 250 : 0);
      EXPECT_EQ(h.ProvVencidos.size(), c.cartasDeuda ? 1u : 0u);
      EXPECT_EQ(h.Vencen.size(), c.vencen ? 1u : 0u);
    }
    if (!c.atajos.empty()) EXPECT_EQ(claves(h.Atajos), c.atajos);
    // The money tiles are the figures the role may see, nothing else.
    Vista v;
    vistaHome(h, v);
    std::string out;
    ASSERT_OK(expandir("home", v, out));
    for (auto [tile, ve] : {std::pair{"Vendido hoy", c.verHoy},
                            {"Vendido este mes", c.verPlata},
                            {"Me deben mis clientes", c.verPlata},
                            {"Les debo a proveedores", c.verPlata},
                            {"Productos a reponer", true}})
      EXPECT_EQ(out.find(std::string(">") + tile) != std::string::npos, ve) << tile;
  }
}

// A depósito's page never works out the sales figures: the kept sums of the
// dated sales are not even made for it.
TEST(Home, ADepositoComputesNoSales) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  prueba::Marco m;
  m.s.D = tienda();
  LecturaGuard g(m.s.mu);
  const uint64_t antes = m.s.derivados.calculados();
  homeData(m.s, usuario("deposito"), "2025-03-15");
  const uint64_t deposito = m.s.derivados.calculados() - antes;
  homeData(m.s, usuario("cajero"), "2025-03-15");
  // the cajero's sums of the day are one more kept value
  EXPECT_GT(m.s.derivados.calculados() - antes, deposito);
}

TEST(Home, LinksFollowTheRights) {
  Data d = tienda();
  HomeData a = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_EQ(a.LinkHoy, "/t/ventas?desde=2025-03-15&hasta=2025-03-15");
  EXPECT_EQ(a.LinkMes, "/panel");
  EXPECT_EQ(a.LinkCli, "/t/clientes?filtro=deben");
  EXPECT_EQ(a.LinkProv, "/t/proveedores?filtro=debo");
  EXPECT_EQ(a.LinkRep, "/t/productos?filtro=reponer");
  HomeData v = homeData(d, usuario("vendedor"), "2025-03-15");
  EXPECT_EQ(v.LinkMes, "/t/ventas?desde=2025-03-01&hasta=2025-03-15");
  EXPECT_EQ(v.LinkProv, "");
  HomeData dep = homeData(d, usuario("deposito"), "2025-03-15");
  EXPECT_EQ(dep.LinkHoy, "");
  EXPECT_EQ(dep.LinkCli, "");
  EXPECT_EQ(dep.LinkRep, "/t/productos?filtro=reponer");
}

TEST(Home, RestockNamesStopAtEightWithTheirStock) {
  Data d;
  d.Config = defaultConfig();
  auto& p = d.rowsMut("productos");
  for (int i = 1; i <= 12; ++i)
    p.push_back({{"nombre", "P" + std::to_string(i)}, {"stock_inicial", "0"}});
  p.push_back({{"nombre", "Queso"}, {"unidad", "Kilo"}, {"stock_inicial", "1.25"}});
  p.push_back({{"nombre", "Flete"}, {"tipo", "Servicio"}});  // a service is never restocked
  p.push_back(
      {{"nombre", "Oferta"}, {"costo", "100"}, {"precio_manual", "90"}, {"stock_inicial", "40"}});
  HomeData h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_EQ(h.Reponer, 13);
  ASSERT_EQ(h.ReponerNombres.size(), 8u);
  EXPECT_EQ(h.ReponerNombres.front(), "P1 (0)");
  EXPECT_EQ(h.APerdida, 1);

  d.rowsMut("productos").erase(d.rowsMut("productos").begin(), d.rowsMut("productos").begin() + 12);
  h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_EQ(h.ReponerNombres, std::vector<std::string>{"Queso (1,25 kg)"});
}

std::string pagina(const HomeData& h) {
  Vista v;
  vistaHome(h, v);
  std::string out;
  EXPECT_OK(expandir("home", v, out));
  return out;
}

// Seven customers owing since early January, a supplier past its term, and
// products expiring around 15 March 2025.
Data conDeudas() {
  Data d;
  d.Config = defaultConfig();
  d.Config.negocio = "Almacén Sur";
  for (int i = 1; i <= 7; ++i)
    d.rowsMut("clientes")
        .push_back({{"nombre", "C" + std::to_string(i)},
                    {"saldo_inicial", std::to_string(100 * i)},
                    {"_saldo_movs", guardarMovs({{"2025-01-0" + std::to_string(i), 100.0 * i}})}});
  d.rowsMut("proveedores")
      .push_back({{"nombre", "Molino"},
                  {"plazo", "30"},
                  {"saldo_inicial", "700"},
                  {"_saldo_movs", guardarMovs({{"2025-01-10", 700}})}});
  auto& p = d.rowsMut("productos");
  p.push_back({{"nombre", "Yerba"}, {"stock_inicial", "50"}, {"vence", "2025-03-18"}});
  p.push_back({{"nombre", "Queso"},
               {"unidad", "Kilo"},
               {"stock_inicial", "1.25"},
               {"vence", "2025-03-14"}});
  return d;
}

// The cards of overdue customers, suppliers past their term and expiring
// goods: counted titles with their totals, the first names with their detail,
// and "ver todos" only beyond what is listed.
TEST(Home, DebtAndExpiryCardsListTheFirstNamesThenVerTodos) {
  Data d = conDeudas();
  HomeData h = homeData(d, usuario("admin"), "2025-03-15");
  ASSERT_EQ(h.CliViejos.size(), 7u);
  EXPECT_EQ(h.CliViejosTot, 2800);
  EXPECT_EQ(h.ProvVencTot, 700);
  const std::string out = pagina(h);
  EXPECT_NE(out.find("<a href=\"/t/clientes?filtro=atrasados\">7 clientes te deben desde hace más "
                     "de 30 días: $ 2.800</a>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<div>C7 ($ 700 desde el 07/01/2025) · C6 ($ 600 desde el 06/01/2025) · C5 "
                     "($ 500 desde el 05/01/2025) · C4 ($ 400 desde el 04/01/2025) · C3 ($ 300 "
                     "desde el 03/01/2025) · C2 ($ 200 desde el 02/01/2025) · <a "
                     "href=\"/t/clientes?filtro=atrasados\">ver todos</a></div>"),
            std::string::npos);
  EXPECT_EQ(out.find("C1 ("), std::string::npos);
  EXPECT_NE(out.find("Tenés compras vencidas sin pagar: $ 700 con 1 proveedor</a></b><div>Molino "
                     "($ 700 venció el 09/02/2025)</div>"),
            std::string::npos);
  EXPECT_NE(out.find("2 productos vencen en los próximos 7 días (o ya venció)</a></b><div>Queso "
                     "(venció hace 1 día; quedan 1,25 kg) · Yerba (vence en 3 días; quedan "
                     "50)</div>"),
            std::string::npos);

  // One of each: the singular titles, no "ver todos".
  d.rowsMut("clientes").resize(1);
  d.rowsMut("productos").resize(1);
  h = homeData(d, usuario("admin"), "2025-03-15");
  const std::string uno = pagina(h);
  EXPECT_NE(uno.find(">1 cliente te debe desde hace más de 30 días: $ 100</a>"), std::string::npos);
  EXPECT_NE(uno.find(">1 producto vence en los próximos 7 días (o ya venció)</a>"),
            std::string::npos);
  EXPECT_EQ(uno.find("ver todos"), std::string::npos);
}

// Nine expiring goods list eight; seven suppliers past term list six.
TEST(Home, ExpiringAndSupplierCardsStopAtTheirCounts) {
  Data d;
  d.Config = defaultConfig();
  for (int i = 1; i <= 9; ++i)
    d.rowsMut("productos")
        .push_back({{"nombre", "P" + std::to_string(i)},
                    {"stock_inicial", "1"},
                    {"vence", "2025-03-1" + std::to_string(i)}});
  for (int i = 1; i <= 7; ++i)
    d.rowsMut("proveedores")
        .push_back({{"nombre", "Prov" + std::to_string(i)},
                    {"plazo", "10"},
                    {"saldo_inicial", std::to_string(10 * i)},
                    {"_saldo_movs", guardarMovs({{"2025-02-01", 10.0 * i}})}});
  const std::string out = pagina(homeData(d, usuario("admin"), "2025-03-15"));
  EXPECT_NE(out.find("9 productos vencen"), std::string::npos);
  EXPECT_NE(out.find("P8 (vence en 3 días; quedan 1) · <a href=\"/t/productos?filtro=vencen\">ver "
                     "todos</a>"),
            std::string::npos);
  EXPECT_EQ(out.find("P9 ("), std::string::npos);
  EXPECT_NE(out.find("Tenés compras vencidas sin pagar: $ 280 con 7 proveedores"),
            std::string::npos);
  EXPECT_NE(out.find("Prov2 ($ 20 venció el 11/02/2025) · <a "
                     "href=\"/t/proveedores?filtro=vencidos\">ver todos</a>"),
            std::string::npos);
  EXPECT_EQ(out.find("Prov1 ("), std::string::npos);
}

// The settings of days: below 1 they fall back to 30 and 7, otherwise they
// move the cut-off and the window.
TEST(Home, DaySettingsFallBackBelowOne) {
  struct Caso {
    int64_t deudaDias, venceDias;
    int deuda, vence;
    std::vector<std::string> viejos, vencen;
  };
  const Caso casos[] = {
      {0, 0, 30, 7, {"Doce"}, {"Sábado"}},
      {-5, -1, 30, 7, {"Doce"}, {"Sábado"}},
      {10, 8, 10, 8, {"Doce", "Trece"}, {"Sábado", "Domingo"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.deudaDias) + " " + std::to_string(c.venceDias));
    Data d;
    d.Config = defaultConfig();
    d.Config.deuda_dias = c.deudaDias;
    d.Config.vence_dias = c.venceDias;
    // 31 and 30 days before 15 March; 7 and 8 days after it
    for (auto [n, f] : {std::pair{"Doce", "2025-02-12"}, {"Trece", "2025-02-13"}})
      d.rowsMut("clientes")
          .push_back(
              {{"nombre", n}, {"saldo_inicial", "100"}, {"_saldo_movs", guardarMovs({{f, 100}})}});
    for (auto [n, f] : {std::pair{"Sábado", "2025-03-22"}, {"Domingo", "2025-03-23"}})
      d.rowsMut("productos").push_back({{"nombre", n}, {"stock_inicial", "1"}, {"vence", f}});
    HomeData h = homeData(d, usuario("admin"), "2025-03-15");
    EXPECT_EQ(h.DeudaDias, c.deuda);
    EXPECT_EQ(h.VenceDias, c.vence);
    std::vector<std::string> viejos, vencen;
    for (const auto& x : h.CliViejos) viejos.push_back(x.Nombre);
    for (const auto& x : h.Vencen) vencen.push_back(x.Nombre);
    std::sort(viejos.begin(), viejos.end());
    EXPECT_EQ(viejos, c.viejos);
    EXPECT_EQ(vencen, c.vencen);
  }
}

// The kept halves of the debts and the expiry dates do not depend on the day:
// the same revision read on other days gives each day's own cards. And each
// follows a change of the part it reads, declared as the store's writers do.
TEST(Home, KeptCardsFollowTheDayAndTheirParts) {
  prueba::Marco m;
  m.s.D = conDeudas();
  auto comparar = [&m](const char* hoy) {
    SCOPED_TRACE(hoy);
    LecturaGuard g(m.s.mu);
    const HomeData k = homeData(m.s, usuario("admin"), hoy);
    const HomeData f = homeData(m.s.D, usuario("admin"), hoy);
    EXPECT_EQ(k.CliViejos, f.CliViejos);
    EXPECT_EQ(k.ProvVencidos, f.ProvVencidos);
    EXPECT_EQ(k.Vencen, f.Vencen);
    return k;
  };
  for (const char* hoy : {"2025-03-15", "2025-01-20", "2025-03-16", "2025-03-15"})
    EXPECT_EQ(comparar(hoy).CliViejos.empty(), std::string(hoy) == "2025-01-20");

  struct Cambio {
    const char* parte;
    std::function<void(Data&)> hacer;
  };
  const Cambio cambios[] = {
      {"productos", [](Data& d) { d.rowsMut("productos")[1].set("vence", "2025-04-30"); }},
      {"clientes", [](Data& d) { d.rowsMut("clientes")[6].set("saldo_inicial", "0"); }},
      {"proveedores", [](Data& d) { d.rowsMut("proveedores")[0].set("plazo", "90"); }},
  };
  for (const Cambio& c : cambios) {
    SCOPED_TRACE(c.parte);
    {
      EscrituraGuard e(m.s.mu);
      c.hacer(m.s.D);
      m.s.derivados.declarar(c.parte);
    }
    comparar("2025-03-15");
  }
  const HomeData h = comparar("2025-03-15");
  EXPECT_EQ(h.Vencen.size(), 1u);
  EXPECT_EQ(h.CliViejos.size(), 6u);
  EXPECT_TRUE(h.ProvVencidos.empty());
}

// The missing extra copy: the administrator's card while no folder is chosen,
// with the way to choose one and to download a copy now.
TEST(Home, MissingExtraCopyCardForTheAdministrator) {
  const struct {
    const char* rol;
    const char* carpeta;
    bool falta;
  } casos[] = {{"admin", "", true},
               {"admin", "  ", true},
               {"admin", "/media/pen", false},
               {"gerente", "", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.rol) + " '" + c.carpeta + "'");
    Data d = tienda();
    d.Config.backup_extra = c.carpeta;
    HomeData h = homeData(d, usuario(c.rol), "2025-03-15");
    EXPECT_EQ(h.CopiaFalta, c.falta);
    const std::string out = pagina(h);
    EXPECT_EQ(out.find("Falta la copia de seguridad extra.") != std::string::npos, c.falta);
    EXPECT_EQ(out.find("<a href=\"/asistente?paso=3\">Elegir dónde guardar la copia</a> · <a "
                       "href=\"/backup\">⬇ Descargar copia ahora</a>") != std::string::npos,
              c.falta);
  }
}

TEST(Home, FirstStepsGuideUntilTheShopIsNamedStockedAndSelling) {
  Data d;
  d.Config = defaultConfig();  // "Mi Negocio", no products, no sales
  HomeData h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_TRUE(h.Guia);
  EXPECT_FALSE(h.PasoCfg || h.PasoProd || h.PasoVenta);
  d.Config.negocio = "Kiosco Uno";
  h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_TRUE(h.PasoCfg);
  EXPECT_FALSE(h.PasoProd || h.PasoVenta);
  EXPECT_FALSE(homeData(tienda(), usuario("admin"), "2025-03-15").Guia);

  // The wizard's links are the administrator's.
  for (const char* r : {"admin", "vendedor"}) {
    SCOPED_TRACE(r);
    const std::string out = pagina(homeData(d, usuario(r), "2025-03-15"));
    const bool admin = std::string(r) == "admin";
    EXPECT_NE(out.find("✅ Poné el nombre del negocio"), std::string::npos);
    EXPECT_NE(out.find("2. Cargá tus"), std::string::npos);
    EXPECT_EQ(out.find("href=\"/asistente?paso=1\"") != std::string::npos, admin);
    EXPECT_EQ(out.find("href=\"/asistente?paso=2\">varios de una</a>") != std::string::npos, admin);
    EXPECT_NE(out.find("href=\"/t/productos/importar\">subí tu planilla de Excel</a>"),
              std::string::npos);
  }
}

// The card of the addresses other computers use: for an administrator, from
// one address on, each address once; never for another role.
TEST(Home, TheNetworkCardShowsEachAddressToAnAdministrator) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  const Data d = tienda();
  const std::vector<std::string> dos = {"http://192.168.1.20:8080", "http://10.0.0.5:8080"};
  struct {
    const char* rol;
    std::vector<std::string> urls;
    bool tarjeta;
  } casos[] = {
      {"admin", {}, false},         {"admin", {dos[0]}, true}, {"admin", dos, true},
      {"gerente", {dos[0]}, false}, {"vendedor", dos, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.rol) + " " + std::to_string(c.urls.size()));
    HomeData h = homeData(d, usuario(c.rol), "2025-03-15");
    h.Urls = c.urls;
    Vista v;
    vistaHome(h, v);
    std::string out;
    ASSERT_OK(expandir("home", v, out));
    EXPECT_EQ(out.find("Usar desde otra computadora o el celular") != std::string::npos, c.tarjeta);
    for (const auto& u : dos) {
      const bool lista = c.tarjeta && std::find(c.urls.begin(), c.urls.end(), u) != c.urls.end();
      EXPECT_EQ(out.find("<b>" + u + "</b>") != std::string::npos, lista) << u;
    }
  }
}

// The page through the router: the template finds every value it prints (a
// missing one would answer 500), beside the top bar's sections.
TEST(Home, PageRendersForEveryRole) {
  for (const auto& r : roles()) {
    SCOPED_TRACE(r.Key);
    prueba::Marco m;
    m.s.D.Config = defaultConfig();
    m.s.D.Config.backup_extra = "/dev/null/copia";  // unreachable: the admin gets the warning
    registrarRutasReportes(*m.a, *m.r);
    m.usuario("vera", r.Key);
    std::string tok = m.sesion("vera");
    auto w = m.pedir("GET", "/?ok=Listo", {{"Cookie", "zqx=" + tok}});
    ASSERT_EQ(w->status(), 200) << w->escrito();
    const std::string body = w->escrito();
    EXPECT_NE(body.find("<title>Inicio · "), std::string::npos);
    EXPECT_NE(body.find("role=\"status\">Listo<"), std::string::npos);
    EXPECT_NE(body.find("Primeros pasos"), std::string::npos);
    EXPECT_NE(body.find("href=\"/s/sistema\""), std::string::npos);
    EXPECT_EQ(body.find("href=\"/s/dinero\"") != std::string::npos,
              !itemsDe(r.Key, "dinero").empty());
    EXPECT_EQ(body.find("Copia de seguridad extra:") != std::string::npos, r.Key == "admin");
  }
}

}  // namespace
}  // namespace tarvelo
