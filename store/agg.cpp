// The aggregate pass and the stock and price rules built on it.
#include "store/agg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "store/agg_texto.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/registry.h"
#include "store/renames.h"
#include "store/rows.h"
#include "store/variantes.h"

namespace tarvelo {

using aggtxt::finito;

const std::string* AggClaves::intern(std::string_view key) {
  auto it = set.find(key);
  if (it == set.end()) it = set.emplace(key).first;
  return &*it;
}

const std::string* AggClaves::find(std::string_view key) const {
  auto it = set.find(key);
  return it == set.end() ? nullptr : &*it;
}

namespace {

// A stored number that is always finite (num refuses what is not).
double n(const Row& r, std::string_view campo) { return finito(num(r.get(campo))); }

}  // namespace

bool esCuentaCorriente(const Config& c, std::string_view medio) {
  return igualPlegado(medio, c.cuenta_corriente);
}

namespace {

// The movement and master tables the pass reads, in the order it reads them.
enum TablaAgg {
  kTVariantes,
  kTCompras,
  kTVentas,
  kTAjustes,
  kTAperturas,
  kTDevoluciones,
  kTCobros,
  kTPagos,
  kTClientes,
  kTProveedores,
  kTablasAgg
};
constexpr std::string_view kNombresAgg[kTablasAgg] = {
    "variantes",    "compras", "ventas", "ajustes",  "aperturas",
    "devoluciones", "cobros",  "pagos",  "clientes", "proveedores"};

// The aggregate with what lets appended rows fold in and give exactly what a
// fresh pass gives: the rows seen of each table, the split sales counted, and
// the lookups fed by several tables kept by table (their Agg entry is the sum
// of those in the pass's table order, so an appended row of an earlier table
// does not change the order of the additions).
struct AggPlegable {
  Agg a;
  size_t vistas[kTablasAgg] = {};
  std::unordered_set<std::string> grupos;
  AggMap<double> varCompras, varVentas, varAjustes, varDevol;  // VarMov
  AggMap<double> cliVentas, cliDevol, cliInicial;              // CliDeuda
  AggMap<double> provCompras, provInicial;                     // ProvDeuda
  // The holders of the key store when only this value held it: more means an
  // Agg copied out shares it, and a fold then takes its own before adding keys.
  long refsPropias = 0;

  AggPlegable() = default;
  AggPlegable(const AggPlegable& o) { copiar(o); }
  AggPlegable(AggPlegable&&) = default;
  AggPlegable& operator=(const AggPlegable&) = delete;

  template <class F>
  void cadaMapa(F f) {
    for (auto* m :
         {&a.Compras,  &a.Ventas,   &a.Ajustes,   &a.Devoluciones, &a.Aperturas, &a.VarMov,
          &a.VarIni,   &a.CliDeuda, &a.CliCob,    &a.ProvDeuda,    &a.ProvPag,   &a.CompraTot,
          &a.VentaTot, &varCompras, &varVentas,   &varAjustes,     &varDevol,    &cliVentas,
          &cliDevol,   &cliInicial, &provCompras, &provInicial})
      f(*m);
    f(a.CompraCant);
    f(a.VentaCant);
    f(a.UltCompra);
    f(a.UltVenta);
  }

