// The frame of the seeded property test of the counter (the steps and their
// table are in tests/sales/propiedad_test.cpp): a small shop on disk served by
// the real router and handlers, and the test's own ledger of what every
// accepted step asked for, against which the document is checked after each
// step.
//
// The shop: Yerba (by the unit), Maní (by the kilo), Remera in sizes M and L,
// Envío (a service), all at manual prices so that purchases never move them;
// customers Ana López and Bar Central; supplier Prov SA; methods Efectivo,
// Tarjeta and Cuenta corriente. Today starts at 2025-06-15 and moves on when a
// step asks (the sessions are opened again then).
//
// The ledger keeps movements, not totals: every expected figure is summed
// again from the live movements, so a void only marks its movement.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "sales/rutas_anular.h"
#include "sales/rutas_cambio.h"
#include "sales/rutas_cobro.h"
#include "sales/rutas_compra.h"
#include "sales/rutas_devolver.h"
#include "sales/rutas_presupuestos.h"
#include "sales/venta_lineas.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/data.h"
#include "store/formats.h"
#include "store/json_writer.h"
#include "store/pagos.h"
#include "store/row.h"
#include "store/store.h"
#include "store/variantes.h"
#include "tests/carpeta_temporal.h"
#include "tests/reports/derivados_comparar.h"
#include "tests/usuarios_prueba.h"
#include "tests/web/fixture_web.h"

namespace tarvelo::prueba::propiedad {

using Form = std::vector<std::pair<std::string, std::string>>;

// The seeded draws of one run.
class Azar {
 public:
  explicit Azar(uint32_t semilla) : g_(semilla) {}
  // An integer in [a, b].
  int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
  // True with probability p.
  bool si(double p) { return std::bernoulli_distribution(p)(g_); }
  template <class T>
  const T& uno(const std::vector<T>& v) {
    return v[static_cast<size_t>(entre(0, static_cast<int>(v.size()) - 1))];
  }

 private:
  std::mt19937 g_;
};

// What the shop sells.
struct Articulo {
  std::string producto, variante;
  bool kg = false, servicio = false;
  double precio = 0, inicial = 0;
  // The name the purchase page offers: nombre, or nombre · variant.
  std::string nombreCompra() const {
    return variante.empty() ? producto : producto + " · " + variante;
  }
};
inline const std::vector<Articulo>& articulos() {
  static const std::vector<Articulo> a = {
      {.producto = "Yerba", .precio = 1500, .inicial = 10},
      {.producto = "Maní", .kg = true, .precio = 6000, .inicial = 5},
      {.producto = "Remera", .variante = "M", .precio = 3000, .inicial = 3},
      {.producto = "Remera", .variante = "L", .precio = 3000, .inicial = 1},
      {.producto = "Envío", .servicio = true, .precio = 500},
  };
  return a;
}

inline constexpr const char* kEfectivo = "Efectivo";
inline constexpr const char* kTarjeta = "Tarjeta";
inline constexpr const char* kCuenta = "Cuenta corriente";
inline const std::vector<std::string> kMedios = {kEfectivo, kTarjeta, kCuenta};
inline const std::vector<std::string> kClientes = {"Ana López", "Bar Central"};
inline constexpr const char* kProveedor = "Prov SA";

// Money as the rows store it: rounded to the cent.
inline double centavos(double x) { return num(fstr(x)); }

// ---- the ledger -------------------------------------------------------------

struct LineaM {
  std::string id;
  size_t art = 0;
  double q = 0;
};
struct VentaM {
  std::string nro, fecha, cliente;
  std::string usuario;  // who sold it (logins are the roles' names)
  std::vector<LineaM> lineas;
  std::vector<PagoLeg> legs;  // one leg carries the whole total
  double total = 0;
  bool anulada = false;
  std::optional<size_t> presu;  // the quote it came from (index into presus)
  bool cambio = false;          // an exchange's sale: its void takes back what was brought
};
// A quote: its lines (art and q) and the sale it became, if any.
struct PresuM {
  std::string nro;
  std::vector<LineaM> lineas;
  std::optional<size_t> venta;  // index into ventas while accepted
};
struct DevM {
  size_t venta = 0, linea = 0;
  double q = 0;
  std::map<std::string, double> porMedio;  // the refund by method
  bool dividida = false;                   // shared over several methods (a cent of play)
  std::string cambio;                      // the exchange's sale number, for goods exchanged
  bool anulada = false;
};
struct CompraM {
  std::string id;
  size_t art = 0;
  double q = 0, costo = 0;
  std::string medio, fecha;
  bool anulada = false;
};

struct Libro {
  std::vector<VentaM> ventas;
  std::vector<DevM> devs;
  std::vector<CompraM> compras;
  std::vector<PresuM> presus;

