#include "tables/guardar_apoyo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "store/cambios.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/variantes.h"

namespace tarvelo::apoyo {

const std::vector<std::string>* subcatsDe(const Config& c, std::string_view categoria) {
  std::string_view cat = recorta(categoria);
  if (cat.empty()) return nullptr;
  for (const auto& [k, v] : c.sub_cat)
    if (igualFold(k, cat)) return &v;
  return nullptr;
}

std::string guardarMovs(const std::vector<Mov>& movs) {
  if (movs.empty()) return "";
  std::string out = "[";
  for (size_t i = 0; i < movs.size(); ++i) {
    if (i) out += ',';
    // Dates are YYYY-MM-DD: nothing in them needs escaping.
    out += "{\"f\":\"" + movs[i].fecha + "\",\"m\":" + fqty(movs[i].monto) + "}";
  }
  return out + "]";
}

bool deHoy(const Row& r) {
  const std::string hoy = today();
  return r.get("fecha") == hoy || r.get("cargado_en").starts_with(hoy);
}

bool puedeAnular(const User& u, std::string_view tabla, const Row& r) {
  if (u.Rol == rol::admin) return true;
  if (tabla == tabla::compras) return u.Rol == rol::gerente || deHoy(r);
  if ((tabla == tabla::ventas || tabla == tabla::cobros || tabla == tabla::pagos ||
       tabla == tabla::gastos) &&
      r.get("fecha") != today())
    return false;
  if (u.Rol == rol::vendedor || u.Rol == rol::cajero) return igualFold(r.get("usuario"), u.Usuario);
  return true;
}

bool puedeDevolver(std::string_view rolKey, const Row& linea) {
  return rolKey == rol::admin || rolKey == rol::gerente || linea.get("fecha") == today();
}

bool puedeCambiar(const User& u, const Row& venta, const Config& c) {
  if (!can(u.Rol, "ventas", "add")) return false;
  if (!recorta(venta.get("anulada")).empty()) return false;
  if (u.Rol == rol::admin || u.Rol == rol::gerente) return true;
  int64_t dias = c.cambio_dias > 0 ? c.cambio_dias : 30;
  return venta.get("fecha") >= sumarDias(today(), -dias);
}

}  // namespace tarvelo::apoyo
