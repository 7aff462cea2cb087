/*
 * Answers two questions for the list page: whether a role may import into a table, and which
 * stocked products expire soon. Expiry dates are first parsed strictly, then compared and sorted
 * as text, which works because year, month and day stand in that order at fixed width.
 */
#include "tables/apoyo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"

namespace tarvelo::apoyolista {

bool puedeImportar(std::string_view r, std::string_view tabla) {
  if (tabla == tabla::presupuestos) return false;
  if (!can(r, tabla, accion::add)) return false;
  if (canPage(r, pagina::exportar)) return true;
  // Without the export page, these three roles can still import products, provided they passed the
  // add right above.
  return tabla == tabla::productos && (r == rol::admin || r == rol::gerente || r == rol::contador);
}

namespace {

bool leerFecha(std::string_view f, std::chrono::year_month_day& out) {
  // The length test comes first because the fixed positions read below rely on it.
  if (f.size() != 10 || f[4] != '-' || f[7] != '-') return false;
  int y = 0;
  unsigned m = 0, dd = 0;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (f[i] < '0' || f[i] > '9') return false;
  y = (f[0] - '0') * 1000 + (f[1] - '0') * 100 + (f[2] - '0') * 10 + (f[3] - '0');
  m = unsigned((f[5] - '0') * 10 + (f[6] - '0'));
  dd = unsigned((f[8] - '0') * 10 + (f[9] - '0'));
  out = std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                    std::chrono::day{dd}};
  // Catches dates with valid digits that do not exist, such as 2023-02-30.
  return out.ok();
}

}  // namespace

std::vector<std::string> porVencerNombres(const Data& d, const Agg& a, int dias,
                                          std::string_view hoy) {
  std::string limite = sumarDias(hoy, dias);
  std::vector<std::pair<std::string, std::string>> l;  // vence, nombre
  for (const Row& p : d.rows("productos")) {
    std::string_view v = recorta(p.get("vence"));
    std::chrono::year_month_day ymd;
    // The limit day itself counts: with a limit of 2024-03-17, that date is kept and 2024-03-18 is
    // skipped.
    if (v.empty() || esServicio(p) || !leerFecha(v, ymd) || v > limite) continue;
    if (stock(a, p) <= 0) continue;
    l.emplace_back(std::string(v), p.get("nombre"));
  }
  std::stable_sort(l.begin(), l.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (auto& [v, n] : l) out.push_back(std::move(n));
  return out;
}

}  // namespace tarvelo::apoyolista
