#include "reports/home.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/rutas.h"
#include "store/users.h"
#include "tests/web/marco.h"
#include "web/plantillas.h"

namespace tarvelo {
namespace {

std::vector<std::string> claves(const std::vector<NavItem>& l) {
  std::vector<std::string> out;
  for (const auto& i : l) out.push_back(i.Key);
  return out;
}
std::vector<std::string> claves(const std::vector<Seccion>& l) {
  std::vector<std::string> out;
  for (const auto& s : l) out.push_back(s.Key);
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
  d.config = defaultConfig();
  d.config.negocio = "Almacén Sur";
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
  cl.push_back({{"nombre", "Ana"}, {"saldo_inicial", "250"}});
  cl.push_back({{"nombre", "Beto"}, {"saldo_inicial", "-80"}});  // in his favour: adds nothing
  d.rowsMut("proveedores").push_back({{"nombre", "Molino"}, {"saldo_inicial", "700"}});
  auto& p = d.rowsMut("productos");
  p.push_back({{"nombre", "Yerba"}, {"costo", "100"}, {"stock_inicial", "50"}});
  p.push_back({{"nombre", "Azúcar"}, {"costo", "100"}, {"stock_inicial", "0"}});
  return d;
}

// What each role sees: figures only where the role handles money, the top bar's
// sections as buttons, and the everyday screens it may open as quick links.
TEST(Home, WhatEachRoleSees) {
  platform::ScopedClock reloj{platform::fromLocal(2025, 3, 15, 12)};
  Data d = tienda();
  struct Caso {
    std::string rol;
    bool verHoy, verPlata;
    std::vector<std::string> secciones, atajos;
  };
  const std::vector<Caso> casos = {
      {"admin",
       true,
       true,
       {"vender", "comprar", "stock", "dinero", "sistema"},
       {"venta", "cobros", "compras", "productos", "caja", "panel"}},
      {"vendedor",
       true,
       false,
       {"vender", "stock", "dinero", "sistema"},
       {"venta", "cobros", "productos", "caja"}},
      {"deposito", false, false, {"comprar", "stock", "sistema"}, {"compras", "productos"}},
      {"consulta", true, true, {}, {}},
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
    if (!c.secciones.empty()) {
      EXPECT_EQ(claves(h.Secciones), c.secciones);
      EXPECT_EQ(claves(h.Atajos), c.atajos);
    }
    // The buttons are exactly the top bar's sections other than Inicio.
    Page p;
    nav(p, c.rol);
    ASSERT_FALSE(p.Secs.empty());
    EXPECT_EQ(p.Secs.front().Key, "inicio");
    std::vector<std::string> barra;
    for (size_t i = 1; i < p.Secs.size(); ++i) barra.push_back(p.Secs[i].Key);
    EXPECT_EQ(claves(h.Secciones), barra);
  }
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
  d.config = defaultConfig();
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

TEST(Home, FirstStepsGuideUntilTheShopIsNamedStockedAndSelling) {
  Data d;
  d.config = defaultConfig();  // "Mi Negocio", no products, no sales
  HomeData h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_TRUE(h.Guia);
  EXPECT_FALSE(h.PasoCfg || h.PasoProd || h.PasoVenta);
  d.config.negocio = "Kiosco Uno";
  h = homeData(d, usuario("admin"), "2025-03-15");
  EXPECT_TRUE(h.PasoCfg);
  EXPECT_FALSE(h.PasoProd || h.PasoVenta);
  EXPECT_FALSE(homeData(tienda(), usuario("admin"), "2025-03-15").Guia);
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
    std::string out, err;
    ASSERT_TRUE(expandir("home", v, out, err)) << err;
    EXPECT_EQ(out.find("Usar desde otra computadora o el celular") != std::string::npos, c.tarjeta);
    for (const auto& u : dos) {
      const bool lista = c.tarjeta && std::find(c.urls.begin(), c.urls.end(), u) != c.urls.end();
      EXPECT_EQ(out.find("<b>" + u + "</b>") != std::string::npos, lista) << u;
    }
  }
}

// The page through the router: the template finds every value it prints (a
// missing one would answer 500), the greeting and the section buttons.
TEST(Home, PageRendersForEveryRole) {
  for (const auto& r : roles()) {
    SCOPED_TRACE(r.Key);
    prueba::Marco m;
    m.s.D.config = defaultConfig();
    m.s.D.config.backup_extra = "/dev/null/copia";  // unreachable: the admin gets the warning
    registrarRutasReportes(*m.a, *m.r);
    m.usuario("vera", r.Key);
    std::string tok = m.sesion("vera");
    auto w = m.pedir("GET", "/?ok=Listo", {{"Cookie", "zqx=" + tok}});
    ASSERT_EQ(w->status(), 200) << w->escrito();
    const std::string body = w->escrito();
    EXPECT_NE(body.find("<title>Inicio · "), std::string::npos);
    EXPECT_NE(body.find("¡Hola, vera!"), std::string::npos);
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