  // Copies o with a key store of its own (the maps point into it).
  void copiar(const AggPlegable& o) {
    auto claves =
        o.a.Claves ? std::make_shared<AggClaves>(*o.a.Claves) : std::make_shared<AggClaves>();
    std::copy(std::begin(o.vistas), std::end(o.vistas), std::begin(vistas));
    grupos = o.grupos;
    a = o.a;
    varCompras = o.varCompras, varVentas = o.varVentas, varAjustes = o.varAjustes;
    varDevol = o.varDevol, cliVentas = o.cliVentas, cliDevol = o.cliDevol;
    cliInicial = o.cliInicial, provCompras = o.provCompras, provInicial = o.provInicial;
    propias(std::move(claves));
  }
  // Points every map into claves, a copy of the store they point into now.
  void propias(std::shared_ptr<AggClaves> claves) {
    cadaMapa([&](auto& m) { m.reclavar(*claves, claves); });
    a.Claves = claves;
    refsPropias = a.Claves.use_count();
  }
};

// Fills an AggPlegable from the rows of each table it has not seen yet: the
// whole pass for a fresh one, the appended rows for a kept one.
class Pasada {
 public:
  Pasada(AggPlegable& p, const Data& d)
      : p_(p),
        a_(p.a),
        d_(d),
        claves_(std::const_pointer_cast<AggClaves>(p.a.Claves)),
        todo_(!claves_) {
    if (!claves_) {
      claves_ = std::make_shared<AggClaves>();
      claves_->set.reserve(1024);
      p_.a.Claves = claves_;
    }
  }

