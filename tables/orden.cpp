/*
 * Orders the rows of the list page by one column and produces the head links and arrows that
 * choose that order. The column key first decides between numbers and text; the keys are then
 * computed once per row, and positions are sorted instead of the rows. The address built for a
 * head carries the same key and direction back in the next request.
 */
#include "tables/orden.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "store/formats.h"
#include "store/registry.h"
#include "store/variantes.h"
#include "tables/columnas.h"
#include "tables/lista.h"
#include "web/http.h"

namespace tarvelo {

bool ordenNumerico(const Table& t, std::string_view k) {
  if (k == "_saldo" || k == "_stock" || k == "_precio") return true;
  if (const Field* f = t.field(k))
    if (kindNumerico(f->Kind)) return true;
  return k == "total" || k == "ganancia" || k == "precio_unit" || k == "kg";
}

std::vector<const Row*> ordenar(const std::vector<const Row*>& rows, const Table& t, const Agg& a,
                                const Config& cfg, std::string_view k, std::string_view dir) {
  // Only the vector chosen here is sized. A derived column that fills nums below must therefore
  // also be numeric in ordenNumerico, or the write would fall outside an empty vector.
  const bool numerico = ordenNumerico(t, k);
  const size_t n = rows.size();
  // Keys once per row, then one stable sort of positions.
  std::vector<double> nums;
  std::vector<std::string> textos;
  if (numerico)
    nums.resize(n);
  else
    textos.resize(n);
  const bool cuentas = t.Key == tabla::clientes || t.Key == tabla::proveedores;
  for (size_t i = 0; i < n; ++i) {
    const Row& r = *rows[i];
    if (k == "_saldo") {
      nums[i] = saldoDe(a, t.Key == tabla::clientes ? "clientes" : "proveedores", r.get("nombre"));
    } else if (k == "_stock") {
      nums[i] = t.Key == tabla::variantes ? stockVar(a, r) : stock(a, r);
    } else if (k == "_precio") {
      nums[i] = price(cfg, r);
    } else if (k == "_estado") {
      // In the customer and supplier tables the state is worked out from the balance of the name;
      // in the others it comes from the row itself.
      textos[i] =
          cuentas ? estadoSaldo(t.Key, saldoDe(a, t.Key, r.get("nombre"))) : estado(cfg, a, r);
    } else if (numerico) {
      nums[i] = num(r.get(k));
    } else {
      textos[i] = minusculas(r.get(k));
    }
  }
  std::vector<size_t> pos(n);
  std::iota(pos.begin(), pos.end(), size_t{0});
  const bool desc = dir == "desc";
  if (numerico) {
    // Descending swaps the operands and does not reverse the result: keys 5, 3, 5 at positions 0,
    // 1, 2 give 0, 2, 1, with the tied rows still in incoming order.
    if (desc)
      std::stable_sort(pos.begin(), pos.end(),
                       [&](size_t x, size_t y) { return nums[y] < nums[x]; });
    else
      std::stable_sort(pos.begin(), pos.end(),
                       [&](size_t x, size_t y) { return nums[x] < nums[y]; });
  } else {
    if (desc)
      std::stable_sort(pos.begin(), pos.end(),
                       [&](size_t x, size_t y) { return textos[y] < textos[x]; });
    else
      std::stable_sort(pos.begin(), pos.end(),
                       [&](size_t x, size_t y) { return textos[x] < textos[y]; });
  }
  std::vector<const Row*> out;
  out.reserve(n);
  for (size_t p : pos) out.push_back(rows[p]);
  return out;
}

std::string ListData::Link(const Head& h) const {
  // Only the column already sorted ascending flips to "desc"; another column, or the same one when
  // descending, starts at "asc".
  std::string d = (h.Key == Ord && Dir == "asc") ? "desc" : "asc";
  // Keys in alphabetical order: cat desde dir filtro hasta ord q sub.
  std::vector<std::pair<std::string_view, std::string_view>> kv = {
      {"cat", Cat},     {"desde", Desde}, {"dir", d}, {"filtro", Filtro},
      {"hasta", Hasta}, {"ord", h.Key},   {"q", Q},   {"sub", Sub}};
  std::string url = Base + "?";
  bool primero = true;
  for (const auto& [key, val] : kv) {
    // Empty values are left out, but ord and dir are always written, so the address never ends at
    // the bare "?".
    if (val.empty() && key != "ord" && key != "dir") continue;
    if (!primero) url += '&';
    primero = false;
    url += key;
    url += '=';
    url += escaparQuery(val);
  }
  return url;
}

std::string ListData::Flecha(const Head& h) const {
  if (h.Dir == "asc") return " ▲";
  if (h.Dir == "desc") return " ▼";
  return "";
}

}  // namespace tarvelo
