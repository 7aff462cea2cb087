#include "tables/guardar_apoyo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "store/bolsas.h"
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

std::unordered_set<std::string> kgSet(const Data& d) {
  std::unordered_set<std::string> out;
  for (const Row& p : d.rows("productos"))
    if (esKg(p)) out.insert(minusculas(p.get("nombre")));
  return out;
}

bool filaKg(const Row& r, const std::unordered_set<std::string>& kg) {
  if (r.get("unidad") == "kg") return true;
  if (kg.empty()) return false;
  const std::string& p = r.get("producto");
  if (!p.empty() && kg.count(minusculas(p))) return true;
  const std::string& s = r.get("suelto");
  return !s.empty() && kg.count(minusculas(s));
}

long indiceSuelto(const Data& d, const Row& apertura) {
  const auto& ps = d.rows("productos");
  const std::string& suelto = apertura.get("suelto");
  for (size_t i = 0; i < ps.size(); ++i)
    if (igualFold(ps[i].get("nombre"), suelto)) return static_cast<long>(i);
  return -1;
}

std::string aplicarApertura(Data& d, const Agg& a, const Row& ap, bool conPrecio) {
  long i = indiceSuelto(d, ap);
  if (i < 0) return "";
  Row& p = d.rowsMut("productos")[static_cast<size_t>(i)];
  double bolsas = num(ap.get("cantidad"));
  double kg = num(ap.get("kg"));
  std::string cuantas = std::fabs(bolsas - 1) < 1e-9 ? "1 bolsa" : qty(bolsas) + " bolsas";
  std::string msg = fmt::format("Se abrió {} de \"{}\": entraron {} a \"{}\".", cuantas,
                                ap.get("bolsa"), qtyU(kg, true), p.get("nombre"));
  double costoKg = num(ap.get("costo_kg"));
  if (costoKg > 0) {
    double st = std::max(0.0, stock(a, p));
    double c = num(p.get("costo"));
    double nuevo = (st > 0 && c > 0 && st + kg > 0) ? (st * c + costoKg * kg) / (st + kg) : costoKg;
    if (std::fabs(nuevo - c) >= 0.005) {
      p.set("costo", fstr(nuevo));
      p.set("_rev", nextRev(p.get("_rev")));
    }
  }
  if (conPrecio)
    msg += " Costo del kilo suelto: " + money(num(p.get("costo"))) +
           ", precio de venta: " + money(price(d.config, p)) + " el kg.";
  return msg;
}

bool deHoy(const Row& r) {
  const std::string hoy = today();
  return r.get("fecha") == hoy || r.get("cargado_en").starts_with(hoy);
}

bool puedeAnular(const User& u, std::string_view tabla, const Row& r) {
  if (u.Rol == rol::admin) return true;
  if (tabla == "compras") return u.Rol == rol::gerente || deHoy(r);
  if ((tabla == "ventas" || tabla == "cobros" || tabla == "pagos" || tabla == "gastos") &&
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