  void correr() {
    const Config& cfg = d_.Config;
    auto cc = [&](std::string_view medio) { return esCuentaCorriente(cfg, medio); };
    auto num_ = [](const std::string& t) { return finito(num(t)); };
    using aggtxt::Campos;

    // Variants' opening stock, by trimmed product name.
    for (const Row& r : nuevas(kTVariantes))
      a_.VarIni.slot(clave(recorta(r.get("producto")))) += n(r, "stock_inicial");

    // Live purchases.
    {
      enum { kAnulada, kCantidad, kCosto, kProducto, kVariante, kProveedor, kFecha, kMedio };
      Campos<8> c({"anulada", "cantidad", "costo_unit", "producto", "variante", "proveedor",
                   "fecha", "medio"});
      for (const Row& r : nuevas(kTCompras)) {
        c.leer(r);
        if (!vigente(c[kAnulada])) continue;
        double q = num_(c[kCantidad]), qc = finito(q * num_(c[kCosto]));
        a_.Compras.slot(clave(c[kProducto])) += q;
        if (double* v = variante(p_.varCompras, c[kProducto], c[kVariante])) *v += q;
        const std::string* s = clave(c[kProveedor]);
        a_.CompraCant.slot(s) += 1;
        a_.CompraTot.slot(s) += qc;
        std::string& ult = a_.UltCompra.slot(s);
        if (c[kFecha] > ult) ult = c[kFecha];
        if (cc(c[kMedio])) prov(p_.provCompras, s) += qc;
      }
    }

    // 3 and 4. Live sales: lines, then their payment lines (a split sale once
    // per grupo, by its current-account legs only).
    {
      enum { kAnulada, kCantidad, kProducto, kVariante, kMedio, kGrupo, kCliente, kTotal, kFecha };
      Campos<9> c({"anulada", "cantidad", "producto", "variante", "medio", "grupo", "cliente",
                   "total", "fecha"});
      for (const Row& r : nuevas(kTVentas)) {
        c.leer(r);
        if (!vigente(c[kAnulada])) continue;
        double q = num_(c[kCantidad]);
        a_.Ventas.slot(clave(c[kProducto])) += q;
        if (double* v = variante(p_.varVentas, c[kProducto], c[kVariante])) *v -= q;

        // A split sale's legs are taken from the first line of its grupo, even
        // when that line has no customer.
        const std::string& medio = c[kMedio];
        bool dividido = medio == kDividido;
        bool primera = false;
        if (dividido) {
          const std::string& g = c[kGrupo];
          primera = !g.empty() && p_.grupos.insert(g).second;
        }

        const std::string& cli = c[kCliente];
        if (cli.empty()) continue;
        const std::string* k = clave(cli);
        double total = num_(c[kTotal]);
        a_.VentaCant.slot(k) += 1;
        a_.VentaTot.slot(k) += total;
        std::string& ult = a_.UltVenta.slot(k);
        if (c[kFecha] > ult) ult = c[kFecha];

        if (!dividido) {
          if (cc(medio)) cliente(p_.cliVentas, k) += total;
        } else if (primera) {
          for (const PagoLeg& l : parsePagos(r))
            if (cc(l.Medio)) cliente(p_.cliVentas, k) += finito(num(fstr(l.Monto)));
        }
      }
    }

    // Adjustments, never voided.
    {
      enum { kCantidad, kTipo, kProducto, kVariante };
      Campos<4> c({"cantidad", "tipo", "producto", "variante"});
      for (const Row& r : nuevas(kTAjustes)) {
        c.leer(r);
        double q = num_(c[kCantidad]);
        if (!ajusteSumaStock(c[kTipo])) q = -q;
        a_.Ajustes.slot(clave(c[kProducto])) += q;
        if (double* v = variante(p_.varAjustes, c[kProducto], c[kVariante])) *v += q;
      }
    }

    // Bag openings: bags out, kilos of the loose product in.
    for (const Row& r : nuevas(kTAperturas)) {
      a_.Aperturas.slot(clave(r.get("bolsa"))) -= n(r, "cantidad");
      a_.Aperturas.slot(clave(r.get("suelto"))) += n(r, "kg");
    }

    // Live returns: goods back, refunds off the current account.
    for (const Row& r : nuevas(kTDevoluciones)) {
      if (!vigente(r)) continue;
      double q = n(r, "cantidad");
      const std::string& prod = r.get("producto");
      a_.Devoluciones.slot(clave(prod)) += q;
      if (double* v = variante(p_.varDevol, prod, r.get("variante"))) *v += q;
      const std::string& medio = r.get("medio");
      if (medio == kDividido) {
        for (const PagoLeg& l : parsePagos(r))
          if (cc(l.Medio)) cliente(p_.cliDevol, clave(r.get("cliente"))) -= finito(l.Monto);
      } else if (cc(medio)) {
        cliente(p_.cliDevol, clave(r.get("cliente"))) -= n(r, "monto");
      }
    }

    // 8 and 9. Collections and supplier payments.
    for (const Row& r : nuevas(kTCobros))
      if (vigente(r)) a_.CliCob.slot(clave(r.get("cliente"))) += n(r, "monto");
    for (const Row& r : nuevas(kTPagos))
      if (vigente(r)) a_.ProvPag.slot(clave(r.get("proveedor"))) += n(r, "monto");

    // 10 and 11. Opening balances.
    for (const Row& r : nuevas(kTClientes)) {
      double s = n(r, "saldo_inicial");
      if (s != 0) cliente(p_.cliInicial, clave(r.get("nombre"))) += s;
    }
    for (const Row& r : nuevas(kTProveedores)) {
      double s = n(r, "saldo_inicial");
      if (s != 0) prov(p_.provInicial, clave(r.get("nombre"))) += s;
    }

    // The lookups fed by several tables, as the sum of their parts in table order.
    auto sumar = [](const std::string* k, std::initializer_list<const AggMap<double>*> partes,
                    AggMap<double>& total) {
      double t = 0;
      for (const AggMap<double>* m : partes) t += m->en(k);
      total.slot(k) = t;
    };
    if (todo_) {
      // Every key of the parts (a key in two parts is summed twice, alike).
      for (const AggMap<double>* m : {&p_.varCompras, &p_.varVentas, &p_.varAjustes, &p_.varDevol})
        for (const auto& e : *m) var_.push_back(e.first);
      for (const AggMap<double>* m : {&p_.cliVentas, &p_.cliDevol, &p_.cliInicial})
        for (const auto& e : *m) cli_.push_back(e.first);
      for (const AggMap<double>* m : {&p_.provCompras, &p_.provInicial})
        for (const auto& e : *m) prov_.push_back(e.first);
    }
    for (const std::string* k : var_)
      sumar(k, {&p_.varCompras, &p_.varVentas, &p_.varAjustes, &p_.varDevol}, a_.VarMov);
    for (const std::string* k : cli_)
      sumar(k, {&p_.cliVentas, &p_.cliDevol, &p_.cliInicial}, a_.CliDeuda);
    for (const std::string* k : prov_) sumar(k, {&p_.provCompras, &p_.provInicial}, a_.ProvDeuda);

    p_.cadaMapa([&](auto& m) { m.usar(claves_); });
    p_.a.Claves = claves_;
  }

