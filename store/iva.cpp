// VAT rates, conversions and the monthly estimate.
#include "store/iva.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "store/agg.h"
#include "store/agg_texto.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar_util.h"

namespace tarvelo {

using aggtxt::finito;

namespace {

// A usable percentage: finite and above -100, so 1 + p/100 stays positive.
std::optional<double> usable(double p) {
  if (!std::isfinite(p) || p <= -100) return std::nullopt;
  return p;
}

// Drops one trailing "%" and the white space around the text.
std::string_view sinPorciento(std::string_view s) {
  s = recorta(s);
  if (!s.empty() && s.back() == '%') s = recorta(s.substr(0, s.size() - 1));
  return s;
}

// A plain machine number: optional sign, digits, point, exponent; all of it.
std::optional<double> maquina(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '+') return std::nullopt;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::string> ivaNorm(std::string_view typed) {
  std::string t = aggKey(recorta(typed));
  std::string_view s = sinPorciento(t);
  if (s.empty()) return std::string();
  if (s == "exento" || s == "exenta" || s == "0") return std::string("Exento");
  std::string coma(s);
  std::replace(coma.begin(), coma.end(), '.', ',');
  NumLeido n = leerNum(coma);
  if (!n) return std::nullopt;
  double v = n.valor;
  if (v > 0 && v < 1) v *= 100;  // typed as a fraction: 0,21 is 21
  for (const std::string& op : alicuotas()) {
    if (op == "Exento") continue;
    std::optional<double> p = ivaPct(op);
    if (p && std::fabs(*p - v) < 0.001) return op;
  }
  return std::nullopt;
}

std::optional<double> ivaPct(std::string_view text) {
  std::string_view s = sinPorciento(text);
  if (s.empty()) return std::nullopt;
  std::string low = aggKey(s);
  if (low == "exenta" || low == "exento") return 0.0;
  if (std::optional<double> v = maquina(s)) return usable(*v);
  NumLeido n = leerNum(s);
  if (!n) return std::nullopt;
  return usable(n.valor);
}

double ivaProd(const Data& d, const Row* producto) {
  if (producto)
    if (std::optional<double> p = ivaPct(producto->get("iva"))) return *p;
  if (std::optional<std::string> def = ivaNorm(d.Config.iva_def); def && !def->empty())
    if (std::optional<double> p = ivaPct(*def)) return *p;
  return 21;
}

namespace {

// The product of a line by its stored name as it is (not trimmed).
const Row* productoDe(const Data& d, std::string_view nombre) {
  for (const Row& p : d.rows("productos"))
    if (igualPlegado(p.get("nombre"), nombre)) return &p;
  return nullptr;
}

}  // namespace

void sellarIva(const Data& d, Row& linea, const Row* producto) {
  if (d.Config.empresa.esRI()) linea.set("_iva", fstr(ivaProd(d, producto)));
}

void sellarIva(const Data& d, Row& linea) {
  if (d.Config.empresa.esRI()) sellarIva(d, linea, val::producto(d, linea.get("producto")));
}

double ivaFila(const Data& d, const Row& linea) {
  if (std::optional<double> p = ivaPct(linea.get("_iva"))) return *p;
  return ivaProd(d, productoDe(d, linea.get("producto")));
}

double ivaContenido(const Data& d, const std::vector<const Row*>& lineas) {
  double s = 0;
  for (const Row* l : lineas) {
    if (blanco(l->get("_iva"))) continue;
    double t = finito(num(l->get("total")));
    double p = ivaFila(d, *l);
    s += t - t / (1 + p / 100);
  }
  return centavos(s);
}

double ivaContenido(const Data& d, const std::vector<Row>& lineas) {
  std::vector<const Row*> ps;
  ps.reserve(lineas.size());
  for (const Row& l : lineas) ps.push_back(&l);
  return ivaContenido(d, ps);
}

double conIVA(const Data& d, const Row* producto, double neto) {
  double p = ivaProd(d, producto);
  return centavos((1 + p / 100) * finito(neto));
}

// ---- the monthly estimate --------------------------------------------------

namespace {

std::string etiqueta(double p) { return p == 0 ? "Exento" : numAR(p) + " %"; }

// Rate groups by exact percentage, in order of appearance.
struct Grupos {
  std::vector<IVAAlic> g;
  IVAAlic& de(double p) {
    for (IVAAlic& a : g)
      if (a.Pct == p) return a;
    IVAAlic a;
    a.Alic = etiqueta(p);
    a.Pct = p;
    return g.emplace_back(std::move(a));
  }
  // Rounds, drops empty groups, sorts highest rate first; gives the sums.
  std::vector<IVAAlic> cerrar(double& neto, double& iva) {
    std::vector<IVAAlic> out;
    for (IVAAlic a : g) {
      a.Neto = centavos(a.Neto);
      a.IVA = centavos(a.IVA);
      if (std::fabs(a.Neto) < 0.005 && std::fabs(a.IVA) < 0.005) continue;
      out.push_back(std::move(a));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const IVAAlic& a, const IVAAlic& b) { return a.Pct > b.Pct; });
    neto = iva = 0;
    for (const IVAAlic& a : out) {
      neto += a.Neto;
      iva += a.IVA;
    }
    neto = finito(neto);
    iva = finito(iva);
    return out;
  }
};

double n(const Row& r, std::string_view campo) { return finito(num(r.get(campo))); }

// The stamped rate of a line: its trimmed `_iva` when not empty and accepted.
std::optional<double> selloDe(std::string_view iva) {
  std::string_view s = recorta(iva);
  if (s.empty()) return std::nullopt;
  return ivaPct(s);
}
std::optional<double> sello(const Row& r) { return selloDe(r.get("_iva")); }

}  // namespace

IVAMes ivaMes(const Data& d, std::string_view mes) {
  IVAMes m;
  Grupos ventas, compras;
  double costo = 0, conIva = 0;
  auto delMes = [&](const Row& r) { return std::string_view(r.get("fecha")).starts_with(mes); };

  // The live returns of the month, and the sale lines they come from.
  std::vector<const Row*> devs;
  std::unordered_set<std::string_view> ids;
  for (const Row& r : d.rows("devoluciones")) {
    if (!vigente(r) || !delMes(r)) continue;
    devs.push_back(&r);
    ids.insert(r.get("venta_id"));
  }
  std::unordered_map<std::string_view, double> pctVenta;

  // Stamped live sales of the month (and the rate of every returned line,
  // voided or not, on the same pass).
  {
    enum { kAnulada, kIva, kTotal, kCantidad, kCosto };
    aggtxt::Campos<5> c({"anulada", "_iva", "total", "cantidad", "costo_unit"});
    for (const Row& r : d.rows("ventas")) {
      // Most lines are of other months: look at the date (and, when there
      // are returns, the id) before reading the rest.
      if (!ids.empty())
        if (const std::string& id = r.get("id"); ids.count(id))
          if (std::optional<double> p = sello(r)) pctVenta.emplace(id, *p);
      if (!std::string_view(r.get("fecha")).starts_with(mes)) continue;
      c.leer(r);
      if (!blanco(c[kAnulada])) continue;
      std::optional<double> p = selloDe(c[kIva]);
      if (!p) continue;
      m.Hay = true;
      double f = 1 + *p / 100;
      double t = finito(num(c[kTotal]));
      IVAAlic& g = ventas.de(*p);
      g.Neto += t / f;
      g.IVA += t - t / f;
      conIva += t;
      costo += finito(finito(num(c[kCantidad])) * finito(num(c[kCosto]))) / f;
    }
  }

  // Returns at the rate of their sale line, else their own stamp.
  for (const Row* r : devs) {
    std::optional<double> p;
    if (auto it = pctVenta.find(r->get("venta_id")); it != pctVenta.end()) p = it->second;
    if (!p) p = sello(*r);
    if (!p) continue;
    m.Hay = true;
    double f = 1 + *p / 100;
    double mo = n(*r, "monto");
    IVAAlic& g = ventas.de(*p);
    g.Neto -= mo / f;
    g.IVA -= mo - mo / f;
    conIva -= mo;
    costo -= finito(n(*r, "cantidad") * n(*r, "costo_unit")) / f;
  }

  // Stamped live purchases of the month.
  for (const Row& r : d.rows("compras")) {
    if (!vigente(r) || !delMes(r)) continue;
    std::optional<double> p = sello(r);
    if (!p) continue;
    m.Hay = true;
    double f = 1 + *p / 100;
    double gr = finito(n(r, "cantidad") * n(r, "costo_unit"));
    IVAAlic& g = compras.de(*p);
    g.Neto += gr / f;
    g.IVA += gr - gr / f;
  }

  m.Ventas = ventas.cerrar(m.VentasNeto, m.VentasIVA);
  m.Compras = compras.cerrar(m.ComprasNeto, m.ComprasIVA);
  m.Diferencia = finito(m.VentasIVA - m.ComprasIVA);
  m.CostoNeto = centavos(costo);
  m.GananciaNeta = finito(m.VentasNeto - m.CostoNeto);
  m.VentasConIVA = finito(conIva);
  return m;
}

std::vector<IVAFila> IVAMes::Filas() const {
  std::vector<std::pair<double, IVAFila>> filas;
  auto de = [&](const IVAAlic& a) -> IVAFila& {
    for (auto& [p, f] : filas)
      if (p == a.Pct) return f;
    IVAFila f;
    f.Alic = a.Alic;
    return filas.emplace_back(a.Pct, std::move(f)).second;
  };
  for (const IVAAlic& a : Ventas) {
    IVAFila& f = de(a);
    f.VNeto = a.Neto;
    f.VIVA = a.IVA;
  }
  for (const IVAAlic& a : Compras) {
    IVAFila& f = de(a);
    f.CNeto = a.Neto;
    f.CIVA = a.IVA;
  }
  std::stable_sort(filas.begin(), filas.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<IVAFila> out;
  out.reserve(filas.size());
  for (auto& [p, f] : filas) out.push_back(std::move(f));
  return out;
}

}  // namespace tarvelo