  double devuelto(size_t venta, size_t linea) const {
    double r = 0;
    for (const DevM& d : devs)
      if (!d.anulada && d.venta == venta && d.linea == linea) r += d.q;
    return r;
  }
  // The stock of an article (a variant's own), or of a product (every
  // article of that name) when producto is set.
  double stock(size_t art) const {
    double s = articulos()[art].inicial;
    for (const CompraM& c : compras)
      if (!c.anulada && c.art == art) s += c.q;
    for (const VentaM& v : ventas)
      if (!v.anulada)
        for (const LineaM& l : v.lineas)
          if (l.art == art) s -= l.q;
    for (const DevM& d : devs)
      if (!d.anulada && ventas[d.venta].lineas[d.linea].art == art) s += d.q;
    return s;
  }
  double stockProducto(const std::string& producto) const {
    double s = 0;
    for (size_t i = 0; i < articulos().size(); ++i)
      if (articulos()[i].producto == producto) s += stock(i);
    return s;
  }
  // What the customer owes on the current account.
  double saldoCliente(const std::string& cliente) const {
    double s = 0;
    for (const VentaM& v : ventas)
      if (!v.anulada && v.cliente == cliente)
        for (const PagoLeg& l : v.legs)
          if (l.Medio == kCuenta) s += l.Monto;
    for (const DevM& d : devs)
      if (!d.anulada && ventas[d.venta].cliente == cliente)
        if (auto it = d.porMedio.find(kCuenta); it != d.porMedio.end()) s -= it->second;
    return s;
  }
  double saldoProveedor() const {
    double s = 0;
    for (const CompraM& c : compras)
      if (!c.anulada && c.medio == kCuenta) s += c.q * c.costo;
    return s;
  }
  double cobrado(const std::string& medio) const {
    double s = 0;
    for (const VentaM& v : ventas)
      if (!v.anulada)
        for (const PagoLeg& l : v.legs)
          if (l.Medio == medio) s += l.Monto;
    return s;
  }
  double reintegrado(const std::string& medio) const {
    double s = 0;
    for (const DevM& d : devs)
      if (!d.anulada)
        if (auto it = d.porMedio.find(medio); it != d.porMedio.end()) s += it->second;
    return s;
  }
  // The play a comparison of refunds allows: a cent per split refund.
  double holguraDevs() const {
    double h = 0.005;
    for (const DevM& d : devs)
      if (!d.anulada && d.dividida) h += 0.01;
    return h;
  }
};

// ---- the shop -----------------------------------------------------------------

class Propiedad : public ::testing::Test {
 public:
  void SetUp() override {
    registrarRutasCobro(*m.a, *m.r);
    registrarRutasCompra(*m.a, *m.r);
    registrarRutasDevolver(*m.a, *m.r);
    registrarRutasCambio(*m.a, *m.r);
    registrarRutasPresupuestos(*m.a, *m.r);
    registrarRutasAnular(*m.a, *m.r);
    Data& d = m.s.D;
    d.Version = Data::kVersion;
    d.Config.redondeo = 1;
    d.Config.margen = 50;
    d.Config.medios = kMedios;
    d.Config.cuenta_corriente = kCuenta;
    auto& p = d.rowsMut("productos");
    p.push_back(Row({{"id", "1"},
                     {"_rev", "1"},
                     {"nombre", "Yerba"},
                     {"costo", "1000"},
                     {"precio_manual", "1500"},
                     {"stock_inicial", "10"}}));
    p.push_back(Row({{"id", "2"},
                     {"_rev", "1"},
                     {"nombre", "Maní"},
                     {"unidad", "Kilo"},
                     {"costo", "4000"},
                     {"precio_manual", "6000"},
                     {"stock_inicial", "5"}}));
    p.push_back(Row({{"id", "3"},
                     {"_rev", "1"},
                     {"nombre", "Remera"},
                     {"atr1", "Talle"},
                     {"costo", "2000"},
                     {"precio_manual", "3000"}}));
    p.push_back(Row({{"id", "4"},
                     {"_rev", "1"},
                     {"nombre", "Envío"},
                     {"tipo", "Servicio"},
                     {"precio_manual", "500"}}));
    auto& v = d.rowsMut("variantes");
    v.push_back(Row({{"id", "10"},
                     {"_rev", "1"},
                     {"producto", "Remera"},
                     {"valor1", "M"},
                     {"stock_inicial", "3"}}));
    v.push_back(Row({{"id", "11"},
                     {"_rev", "1"},
                     {"producto", "Remera"},
                     {"valor1", "L"},
                     {"stock_inicial", "1"}}));
    auto& c = d.rowsMut("clientes");
    c.push_back(Row({{"id", "20"}, {"_rev", "1"}, {"nombre", kClientes[0]}}));
    c.push_back(Row({{"id", "21"}, {"_rev", "1"}, {"nombre", kClientes[1]}}));
    d.rowsMut("proveedores").push_back(Row({{"id", "22"}, {"_rev", "1"}, {"nombre", kProveedor}}));
    d.Seq = 100;
    d.Config.comp_sig = 1;
    for (const char* r : {"admin", "gerente", "vendedor", "cajero", "deposito"})
      prueba::agregarUsuario(d, r, r);
    abrirSesiones();
    EscrituraGuard g(m.s.mu);
    ASSERT_TRUE(save(m.s).ok());
  }