 private:
  // The rows of table t after those already seen (all of them for a fresh
  // value), marked seen.
  std::span<const Row> nuevas(TablaAgg t) {
    const std::vector<Row>& filas = d_.rows(kNombresAgg[t]);
    const size_t desde = std::min(p_.vistas[t], filas.size());
    p_.vistas[t] = filas.size();
    return std::span<const Row>(filas).subspan(desde);
  }
  const std::string* clave(std::string_view name) {
    aggKeyInto(name, buf_);
    return claves_->intern(buf_);
  }
  double* variante(AggMap<double>& parte, std::string_view producto, std::string_view v) {
    if (v.empty() || blanco(v)) return nullptr;
    const std::string* k = claves_->intern(vkey(producto, v));
    if (!todo_) var_.push_back(k);
    return &parte.slot(k);
  }
  double& cliente(AggMap<double>& parte, const std::string* k) {
    if (!todo_) cli_.push_back(k);
    return parte.slot(k);
  }
  double& prov(AggMap<double>& parte, const std::string* k) {
    if (!todo_) prov_.push_back(k);
    return parte.slot(k);
  }

  AggPlegable& p_;
  Agg& a_;
  const Data& d_;
  std::shared_ptr<AggClaves> claves_;
  const bool todo_;  // a fresh value: every row is new
  std::string buf_;
  // The keys whose parts changed, of the lookups fed by several tables.
  std::vector<const std::string*> var_, cli_, prov_;
};

AggPlegable aggPlegable(const Data& d) {
  AggPlegable p;
  Pasada(p, d).correr();
  p.refsPropias = p.a.Claves.use_count();
  return p;
}

void plegarAgg(AggPlegable& p, const Data& d) {
  // An Agg copied out of this one shares its keys: new ones go to a store of
  // this value's own.
  if (p.a.Claves.use_count() > p.refsPropias) p.propias(std::make_shared<AggClaves>(*p.a.Claves));
  Pasada(p, d).correr();
  p.refsPropias = p.a.Claves.use_count();
}

}  // namespace

Agg agg(const Data& d) {
  AggPlegable p = aggPlegable(d);
  return std::move(p.a);
}

namespace {

// A key of a's store, which a takes a store of its own for when the key is
// new: the store may be shared with the kept aggregate (a copied Agg shares
// its keys), which other threads read.
const std::string* claveDeAgg(Agg& a, const std::string& key) {
  if (const std::string* k = a.Claves->find(key)) return k;
  auto propias = std::make_shared<AggClaves>(*a.Claves);
  for (auto* m :
       {&a.Compras, &a.Ventas, &a.Ajustes, &a.Devoluciones, &a.Aperturas, &a.VarMov, &a.VarIni,
        &a.CliDeuda, &a.CliCob, &a.ProvDeuda, &a.ProvPag, &a.CompraTot, &a.VentaTot})
    m->reclavar(*propias, propias);
  a.CompraCant.reclavar(*propias, propias);
  a.VentaCant.reclavar(*propias, propias);
  a.UltCompra.reclavar(*propias, propias);
  a.UltVenta.reclavar(*propias, propias);
  a.Claves = propias;
  return propias->intern(key);
}

}  // namespace

void sumarVenta(Agg& a, const Row& venta) {
  if (!vigente(venta)) return;
  if (!a.Claves) return;
  double q = n(venta, "cantidad");
  const std::string& prod = venta.get("producto");
  a.Ventas.slot(claveDeAgg(a, aggKey(prod))) += q;
  const std::string& v = venta.get("variante");
  if (!v.empty() && !blanco(v)) a.VarMov.slot(claveDeAgg(a, vkey(prod, v))) -= q;
}

void sumarDevolucion(Agg& a, const Row& dev) {
  if (!vigente(dev)) return;
  if (!a.Claves) return;
  double q = n(dev, "cantidad");
  const std::string& prod = dev.get("producto");
  a.Devoluciones.slot(claveDeAgg(a, aggKey(prod))) += q;
  const std::string& v = dev.get("variante");
  if (!v.empty() && !blanco(v)) a.VarMov.slot(claveDeAgg(a, vkey(prod, v))) += q;
}

// ---- stock and prices ------------------------------------------------------

BaseStock baseStock(const Row& p) {
  return BaseStock{.clave = aggKey(p.get("nombre")), .inicial = n(p, "stock_inicial")};
}

double stock(const Agg& a, const Row& p) { return stock(a, baseStock(p)); }

double stock(const Agg& a, const BaseStock& b) {
  const std::string& k = b.clave;
  double s = b.inicial;
  s += a.Compras[k];
  s -= a.Ventas[k];
  s += a.Ajustes[k];
  s += a.Devoluciones[k];
  s += a.Aperturas[k];
  s += a.VarIni[k];
  return finito(s);
}

double stockMin(const Config& c, const Row& p) {
  const std::string& m = p.get("stock_minimo");
  if (blanco(m)) return finito(c.stock_min);
  return n(p, "stock_minimo");
}

std::string estado(const Config& c, const Agg& a, const Row& p) {
  if (esServicio(p)) return "OK";
  double s = stock(a, p);
  if (s <= 0) return "SIN STOCK";
  if (s <= stockMin(c, p)) return "REPONER";
  return "OK";
}

double price(const Config& c, const Row& p) {
  double manual = n(p, "precio_manual");
  if (manual > 0) return manual;
  double margen = blanco(p.get("margen")) ? finito(c.margen) : n(p, "margen");
  double r = finito(c.redondeo);
  if (r < 1) r = 1;
  double bruto = n(p, "costo") * (1 + margen / 100);
  double v = std::ceil(bruto / r - 0.000000001) * r;
  // A negative cost or margin cannot make a negative price.
  if (!std::isfinite(v) || v < 0) return 0;
  return v;
}

bool aPerdida(const Config& c, const Row& p) {
  double costo = n(p, "costo");
  return costo > 0 && price(c, p) <= costo + 0.000000001;
}

// ---- account balances --------------------------------------------------------

double saldosPositivos(const Data& d, std::string_view tabla, const AggMap<double>& deuda,
                       const AggMap<double>& pagado) {
  double t = 0;
  for (const Row& r : d.rows(tabla)) {
    std::string k = aggKey(r.get("nombre"));
    double s = deuda[k] - pagado[k];
    if (s > 0) t += s;
  }
  return t;
}

// ---- product kinds and whole units ---------------------------------------

bool esServicio(const Row& p) { return igualPlegado(recorta(p.get("tipo")), "Servicio"); }

bool esKg(const Row* p) { return p && igualPlegado(recorta(p->get("unidad")), "Kilo"); }

std::string unidadTxt(std::string_view unidad) {
  return igualPlegado(recorta(unidad), "Kilo") ? "kilos" : "unidades";
}

Status enteroMsg(const Row* p, std::string_view frase, double cantidad) {
  if (!p || esKg(p) || esServicio(*p)) return Status::Ok();
  if (!std::isfinite(cantidad)) cantidad = 0;
  if (std::fabs(cantidad - std::round(cantidad)) < 0.000000001) return Status::Ok();
  std::string m = "\"";
  m += p->get("nombre");
  m += "\" se vende por unidad: ";
  m += frase;
  m += " tiene que ser un número entero (escribiste ";
  m += numAR(cantidad);
  m += ").";
  return Status::Invalid(std::move(m));
}

// ---- sales, returns and payment lines ------------------------------------

std::string ventaClave(const Row& v) {
  std::string_view g = recorta(v.get("grupo"));
  if (!g.empty()) return "n:" + std::string(g);
  std::string_view nro = recorta(v.get("nro"));
  if (!nro.empty()) return "n:" + std::string(nro);
  return "id:" + v.get("id");
}

namespace {

std::vector<const Row*> vivasDe(const std::vector<Row>& rows) {
  std::vector<const Row*> out;
  out.reserve(rows.size());
  for (const Row& r : rows)
    if (vigente(r)) out.push_back(&r);
  return out;
}

template <class Ptr>
PagoLineas lineasDe(const std::vector<Ptr>& rows, const Row& (*deref)(const Ptr&)) {
  PagoLineas out;
  out.filas.reserve(rows.size());
  std::unordered_set<std::string> grupos;
  for (const Ptr& p : rows) {
    const Row& r = deref(p);
    if (r.get("medio") != kDividido) {
      out.filas.push_back(&r);
      continue;
    }
    const std::string& g = r.get("grupo");
    if (g.empty() || !grupos.insert(g).second) continue;
    for (const PagoLeg& l : parsePagos(r)) {
      Row& nueva = out.nuevas.emplace_back();
      nueva.set("cliente", r.get("cliente"));
      nueva.set("fecha", r.get("fecha"));
      nueva.set("medio", l.Medio);
      nueva.set("total", fstr(l.Monto));
      nueva.set("usuario", r.get("usuario"));
      out.filas.push_back(&nueva);
    }
  }
  return out;
}

const Row& porPuntero(const Row* const& p) { return *p; }
const Row& porValor(const Row& r) { return r; }

}  // namespace

std::vector<const Row*> vivas(const Data& d) { return vivasDe(d.rows("ventas")); }
std::vector<const Row*> devVivas(const Data& d) { return vivasDe(d.rows("devoluciones")); }

const Derivados::Partes& partesAgg() {
  static const Derivados::Partes p = {"variantes", "compras",      "ventas",    "ajustes",
                                      "aperturas", "devoluciones", "cobros",    "pagos",
                                      "clientes",  "proveedores",  kParteConfig};
  return p;
}

std::shared_ptr<const Agg> aggVigente(const Store& s) {
  s.mu.AssertReadHeld();
  // Appended movement rows (a sale, a purchase, a return, a payment) fold in.
  auto p = s.derivados.obtener<AggPlegable>(
      s.mu, "agg", partesAgg(), [&s] { return aggPlegable(s.D); },
      [&s](AggPlegable& v) { plegarAgg(v, s.D); });
  return std::shared_ptr<const Agg>(p, &p->a);
}

namespace {

// Live sales' totals and live returns' refunds, in table order, each with the
// rank of its date among the distinct dates (as text): a range of dates is a
// range of ranks, so a request walks two compact lists.
struct MontosFechados {
  std::vector<std::string> fechas;  // distinct, in text order
  std::vector<std::pair<uint32_t, double>> ventas, devoluciones;
  size_t vistasVentas = 0, vistasDevoluciones = 0;  // rows seen of each table
};

// Takes in the live rows appended since m was made. A date not seen yet gets
// its rank, and the later dates move one up (new rows are mostly of today,
// the last date: then nothing moves).
void plegarMontos(MontosFechados& m, const Data& d) {
  auto sumar = [&](std::string_view tabla, std::string_view monto, size_t& vistas, auto& out) {
    enum { kAnulada, kFecha, kMonto };
    aggtxt::Campos<3> c({"anulada", "fecha", monto});
    const std::vector<Row>& filas = d.rows(tabla);
    for (size_t i = std::min(vistas, filas.size()); i < filas.size(); ++i) {
      c.leer(filas[i]);
      if (!blanco(c[kAnulada])) continue;
      const std::string& f = c[kFecha];
      auto it = std::lower_bound(m.fechas.begin(), m.fechas.end(), f);
      const auto k = static_cast<uint32_t>(it - m.fechas.begin());
      if (it == m.fechas.end() || *it != f) {
        m.fechas.insert(it, f);
        for (auto* l : {&m.ventas, &m.devoluciones})
          for (auto& [r, x] : *l)
            if (r >= k) ++r;
      }
      out.emplace_back(k, finito(num(c[kMonto])));
    }
    vistas = filas.size();
  };
  sumar("ventas", "total", m.vistasVentas, m.ventas);
  sumar("devoluciones", "monto", m.vistasDevoluciones, m.devoluciones);
}

MontosFechados montosFechados(const Data& d) {
  MontosFechados m;
  // Each row notes its date's index among the distinct dates as they come
  // (rows of one date mostly come together, so the previous date is tried
  // first); only the few distinct dates are sorted, into ranks.
  std::unordered_map<std::string_view, uint32_t> indice;
  std::vector<std::string_view> distintas;
  std::string_view ultima;
  uint32_t ultimo = UINT32_MAX;
  auto indiceDe = [&](std::string_view f) {
    if (ultimo != UINT32_MAX && f == ultima) return ultimo;
    auto [it, nuevo] = indice.try_emplace(f, static_cast<uint32_t>(distintas.size()));
    if (nuevo) distintas.push_back(f);
    ultima = f;
    return ultimo = it->second;
  };
  auto sumar = [&](std::string_view tabla, std::string_view monto, auto& out) {
    enum { kAnulada, kFecha, kMonto };
    aggtxt::Campos<3> c({"anulada", "fecha", monto});
    const std::vector<Row>& filas = d.rows(tabla);
    out.reserve(filas.size());
    for (const Row& r : filas) {
      c.leer(r);
      if (blanco(c[kAnulada])) out.emplace_back(indiceDe(c[kFecha]), finito(num(c[kMonto])));
    }
  };
  sumar("ventas", "total", m.ventas);
  sumar("devoluciones", "monto", m.devoluciones);
  m.vistasVentas = d.rows("ventas").size();
  m.vistasDevoluciones = d.rows("devoluciones").size();
  std::vector<uint32_t> orden(distintas.size());
  for (uint32_t i = 0; i < orden.size(); ++i) orden[i] = i;
  std::sort(orden.begin(), orden.end(),
            [&](uint32_t a, uint32_t b) { return distintas[a] < distintas[b]; });
  std::vector<uint32_t> rango(distintas.size());
  m.fechas.reserve(distintas.size());
  for (uint32_t k = 0; k < orden.size(); ++k) {
    rango[orden[k]] = k;
    m.fechas.emplace_back(distintas[orden[k]]);
  }
  for (auto& [k, x] : m.ventas) k = rango[k];
  for (auto& [k, x] : m.devoluciones) k = rango[k];
  return m;
}

}  // namespace

double ventasNetasVigentes(const Store& s, std::string_view desde, std::string_view hasta) {
  s.mu.AssertReadHeld();
  auto m = s.derivados.obtener<MontosFechados>(
      s.mu, "montosFechados", {"ventas", "devoluciones"}, [&s] { return montosFechados(s.D); },
      [&s](MontosFechados& v) { plegarMontos(v, s.D); });
  // desde <= fecha <= hasta as text is desde-rank <= rank < hasta-rank.
  const auto& fs = m->fechas;
  const auto lo = static_cast<uint32_t>(
      std::lower_bound(fs.begin(), fs.end(), desde,
                       [](const std::string& a, std::string_view b) { return a < b; }) -
      fs.begin());
  const auto hi = static_cast<uint32_t>(
      std::upper_bound(fs.begin(), fs.end(), hasta,
                       [](std::string_view a, const std::string& b) { return a < b; }) -
      fs.begin());
  double v = 0;
  for (const auto& [k, x] : m->ventas)
    if (lo <= k && k < hi) v += x;
  for (const auto& [k, x] : m->devoluciones)
    if (lo <= k && k < hi) v -= x;
  return finito(v);
}

double ventasNetas(const Data& d, std::string_view desde, std::string_view hasta) {
  auto dentro = [&](const Row& r) {
    std::string_view f = r.get("fecha");
    return desde <= f && f <= hasta;
  };
  double v = 0;
  for (const Row& r : d.rows("ventas"))
    if (vigente(r) && dentro(r)) v += n(r, "total");
  for (const Row& r : d.rows("devoluciones"))
    if (vigente(r) && dentro(r)) v -= n(r, "monto");
  return finito(v);
}

PagoLineas pagoLineas(const std::vector<const Row*>& ventas) {
  return lineasDe<const Row*>(ventas, porPuntero);
}
PagoLineas pagoLineas(const std::vector<Row>& ventas) { return lineasDe<Row>(ventas, porValor); }

std::unordered_map<std::string, double> sumByMedio(const std::vector<const Row*>& filas) {
  std::unordered_map<std::string, double> m;
  for (const Row* r : filas) m[r->get("medio")] += n(*r, "total");
  return m;
}

double sumMedioFold(const std::vector<const Row*>& filas, std::string_view medio) {
  double s = 0;
  for (const Row* r : filas)
    if (igualPlegado(r->get("medio"), medio)) s += n(*r, "total");
  return finito(s);
}

std::unordered_map<std::string, double> devPorMedio(const std::vector<const Row*>& devs) {
  std::unordered_map<std::string, double> m;
  for (const Row* r : devs) {
    const std::string& medio = r->get("medio");
    if (medio == kDividido) {
      for (const PagoLeg& l : parsePagos(*r)) m[l.Medio] += finito(l.Monto);
    } else {
      m[medio] += n(*r, "monto");
    }
  }
  return m;
}

// ---- guards for forms and validation ---------------------------------------

bool negativoPermitido(const Data& d, std::string_view t, std::string_view f, const Row& fila,
                       std::string_view id) {
  if (f == "saldo_inicial") return true;
  if (f != "stock_inicial") return false;
  if ((t != tabla::productos && t != tabla::variantes) || id.empty()) return false;
  for (const Row& r : d.rows(t))
    if (r.get("id") == id) return n(r, "stock_inicial") == n(fila, "stock_inicial");
  return false;
}

bool inicialBloqueadoVigente(const Store& s, std::string_view t, const Row* fila) {
  s.mu.AssertReadHeld();
  if (!fila || fila->get("id").empty()) return false;
  if (!blanco(fila->get("_cierre"))) return true;
  if (t == tabla::variantes)
    return usosVarianteVigentes(s, fila->get("producto"), varLabel(*fila)) > 0;
  return usosVigentes(s, t, fila->get("nombre")) > 0;
}

bool inicialBloqueado(const Data& d, std::string_view t, const Row* fila) {
  if (!fila || fila->get("id").empty()) return false;
  if (!blanco(fila->get("_cierre"))) return true;
  if (t == tabla::variantes) return usosVariante(d, fila->get("producto"), varLabel(*fila)) > 0;
  return usos(d, t, fila->get("nombre")) > 0;
}

bool codigoUsado(const Data& d, std::string_view codigo, std::string_view id) {
  std::string_view c = recorta(codigo);
  for (std::string_view t : {"productos", "variantes"})
    for (const Row& r : d.rows(t))
      if (igualPlegado(recorta(r.get("codigo")), c) && r.get("id") != id) return true;
  return false;
}

}  // namespace tarvelo
