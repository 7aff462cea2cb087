#include "store/mas_vendidos.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/store.h"

namespace tarvelo {

namespace {

constexpr std::string_view kVendido = "vendido:";

// The live sales' units by product from desde on, for the rows seen; kept
// per revision of the sales, appended sales fold in (in table order, so the
// sums are those of one walk).
struct VendidoDesde {
  size_t filas = 0;
  std::unordered_map<std::string, double> u;
};

void sumarVentas(VendidoDesde& x, const std::vector<Row>& ventas, std::string_view desde) {
  for (size_t i = x.filas; i < ventas.size(); ++i) {
    const Row& r = ventas[i];
    if (!vigente(r) || r.get("fecha") < desde) continue;
    x.u[r.get("producto")] += num(r.get("cantidad"));
  }
  x.filas = ventas.size();
}

// The list from the sales' sums: the returns are taken off here, after the
// sales, as one walk over both tables would.
// The date first: most rows of a short period fail there.
bool enPeriodo(const Row& r, const PeriodoVendidos& p) {
  const std::string& f = r.get("fecha");
  return f >= p.desde && (p.hasta.empty() || f <= p.hasta) && vigente(r);
}

using Plegados = std::unordered_set<std::string>;

// The folded names of the products.
Plegados plegados(const Data& d) {
  Plegados out;
  for (const Row& pr : d.rows("productos")) out.insert(clavePlegada(pr.get("nombre")));
  return out;
}

// conocidos: the products' folded names when kept, else worked out here.
template <class Mapa>
std::vector<TopP> deNetos(const Data& d, Mapa netos, const PeriodoVendidos& p, size_t limite,
                          const Plegados* conocidos = nullptr) {
  for (const Row& r : d.rows("devoluciones")) {
    if (!enPeriodo(r, p)) continue;
    netos[typename Mapa::key_type(r.get("producto"))] -= num(r.get("cantidad"));
  }
  Plegados propios;
  if (!p.conBorrados && !conocidos) propios = plegados(d);
  const Plegados& productos = conocidos ? *conocidos : propios;

  std::vector<TopP> out;
  for (const auto& [n, u] : netos)
    if (u > kCasiCero && (p.conBorrados || productos.count(clavePlegada(n))))
      out.push_back(TopP{.N = std::string(n), .U = u});
  std::sort(out.begin(), out.end(), [](const TopP& a, const TopP& b) {
    if (a.U != b.U) return a.U > b.U;
    return antes(a.N, b.N);
  });
  if (out.size() > limite) out.resize(limite);
  return out;
}

}  // namespace

std::vector<TopP> masVendidos(const Data& d, const PeriodoVendidos& p, size_t limite) {
  std::unordered_map<std::string_view, double> netos;  // views into the rows
  for (const Row& r : d.rows("ventas")) {
    if (!enPeriodo(r, p)) continue;
    netos[r.get("producto")] += num(r.get("cantidad"));
  }
  return deNetos(d, std::move(netos), p, limite);
}

std::vector<TopP> masVendidos(const Data& d, std::string_view desde, size_t limite) {
  return masVendidos(d, PeriodoVendidos{.desde = desde}, limite);
}

std::vector<TopP> masVendidos(const Store& s, std::string_view desde, size_t limite) {
  s.mu.AssertReadHeld();
  const std::vector<Row>& ventas = s.D.rows("ventas");
  const std::string nombre = std::string(kVendido) + std::string(desde);
  bool hecho = false;
  auto v = s.derivados.obtener<VendidoDesde>(
      s.mu, nombre, {"ventas"},
      [&] {
        hecho = true;
        VendidoDesde x;
        sumarVentas(x, ventas, desde);
        return x;
      },
      [&](VendidoDesde& x) { sumarVentas(x, ventas, desde); });
  // Every caller asks from a day that only moves on: the other days' sums
  // would stay for as long as the process runs.
  if (hecho) s.derivados.olvidar(kVendido, nombre);
  auto productos = s.derivados.obtener<Plegados>(s.mu, "productos:plegados", {"productos"},
                                                 [&s] { return plegados(s.D); });
  return deNetos(s.D, v->u, PeriodoVendidos{.desde = desde}, limite, productos.get());
}

}  // namespace tarvelo