 public:
  // ---- requests

  const Data& datos() const { return m.s.D; }

  std::unique_ptr<Respuesta> post(const std::string& rol, const std::string& ruta,
                                  const Form& campos) {
    return m.post(tok.at(rol), ruta, campos);
  }
  // The same post twice at once, both answers.
  std::pair<std::unique_ptr<Respuesta>, std::unique_ptr<Respuesta>> dosVeces(
      const std::string& rol, const std::string& ruta, const Form& campos) {
    auto uno = std::async(std::launch::async, [&] { return post(rol, ruta, campos); });
    auto dos = std::async(std::launch::async, [&] { return post(rol, ruta, campos); });
    auto a = uno.get();
    return {std::move(a), dos.get()};
  }
  // A fresh one-time token.
  std::string token() { return "t" + std::to_string(++tokens) + "zzzzzzzz"; }

  // ---- the clock and the settings

  std::string hoy() const { return today(); }
  void otroDia() {
    dias += 1;
    abrirSesiones();
  }
  // The stock block, set as the settings page would: under the lock, saved.
  void bloqueo(bool si) {
    EscrituraGuard g(m.s.mu);
    m.s.D.Config.bloquear_sin_stock = si;
    ASSERT_TRUE(save(m.s).ok());
  }
  bool bloqueando() const { return m.s.D.Config.bloquear_sin_stock; }

  // Every save fails while set (the temporary file's name is taken by a folder).
  void romperGuardado(bool roto) {
    if (roto)
      std::filesystem::create_directory(m.dir / "datos.json.tmp");
    else
      std::filesystem::remove(m.dir / "datos.json.tmp");
  }

  std::string documento() const {
    Result<std::string> t = encodeData(m.s.D);
    return t.ok() ? *t : "(sin codificar: " + t.error() + ")";
  }

  // The rows of the table appended since it had n rows.
  std::vector<Row> nuevas(std::string_view tabla, size_t n) const {
    const auto& rs = m.s.D.rows(tabla);
    return n < rs.size() ? std::vector<Row>(rs.begin() + static_cast<long>(n), rs.end())
                         : std::vector<Row>{};
  }

