#include "reports/home.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "store/agg.h"
#include "store/backup.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/movs.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "web/paso_asistente.h"
#include "web/proceso.h"

namespace tarvelo {

namespace {

// The screens the quick links offer, when the role has them.
const std::set<std::string, std::less<>>& claveAtajos() {
  static const std::set<std::string, std::less<>> k = {"venta", "compras", "cobros",
                                                       "caja",  "panel",   "productos"};
  return k;
}

// How many names each card lists before its "ver todos".
constexpr size_t kNombresReponer = 8, kNombresDeuda = 6, kNombresVence = 8;

// What the home page counts over every product and account.
struct ResumenHome {
  int APerdida = 0, Reponer = 0;
  std::vector<std::string> ReponerNombres;
  double DebenClientes = 0, DebesProv = 0;
};

ResumenHome resumirHome(const Data& d, const Agg& ag) {
  ResumenHome r;
  for (const Row& p : d.rows("productos")) {
    if (aPerdida(d.Config, p)) ++r.APerdida;
    if (estado(d.Config, ag, p) != "OK") {
      ++r.Reponer;
      if (r.ReponerNombres.size() < kNombresReponer)
        r.ReponerNombres.push_back(p.get("nombre") + " (" + qtyU(stock(ag, p), esKg(p)) + ")");
    }
  }
  r.DebenClientes = saldosPositivos(d, "clientes", ag.CliDeuda, ag.CliCob);
  r.DebesProv = saldosPositivos(d, "proveedores", ag.ProvDeuda, ag.ProvPag);
  return r;
}

// The summary kept with each product's state and each account's balance by
// row, so that appended movements work out again only the products and
// accounts they name (the sums are made again over the rows, in table order,
// as saldosPositivos adds them).
struct ResumenKept {
  ResumenHome r;
  std::vector<char> reponer, perdida;       // by product row
  std::vector<double> saldoCli, saldoProv;  // balance by customer / supplier row
  std::unordered_map<std::string, std::vector<size_t>> prod, cli, prov;  // key -> rows
  std::map<std::string, size_t, std::less<>> vistas;                     // rows seen, by table
};

// The movement tables and the fields that name a product, a customer or a supplier.
struct Nombra {
  std::string_view tabla, campo;
  int cual;  // 0 product, 1 customer, 2 supplier
};
constexpr Nombra kNombran[] = {
    {"ventas", "producto", 0},    {"ventas", "cliente", 1},        {"compras", "producto", 0},
    {"compras", "proveedor", 2},  {"ajustes", "producto", 0},      {"aperturas", "bolsa", 0},
    {"aperturas", "suelto", 0},   {"devoluciones", "producto", 0}, {"devoluciones", "cliente", 1},
    {"variantes", "producto", 0}, {"cobros", "cliente", 1},        {"pagos", "proveedor", 2}};

// Brings k up to the document: rows of the master tables not seen are taken
// in, and the named keys (every key for a fresh one) worked out again.
void resumir(ResumenKept& k, const Data& d, const Agg& ag, bool fresco) {
  std::set<std::string> tocadas[3];
  if (!fresco)
    for (const Nombra& n : kNombran) {
      const std::vector<Row>& filas = d.rows(n.tabla);
      const size_t desde = k.vistas[std::string(n.tabla)];
      for (size_t i = desde; i < filas.size(); ++i) {
        std::string_view v = filas[i].get(n.campo);
        tocadas[n.cual].insert(aggKey(n.tabla == "variantes" ? recorta(v) : v));
      }
    }
  for (const Nombra& n : kNombran) k.vistas[std::string(n.tabla)] = d.rows(n.tabla).size();

  const std::vector<Row>& ps = d.rows("productos");
  const std::vector<Row>& cs = d.rows("clientes");
  const std::vector<Row>& vs = d.rows("proveedores");
  auto producto = [&](size_t i) {
    const Row& p = ps[i];
    k.perdida[i] = aPerdida(d.Config, p);
    k.reponer[i] = estado(d.Config, ag, p) != "OK";
  };
  auto saldo = [&](const std::vector<Row>& filas, size_t i, bool esProv) {
    const std::string key = aggKey(filas[i].get("nombre"));
    return esProv ? ag.ProvDeuda[key] - ag.ProvPag[key] : ag.CliDeuda[key] - ag.CliCob[key];
  };
  // New rows of the master tables.
  for (size_t i = k.reponer.size(); i < ps.size(); ++i) {
    k.reponer.push_back(0), k.perdida.push_back(0);
    k.prod[aggKey(ps[i].get("nombre"))].push_back(i);
    producto(i);
  }
  for (size_t i = k.saldoCli.size(); i < cs.size(); ++i) {
    k.cli[aggKey(cs[i].get("nombre"))].push_back(i);
    k.saldoCli.push_back(saldo(cs, i, false));
  }
  for (size_t i = k.saldoProv.size(); i < vs.size(); ++i) {
    k.prov[aggKey(vs[i].get("nombre"))].push_back(i);
    k.saldoProv.push_back(saldo(vs, i, true));
  }
  // What the appended movements name.
  auto filasDe = [](const auto& m, const std::string& key) -> const std::vector<size_t>* {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
  };
  for (const std::string& key : tocadas[0])
    if (auto f = filasDe(k.prod, key))
      for (size_t i : *f) producto(i);
  for (const std::string& key : tocadas[1])
    if (auto f = filasDe(k.cli, key))
      for (size_t i : *f) k.saldoCli[i] = saldo(cs, i, false);
  for (const std::string& key : tocadas[2])
    if (auto f = filasDe(k.prov, key))
      for (size_t i : *f) k.saldoProv[i] = saldo(vs, i, true);

  ResumenHome& r = k.r;
  r = {};
  for (size_t i = 0; i < ps.size(); ++i) {
    r.APerdida += k.perdida[i];
    if (!k.reponer[i]) continue;
    ++r.Reponer;
    if (r.ReponerNombres.size() < kNombresReponer)
      r.ReponerNombres.push_back(ps[i].get("nombre") + " (" + qtyU(stock(ag, ps[i]), esKg(ps[i])) +
                                 ")");
  }
  for (double x : k.saldoCli)
    if (x > 0) r.DebenClientes += x;
  for (double x : k.saldoProv)
    if (x > 0) r.DebesProv += x;
}

// A setting of days: below 1 means the default; the rest fits an int.
int diasDe(int64_t v, int porDefecto) {
  return v < 1 ? porDefecto : int(std::min<int64_t>(v, 1 << 30));
}

// Which figures and cards the user's role gets.
struct Vistas {
  bool hoy = false, plata = false, atrasados = false, vencidos = false, vencen = false;
};

Vistas vistasDe(const std::string& r) {
  Vistas v;
  v.plata = r == rol::admin || r == rol::gerente || r == rol::contador || r == rol::consulta;
  v.hoy = r != rol::deposito;
  v.atrasados = v.plata && can(r, "clientes", accion::view);
  v.vencidos = v.plata && can(r, "proveedores", accion::view);
  v.vencen = can(r, "productos", accion::view);
  return v;
}

// The figures the home page reads, fresh or kept for the revision. The
// debts and the expiry dates come in their halves that do not depend on the
// day, so that a kept one serves past midnight.
struct CifrasHome {
  std::shared_ptr<const ResumenHome> resumen;
  std::function<double(std::string_view, std::string_view)> netas;
  std::function<std::shared_ptr<const std::vector<Impagos>>()> impagosCli, impagosProv;
  std::function<std::shared_ptr<const std::vector<VenceItem>>()> vencimientos;
};

HomeData armarHome(const Data& d, const User& u, std::string_view hoy, const CifrasHome& cf) {
  HomeData h;
  const std::string& r = u.Rol;
  const std::string T(hoy);
  const std::string M = T.substr(0, 7);
  const Vistas vs = vistasDe(r);
  h.Admin = r == rol::admin;
  h.VerPlata = vs.plata;
  h.VerHoy = vs.hoy;

  if (can(r, "ventas", accion::view)) {
    h.LinkHoy = "/t/ventas?desde=" + T + "&hasta=" + T;
    h.LinkMes = "/t/ventas?desde=" + T.substr(0, 8) + "01&hasta=" + T;
  }
  if (canPage(r, pagina::panel)) h.LinkMes = "/panel";
  if (can(r, "clientes", accion::view)) h.LinkCli = "/t/clientes?filtro=deben";
  if (can(r, "proveedores", accion::view)) h.LinkProv = "/t/proveedores?filtro=debo";
  if (can(r, "productos", accion::view)) h.LinkRep = "/t/productos?filtro=reponer";

  h.CopiaFalta = h.Admin && blanco(d.Config.backup_extra);

  h.PasoCfg = !d.Config.negocio.empty() && d.Config.negocio != "Mi Negocio";
  h.PasoProd = !d.rows("productos").empty();
  h.PasoVenta = !d.rows("ventas").empty();
  h.Guia = !(h.PasoCfg && h.PasoProd && h.PasoVenta);

  const ResumenHome& rs = *cf.resumen;
  h.APerdida = rs.APerdida;
  h.Reponer = rs.Reponer;
  h.ReponerNombres = rs.ReponerNombres;
  if (h.VerPlata) {
    h.DebenClientes = rs.DebenClientes;
    h.DebesProv = rs.DebesProv;
  }
  if (h.VerHoy) h.VendidoHoy = cf.netas(T, T);
  if (h.VerPlata) h.VendidoMes = cf.netas(M + "-01", M + "-31");

  h.DeudaDias = diasDe(d.Config.deuda_dias, 30);
  h.VenceDias = diasDe(d.Config.vence_dias, 7);
  if (vs.atrasados) {
    h.CliViejos = clientesAtrasados(*cf.impagosCli(), h.DeudaDias, T);
    for (const DeudaVieja& x : h.CliViejos) h.CliViejosTot += x.Atraso;
  }
  if (vs.vencidos) {
    h.ProvVencidos = proveedoresVencidos(*cf.impagosProv(), T);
    for (const DeudaVieja& x : h.ProvVencidos) h.ProvVencTot += x.Atraso;
  }
  if (vs.vencen) h.Vencen = porVencer(*cf.vencimientos(), h.VenceDias, T);

  // The sections in menu order, keeping the everyday screens among each one's entries.
  for (const Seccion& s : secciones())
    for (NavItem& it : itemsDe(r, s.Key))
      if (claveAtajos().count(it.Key)) h.Atajos.push_back(std::move(it));
  return h;
}

// The parts each kept figure reads: the aggregate's, and the products for
// what looks at each product.
const Derivados::Partes& partesConProductos() {
  static const Derivados::Partes p = [] {
    Derivados::Partes p = partesAgg();
    p.push_back("productos");
    return p;
  }();
  return p;
}

// The debts laid on their movements, kept so that appended rows fold in: the
// current-account movements of the sales (customers) or purchases (suppliers)
// by key, which rows of the master table carry each key, and each owing
// entry beside its row. A sale, purchase, collection, payment or return
// appended changes the entries of the names it carries only.
struct ImpagosKept {
  std::vector<Impagos> lista;              // what impagosClientes (impagosProveedores) gives
  std::vector<size_t> filas;               // the master row of each entry
  MovsPorNombre movs;                      // the movements of the sales or purchases, by key
  std::unordered_set<std::string> grupos;  // split sales taken
  std::unordered_map<std::string, std::vector<size_t>> filasDe;  // key -> master rows
  std::map<std::string, size_t, std::less<>> vistas;             // rows seen, by table
};

// One side: customers or suppliers.
struct Lado {
  bool prov;
  std::string_view maestro;  // clientes or proveedores
  std::string_view mov;      // ventas or compras: their movements
  // the tables whose rows change balances, with the field naming who
  std::vector<std::pair<std::string_view, std::string_view>> otras;
};
const Lado kLadoCli{
    false, "clientes", "ventas", {{"cobros", "cliente"}, {"devoluciones", "cliente"}}};
const Lado kLadoProv{true, "proveedores", "compras", {{"pagos", "proveedor"}}};

// The movements of the rows of the sales (purchases) not seen yet, as
// movsDeudaCli (movsDeudaProv) takes them; the keys they name go to tocadas.
void movsNuevos(const Lado& l, ImpagosKept& m, const Data& d, std::set<std::string>* tocadas) {
  const std::string& cc = d.Config.cuenta_corriente;
  const std::vector<Row>& filas = d.rows(l.mov);
  size_t& vistas = m.vistas[std::string(l.mov)];
  for (size_t i = vistas; i < filas.size(); ++i) {
    const Row& r = filas[i];
    if (!vigente(r)) continue;
    const std::string& quien = r.get(l.prov ? "proveedor" : "cliente");
    if (tocadas && !quien.empty()) tocadas->insert(aggKey(quien));
    const std::string& medio = r.get("medio");
    if (l.prov) {
      if (igualPlegado(medio, cc))
        m.movs[aggKey(quien)].push_back(
            {r.get("fecha"), num(r.get("cantidad")) * num(r.get("costo_unit"))});
      continue;
    }
    if (medio != kDividido) {
      if (quien.empty() || !igualPlegado(medio, cc)) continue;
      m.movs[aggKey(quien)].push_back({r.get("fecha"), num(r.get("total"))});
      continue;
    }
    const std::string& g = r.get("grupo");
    if (g.empty() || !m.grupos.insert(g).second) continue;
    if (quien.empty()) continue;
    for (const PagoLeg& p : parsePagos(r))
      if (igualPlegado(p.Medio, cc))
        m.movs[aggKey(quien)].push_back({r.get("fecha"), num(fstr(p.Monto))});
  }
  vistas = filas.size();
}

// The entry of the master row i (key k), if it owes (and, for a supplier, has
// a term).
std::optional<Impagos> impagoDe(const Lado& l, const ImpagosKept& m, const Data& d, const Agg& a,
                                size_t i, const std::string& k) {
  const std::vector<Row>& maestro = d.rows(l.maestro);
  const Row& c = maestro[i];
  int plazo = 0;
  if (l.prov) {
    const double plazoNum = std::round(num(c.get("plazo")));
    if (!(plazoNum > 0)) return std::nullopt;
    plazo = plazoNum > 1e6 ? 1000000 : int(plazoNum);
  }
  const double saldo = l.prov ? a.ProvDeuda[k] - a.ProvPag[k] : a.CliDeuda[k] - a.CliCob[k];
  if (saldo <= kDeudaMinima) return std::nullopt;
  std::vector<mov> movs;
  if (auto it = m.movs.find(k); it != m.movs.end()) movs = it->second;
  // the carried movements of every row of the key, in table order
  for (size_t j : m.filasDe.at(k)) {
    const Row& r = maestro[j];
    if (blanco(r.get(kSaldoMovs))) continue;
    std::vector<mov> ms = movsGuardados(r);
    movs.insert(movs.end(), ms.begin(), ms.end());
  }
  return Impagos{
      .Nombre = c.get("nombre"), .Saldo = saldo, .Plazo = plazo, .Movs = impagos(movs, saldo)};
}

ImpagosKept impagosNuevos(const Lado& l, const Store& s) {
  ImpagosKept m;
  // the movements need no aggregate: both at once (the caller's lock holds
  // the document still)
  auto movs = std::async(std::launch::async, [&] { movsNuevos(l, m, s.D, nullptr); });
  auto ag = aggVigente(s);
  movs.get();
  const std::vector<Row>& maestro = s.D.rows(l.maestro);
  std::vector<std::string> claves;
  claves.reserve(maestro.size());
  for (size_t i = 0; i < maestro.size(); ++i) {
    claves.push_back(aggKey(maestro[i].get("nombre")));
    m.filasDe[claves.back()].push_back(i);
  }
  m.vistas[std::string(l.maestro)] = maestro.size();
  for (const auto& [t, campo] : l.otras) m.vistas[std::string(t)] = s.D.rows(t).size();
  for (size_t i = 0; i < maestro.size(); ++i)
    if (auto e = impagoDe(l, m, s.D, *ag, i, claves[i])) {
      m.lista.push_back(std::move(*e));
      m.filas.push_back(i);
    }
  return m;
}

void plegarImpagos(const Lado& l, ImpagosKept& m, const Data& d, const Agg& a) {
  std::set<std::string> tocadas;
  movsNuevos(l, m, d, &tocadas);
  auto nuevas = [&](std::string_view t, std::string_view campo, bool maestro) {
    const std::vector<Row>& filas = d.rows(t);
    size_t& vistas = m.vistas[std::string(t)];
    for (size_t i = vistas; i < filas.size(); ++i) {
      std::string k = aggKey(filas[i].get(campo));
      if (maestro) m.filasDe[k].push_back(i);
      tocadas.insert(std::move(k));
    }
    vistas = filas.size();
  };
  for (const auto& [t, campo] : l.otras) nuevas(t, campo, false);
  nuevas(l.maestro, "nombre", true);
  for (const std::string& k : tocadas) {
    auto f = m.filasDe.find(k);
    if (f == m.filasDe.end()) continue;
    for (size_t i : f->second) {
      const auto pos = std::lower_bound(m.filas.begin(), m.filas.end(), i) - m.filas.begin();
      const bool habia = pos < std::ssize(m.filas) && m.filas[size_t(pos)] == i;
      std::optional<Impagos> e = impagoDe(l, m, d, a, i, k);
      if (e && habia) {
        m.lista[size_t(pos)] = std::move(*e);
      } else if (e) {
        m.lista.insert(m.lista.begin() + pos, std::move(*e));
        m.filas.insert(m.filas.begin() + pos, i);
      } else if (habia) {
        m.lista.erase(m.lista.begin() + pos);
        m.filas.erase(m.filas.begin() + pos);
      }
    }
  }
}

std::shared_ptr<const std::vector<Impagos>> impagosVigentes(const Store& s, const Lado& l,
                                                            std::string_view nombre) {
  auto m = s.derivados.obtener<ImpagosKept>(
      s.mu, nombre, partesAgg(), [&] { return impagosNuevos(l, s); },
      [&](ImpagosKept& v) { plegarImpagos(l, v, s.D, *aggVigente(s)); });
  return std::shared_ptr<const std::vector<Impagos>>(m, &m->lista);
}

// Debts laid on their movements: the aggregate's balances over the sales'
// and purchases' current-account movements and the carried ones of the
// customer and supplier rows, all among the aggregate's parts.
std::shared_ptr<const std::vector<Impagos>> impagosCliVigentes(const Store& s) {
  return impagosVigentes(s, kLadoCli, "home.impagosCli");
}
std::shared_ptr<const std::vector<Impagos>> impagosProvVigentes(const Store& s) {
  return impagosVigentes(s, kLadoProv, "home.impagosProv");
}

// The products with an expiry date, in the order of their dates, kept with
// the list so that appended movements only work out their stock again.
struct VencimientosKept {
  std::vector<VenceItem> lista;
  std::vector<std::pair<size_t, std::string>> candidatos;  // product row, trimmed date
  std::vector<double> stock;                               // of each candidate
  size_t productos = 0;                                    // rows of productos seen
  std::map<std::string, size_t, std::less<>> vistas;       // rows seen, by table
};

// Works out the stock of the dated products again, of those that appended
// movements name when folding; the dates are read again only when products
// were added.
void vencimientos(VencimientosKept& k, const Data& d, const Agg& a, bool fresco) {
  const std::vector<Row>& ps = d.rows(tabla::productos);
  std::set<std::string> tocadas;
  for (const Nombra& n : kNombran) {
    if (n.cual != 0) continue;
    const std::vector<Row>& filas = d.rows(n.tabla);
    for (size_t i = k.vistas[std::string(n.tabla)]; !fresco && i < filas.size(); ++i) {
      std::string_view v = filas[i].get(n.campo);
      tocadas.insert(aggKey(n.tabla == "variantes" ? recorta(v) : v));
    }
    k.vistas[std::string(n.tabla)] = filas.size();
  }
  if (fresco || k.productos != ps.size()) {
    k.candidatos.clear();
    for (size_t i = 0; i < ps.size(); ++i) {
      const Row& p = ps[i];
      std::string v(recorta(p.get("vence")));
      if (v.empty() || esServicio(p) || !fechaReal(v)) continue;
      k.candidatos.emplace_back(i, std::move(v));
    }
    std::stable_sort(k.candidatos.begin(), k.candidatos.end(),
                     [](const auto& x, const auto& y) { return x.second < y.second; });
    k.productos = ps.size();
    k.stock.clear();
    for (const auto& [i, v] : k.candidatos) k.stock.push_back(stock(a, ps[i]));
  } else if (!tocadas.empty()) {
    for (size_t c = 0; c < k.candidatos.size(); ++c) {
      const Row& p = ps[k.candidatos[c].first];
      if (tocadas.count(aggKey(p.get("nombre")))) k.stock[c] = stock(a, p);
    }
  }
  k.lista.clear();
  for (size_t c = 0; c < k.candidatos.size(); ++c) {
    const auto& [i, v] = k.candidatos[c];
    const Row& p = ps[i];
    if (k.stock[c] > 0)
      k.lista.push_back(
          {.Nombre = p.get("nombre"), .Vence = v, .Stock = k.stock[c], .Kg = esKg(p)});
  }
}

// The products' expiry dates beside their stock.
std::shared_ptr<const std::vector<VenceItem>> vencimientosVigentes(const Store& s) {
  auto k = s.derivados.obtener<VencimientosKept>(
      s.mu, "home.vencimientos", partesConProductos(),
      [&s] {
        VencimientosKept k;
        vencimientos(k, s.D, *aggVigente(s), true);
        return k;
      },
      [&s](VencimientosKept& k) { vencimientos(k, s.D, *aggVigente(s), false); });
  return std::shared_ptr<const std::vector<VenceItem>>(k, &k->lista);
}

}  // namespace

HomeData homeData(const Data& d, const User& u, std::string_view hoy) {
  const Agg ag = agg(d);
  CifrasHome cf{
      std::make_shared<const ResumenHome>(resumirHome(d, ag)),
      [&d](std::string_view a, std::string_view b) { return ventasNetas(d, a, b); },
      [&] { return std::make_shared<const std::vector<Impagos>>(impagosClientes(d, ag)); },
      [&] { return std::make_shared<const std::vector<Impagos>>(impagosProveedores(d, ag)); },
      [&] { return std::make_shared<const std::vector<VenceItem>>(conVencimiento(d, ag)); }};
  return armarHome(d, u, hoy, cf);
}

HomeData homeData(const Store& s, const User& u, std::string_view hoy) {
  s.mu.AssertReadHeld();
  const Vistas vs = vistasDe(u.Rol);
  // The first request of a revision: what else this user's page reads is
  // worked out (or folded in) beside it, each once the aggregate is there.
  // The caller's lock holds the document still meanwhile.
  auto conLoDemas = [&](const std::function<void(const Agg&)>& f) {
    std::vector<std::future<void>> aparte;
    auto lanzar = [&aparte](auto g) { aparte.push_back(std::async(std::launch::async, g)); };
    if (vs.hoy) lanzar([&s] { ventasNetasVigentes(s, "", ""); });
    if (vs.atrasados) lanzar([&s] { impagosCliVigentes(s); });
    if (vs.vencidos) lanzar([&s] { impagosProvVigentes(s); });
    if (vs.vencen) lanzar([&s] { vencimientosVigentes(s); });
    f(*aggVigente(s));
    for (auto& x : aparte) x.get();
  };
  // Kept per revision of what the aggregate reads and of the products.
  auto kept = s.derivados.obtener<ResumenKept>(
      s.mu, "home", partesConProductos(),
      [&] {
        ResumenKept k;
        conLoDemas([&](const Agg& ag) { resumir(k, s.D, ag, true); });
        return k;
      },
      [&](ResumenKept& k) { conLoDemas([&](const Agg& ag) { resumir(k, s.D, ag, false); }); });
  std::shared_ptr<const ResumenHome> resumen(kept, &kept->r);
  CifrasHome cf{
      std::move(resumen),
      [&s](std::string_view a, std::string_view b) { return ventasNetasVigentes(s, a, b); },
      [&s] { return impagosCliVigentes(s); }, [&s] { return impagosProvVigentes(s); },
      [&s] { return vencimientosVigentes(s); }};
  return armarHome(s.D, u, hoy, cf);
}

namespace {

// "Nombre (detalle) · Nombre (detalle) ..." of the first n.
template <class T, class F>
std::string unidos(const std::vector<T>& l, size_t n, F detalle) {
  std::string out;
  for (size_t i = 0; i < l.size() && i < n; ++i)
    out += (i ? " · " : "") + l[i].Nombre + " (" + detalle(l[i]) + ")";
  return out;
}

// A card listing the first n of a list under its linked title.
template <class T, class F>
void carta(Vista& v, std::string_view sec, const std::string& tit, const std::string& link,
           const std::vector<T>& l, size_t n, F detalle) {
  Vista& c = v.fila(sec);
  c.set("Tit", tit).set("Link", link).set("Nombres", unidos(l, n, detalle));
  if (l.size() > n) c.si("VerTodos");
}

std::string contados(size_t n, std::string_view uno, std::string_view varios) {
  return n == 1 ? std::string(uno) : std::to_string(n) + std::string(varios);
}

}  // namespace

void vistaHome(const HomeData& h, Vista& v) {
  // A tile is a link when it has a target, a plain box otherwise.
  auto tile = [&v](std::string_view label, std::string valor, const std::string& link,
                   std::string_view tip, bool mal) {
    Vista& t = v.fila("Tiles");
    t.set("Label", label).set("Valor", valor).set("Clase", mal ? "tile bad" : "tile");
    if (!link.empty())
      t.fila("ConLink").set("Link", link);
    else
      t.si("SinLink");
    if (!tip.empty()) t.fila("ConTip").set("Tip", tip);
  };
  if (h.VerHoy) tile("Vendido hoy", money(h.VendidoHoy), h.LinkHoy, "", false);
  if (h.VerPlata) {
    tile("Vendido este mes", money(h.VendidoMes), h.LinkMes, "", false);
    tile("Me deben mis clientes", money(h.DebenClientes), h.LinkCli,
         "Lo que te deben tus clientes por ventas en cuenta corriente.", false);
    tile("Les debo a proveedores", money(h.DebesProv), h.LinkProv,
         "Lo que les debés a tus proveedores por compras en cuenta corriente.", false);
  }
  tile("Productos a reponer", std::to_string(h.Reponer), h.LinkRep, "", h.Reponer > 0);

  if (h.Reponer > 0) {
    Vista& c = v.fila("Reponer");
    std::string t = contados(size_t(h.Reponer), "1 producto a reponer", " productos a reponer");
    if (!h.LinkRep.empty())
      c.fila("TitLink").set("Link", h.LinkRep).set("Tit", t);
    else
      c.fila("TitSolo").set("Tit", t);
    std::string nombres;
    for (const auto& n : h.ReponerNombres) nombres += (nombres.empty() ? "" : " · ") + n;
    c.set("Nombres", nombres);
    if (!h.LinkRep.empty() && h.Reponer > static_cast<int>(h.ReponerNombres.size()))
      c.fila("VerLos").set("Link", h.LinkRep).setInt("N", h.Reponer);
  }
  if (!h.CliViejos.empty())
    carta(v, "Atrasados",
          contados(h.CliViejos.size(), "1 cliente te debe", " clientes te deben") +
              " desde hace más de " + std::to_string(h.DeudaDias) +
              " días: " + money(h.CliViejosTot),
          "/t/clientes?filtro=atrasados", h.CliViejos, kNombresDeuda,
          [](const DeudaVieja& x) { return money(x.Atraso) + " desde el " + dmy(x.Desde); });
  if (!h.ProvVencidos.empty())
    carta(v, "Vencidos",
          "Tenés compras vencidas sin pagar: " + money(h.ProvVencTot) +
              (h.ProvVencidos.size() == 1
                   ? std::string(" con 1 proveedor")
                   : " con " + std::to_string(h.ProvVencidos.size()) + " proveedores"),
          "/t/proveedores?filtro=vencidos", h.ProvVencidos, kNombresDeuda,
          [](const DeudaVieja& x) { return money(x.Atraso) + " venció el " + dmy(x.Vence); });
  if (!h.Vencen.empty())
    carta(v, "Vencen",
          contados(h.Vencen.size(), "1 producto vence", " productos vencen") + " en los próximos " +
              std::to_string(h.VenceDias) + " días (o ya venció)",
          "/t/productos?filtro=vencen", h.Vencen, kNombresVence,
          [](const VenceItem& x) { return x.Cuando() + "; quedan " + qtyU(x.Stock, x.Kg); });
  if (h.APerdida > 0) v.fila("Perdida").setInt("N", h.APerdida);
  if (h.CopiaFalta) v.si("CopiaFalta");
  if (!h.BackupWarn.empty()) {
    Vista& c = v.fila("BackupWarn");
    c.set("Msg", h.BackupWarn);
    if (h.Admin) c.si("Admin");
  }

  if (!h.Atajos.empty()) {
    Vista& q = v.fila("ConAtajos");
    for (const NavItem& it : h.Atajos)
      q.fila("Atajos").set("URL", it.URL).set("Icon", it.Icon).set("Label", it.Label);
  }

  if (h.Guia) {
    Vista& g = v.fila("Guia");
    auto paso = [&g](std::string_view sec, bool hecho, std::string_view n) {
      Vista& p = g.fila(sec);
      if (hecho)
        p.si("Hecho");
      else
        p.fila("Falta").set("N", n);
    };
    paso("Paso1", h.PasoCfg, "1");
    paso("Paso2", h.PasoProd, "2");
    paso("Paso3", h.PasoVenta, "3");
    if (h.Admin) g.si("GuiaAdmin");
  }
  if (h.Admin && !h.Urls.empty()) {
    Vista& l = v.fila("Lan");
    for (const auto& u : h.Urls) l.fila("Urls").set("U", u);
  }
}

void home(App& a, Respuesta& w, Pedido& r, const User& u) {
  // An administrator with the first-run wizard pending goes there, unless the
  // request comes back from an action with a message to show once.
  if (u.Rol == rol::admin && r.query.get("ok").empty() && pasoAsistente(a) > 0)
    return w.redirigir(303, "/asistente");
  std::vector<std::string> urls;
  if (u.Rol == rol::admin) urls = lanURLs(a.port);
  LecturaGuard g(a.s.mu);
  HomeData h = homeData(a.s, u, today());
  h.Urls = std::move(urls);
  if (h.Admin) h.BackupWarn = backupExtraWarn(a.s);
  Vista v;
  vistaHome(h, v);
  render(a, w, r, &u, {.tpl = "home", .title = "Inicio", .active = "inicio"}, v);
}

}  // namespace tarvelo
