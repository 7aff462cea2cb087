// Finding the rows of one sale by the id of any of its lines.
#include "sales/venta_lineas.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvelo {

// Takes two passes because the anchor's grupo must be known before any row can be judged, and rows
// of that group may stand above the anchor.
std::optional<LineasVenta> lineasDeVenta(const Data& d, std::string_view id) {
  if (id.empty()) return std::nullopt;
  const auto& ventas = d.rows("ventas");
  LineasVenta v;
  for (const Row& r : ventas) {
    if (r.get("id") == id) {
      v.ancla = &r;
      break;
    }
  }
  if (!v.ancla) return std::nullopt;
  const std::string& grupo = v.ancla->get("grupo");
  // With rows (7, A), (8, A) and (9, no grupo), asking for 8 gives the first two and asking for 9
  // gives just its own row. Without the test for an empty grupo, 9 would drag in all ungrouped
  // rows.
  for (const Row& r : ventas)
    if (r.get("id") == id || (!grupo.empty() && r.get("grupo") == grupo)) v.lineas.push_back(&r);
  const std::string& nro = v.ancla->get("nro");
  v.numero = nro.empty() ? "-" : nro;
  return v;
}

namespace {

// Where each id and grupo of ventas is, in table order, for the rows seen.
struct IndiceVentas {
  size_t filas = 0;
  std::unordered_map<std::string, size_t> primera;              // id -> its first row
  std::unordered_map<std::string, std::vector<size_t>> otras;   // id -> its later rows
  std::unordered_map<std::string, std::vector<size_t>> grupos;  // grupo -> its rows
};

// Serves both the first build, where filas is 0, and the later fold, which resumes at the first
// row not yet seen.
void indexar(IndiceVentas& x, const std::vector<Row>& ventas) {
  for (size_t i = x.filas; i < ventas.size(); ++i) {
    const Row& r = ventas[i];
    // try_emplace leaves an existing entry alone, so primera keeps the lowest position and repeats
    // go to otras.
    if (!x.primera.try_emplace(r.get("id"), i).second) x.otras[r.get("id")].push_back(i);
    const std::string& g = r.get("grupo");
    if (!g.empty()) x.grupos[g].push_back(i);
  }
  x.filas = ventas.size();
}

}  // namespace

std::optional<LineasVenta> lineasDeVenta(const Store& s, std::string_view idVista) {
  s.mu.AssertReadHeld();
  if (idVista.empty()) return std::nullopt;
  const std::vector<Row>& ventas = s.D.rows("ventas");
  auto idx = s.derivados.obtener<IndiceVentas>(
      s.mu, "ventas:lineas", {"ventas"},
      [&ventas] {
        IndiceVentas x;
        indexar(x, ventas);
        return x;
      },
      [&ventas](IndiceVentas& x) { indexar(x, ventas); });
  // The maps are keyed by std::string, so the view is copied once for both look-ups.
  const std::string id(idVista);
  auto p = idx->primera.find(id);
  if (p == idx->primera.end()) return std::nullopt;
  LineasVenta v;
  v.ancla = &ventas[p->second];
  std::vector<size_t> filas{p->second};
  if (auto o = idx->otras.find(id); o != idx->otras.end())
    filas.insert(filas.end(), o->second.begin(), o->second.end());
  const std::string& grupo = v.ancla->get("grupo");
  if (!grupo.empty())
    if (auto g = idx->grupos.find(grupo); g != idx->grupos.end())
      filas.insert(filas.end(), g->second.begin(), g->second.end());
  // The anchor is also listed in its own group, and unique drops only equal neighbours, hence the
  // sort first. Anchor 5 with group 4, 5, 6 collects 5, 4, 5, 6 and ends as 4, 5, 6 in table
  // order.
  std::sort(filas.begin(), filas.end());
  filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
  for (size_t i : filas) v.lineas.push_back(&ventas[i]);
  const std::string& nro = v.ancla->get("nro");
  v.numero = nro.empty() ? "-" : nro;
  return v;
}

bool esLineaKg(const Row& r) { return r.get("unidad") == "kg"; }

}  // namespace tarvelo