  // ---- the checks after every step

  void comprobar(const std::string& paso) {
    SCOPED_TRACE("después de " + paso);
    const Data& d = m.s.D;
    const Agg a = agg(d);
    auto prod = [&](const std::string& n) -> const Row& {
      for (const Row& r : d.rows("productos"))
        if (r.get("nombre") == n) return r;
      throw std::runtime_error("no product " + n);
    };
    for (size_t i = 0; i < articulos().size(); ++i) {
      const Articulo& ar = articulos()[i];
      if (ar.servicio) continue;
      if (ar.variante.empty()) {
        EXPECT_NEAR(stock(a, prod(ar.producto)), libro.stock(i), 1e-6) << ar.producto;
      } else {
        const Row* v = findVar(d, ar.producto, ar.variante);
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(stockVar(a, *v), libro.stock(i), 1e-6) << ar.nombreCompra();
      }
    }
    EXPECT_NEAR(stock(a, prod("Remera")), libro.stockProducto("Remera"), 1e-6);
    const double h = libro.holguraDevs();
    for (const std::string& c : kClientes)
      EXPECT_NEAR(a.CliDeuda.de(c) - a.CliCob.de(c), libro.saldoCliente(c), h) << c;
    EXPECT_NEAR(a.ProvDeuda.de(kProveedor) - a.ProvPag.de(kProveedor), libro.saldoProveedor(),
                0.004);
    PagoLineas pl = pagoLineas(vivas(d));
    auto cobrado = sumByMedio(pl.filas);
    auto reintegrado = devPorMedio(devVivas(d));
    for (const std::string& medio : kMedios) {
      EXPECT_NEAR(cobrado[medio], libro.cobrado(medio), 0.005) << medio;
      EXPECT_NEAR(reintegrado[medio], libro.reintegrado(medio), h) << medio;
    }
    comprobarFilas();
    comprobarPresus();
    comprobarVigentes();
  }

  // What the store keeps per revision equals a fresh computation: every
  // writer declared what it touched, a failed one too once undone.
  void comprobarVigentes() {
    const User* admin = nullptr;
    for (const User& u : m.s.D.Users)
      if (u.Rol == rol::admin) admin = &u;
    ASSERT_NE(admin, nullptr);
    prueba::compararVigentes(m.s, *admin, hoy(), {kClientes.begin(), kClientes.end()});
    LecturaGuard g(m.s.mu);
    std::vector<std::string> ids = {"", "no-existe"};
    // The newest lines (the ones appended since the index was last read) and
    // a spread of the others.
    const auto& vs = m.s.D.rows("ventas");
    for (size_t i = 0; i < vs.size(); i += std::max<size_t>(1, vs.size() / 10))
      ids.push_back(vs[i].get("id"));
    for (size_t i = vs.size() > 12 ? vs.size() - 12 : 0; i < vs.size(); ++i)
      ids.push_back(vs[i].get("id"));
    for (const std::string& id : ids) {
      const auto kept = lineasDeVenta(m.s, id);
      const auto fresca = lineasDeVenta(m.s.D, id);
      ASSERT_EQ(kept.has_value(), fresca.has_value()) << id;
      if (!kept) continue;
      EXPECT_EQ(kept->ancla, fresca->ancla) << id;
      EXPECT_EQ(kept->lineas, fresca->lineas) << id;
      EXPECT_EQ(kept->numero, fresca->numero) << id;
    }
    // Each save copies from the file what it did not change: the file is
    // still what a full encoding of memory writes.
    EXPECT_TRUE(prueba::contenido(m.dir / "datos.json") == documento())
        << "the file differs from memory";
  }

  // What the rows themselves must keep, whatever was asked.
  void comprobarFilas() {
    const Data& d = m.s.D;
    std::map<std::string, const Row*> lineas;
    std::map<std::string, std::string> tokDeNro;
    for (const Row& r : d.rows("ventas")) {
      lineas.try_emplace(r.get("id"), &r);
      auto [it, nuevo] = tokDeNro.try_emplace(r.get("nro"), r.get("_tok"));
      EXPECT_TRUE(nuevo || it->second == r.get("_tok"))
          << "the sale number " << r.get("nro") << " was given to two sales";
    }
    size_t nros = 0;
    for (const VentaM& v : libro.ventas) nros += tokDeNro.count(v.nro);
    EXPECT_EQ(tokDeNro.size(), libro.ventas.size()) << "sales in the rows and in the ledger";
    EXPECT_EQ(nros, libro.ventas.size());
    std::map<std::string, double> devuelto;
    for (const Row* dev : devVivas(d)) {
      devuelto[dev->get("venta_id")] += num(dev->get("cantidad"));
      auto it = lineas.find(dev->get("venta_id"));
      ASSERT_NE(it, lineas.end()) << "a return of no sale line";
      EXPECT_TRUE(recorta(it->second->get("anulada")).empty())
          << "a live return on the voided line " << it->first;
    }
    for (const auto& [id, q] : devuelto)
      EXPECT_LE(q, num(lineas[id]->get("cantidad")) + 1e-9) << "line " << id << " over-returned";
  }

  // Quotes: every quote of the ledger under a number of its own, with its
  // lines, "Aceptado" exactly while the sale it names is live.
  void comprobarPresus() {
    const Data& d = m.s.D;
    std::map<std::string, bool> viva;  // sale number -> a live row has it
    for (const Row& r : d.rows("ventas")) {
      bool& v = viva[r.get("nro")];
      v = v || recorta(r.get("anulada")).empty();
    }
    std::map<std::string, std::vector<const Row*>> porNro;
    for (const Row& r : d.rows("presupuestos")) porNro[r.get("nro")].push_back(&r);
    EXPECT_EQ(porNro.size(), libro.presus.size()) << "quotes in the rows and in the ledger";
    for (const PresuM& q : libro.presus) {
      auto it = porNro.find(q.nro);
      if (it == porNro.end()) {
        ADD_FAILURE() << "quote " << q.nro << " is gone";
        continue;
      }
      const std::vector<const Row*>& filas = it->second;
      EXPECT_EQ(filas.size(), q.lineas.size()) << "lines of quote " << q.nro;
      const Row& f = *filas.front();
      const bool aceptado = f.get("estado") == "Aceptado";
      auto v = viva.find(f.get("venta"));
      EXPECT_EQ(aceptado, v != viva.end() && v->second)
          << "quote " << q.nro << " is " << f.get("estado") << ", sale \"" << f.get("venta")
          << "\"";
      EXPECT_EQ(aceptado, q.venta.has_value()) << "quote " << q.nro << " against the ledger";
      if (q.venta) EXPECT_EQ(f.get("venta"), libro.ventas[*q.venta].nro) << "quote " << q.nro;
      for (const Row* r : filas) {
        EXPECT_EQ(r->get("estado"), f.get("estado")) << "quote " << q.nro;
        EXPECT_EQ(r->get("venta"), f.get("venta")) << "quote " << q.nro;
      }
    }
  }

  // The file, opened as the program opens it, holds what memory holds.
  void comprobarArchivo() {
    auto abierto = openStoreAt(m.dir.string());
    ASSERT_TRUE(abierto.ok()) << abierto.error();
    EXPECT_TRUE(*encodeData((*abierto)->D) == documento())
        << "the reopened file differs from memory";
  }

  Libro libro;

 private:
  void abrirSesiones() {
    for (const User& u : m.s.D.Users) tok[u.Rol] = m.sesion(u.Usuario);
  }

  std::atomic<int> dias{0};
  platform::ScopedClock reloj{
      [this] { return platform::fromLocal(2025, 6, 15 + dias.load(), 12, 0, 0); }};
  MarcoEnCarpeta m{"tarvelo-propiedad-"};
  std::map<std::string, std::string> tok;
  std::atomic<int> tokens{0};
};

}  // namespace tarvelo::prueba::propiedad
