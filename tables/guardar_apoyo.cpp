#include "tables/guardar_apoyo.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "store/cambios.h"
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

const std::vector<std::string>& tablasVariante() {
  static const std::vector<std::string> t{"ventas", "compras", "ajustes", "devoluciones",
                                          "presupuestos"};
  return t;
}

int renombrarVariante(Data& d, std::string_view producto, std::string_view viejo,
                      std::string_view nuevo) {
  const std::string clave = vkey(producto, viejo);
  int n = 0;
  for (const auto& t : tablasVariante()) {
    auto it = d.tables.find(t);
    if (it == d.tables.end()) continue;
    for (Row& r : it->second) {
      const std::string& v = r.get("variante");
      if (recorta(v).empty() || vkey(r.get("producto"), v) != clave) continue;
      r.set("variante", std::string(nuevo));
      ++n;
    }
  }
  return n;
}

void logCambiosVariante(Data& d, const User& u, const Row& antes, const Row& despues) {
  const Table* t = findTable("variantes");
  if (!t) return;
  std::string registro = despues.get("producto");
  std::string lab = varLabel(despues);
  if (!lab.empty()) registro += " · " + lab;
  for (const Field& f : t->Fields)
    if (antes.get(f.Key) != despues.get(f.Key))
      logCambio(d, u, t->Title, registro, f.Label, antes.get(f.Key), despues.get(f.Key));
}

std::string pagoResumen(const Row& v) {
  auto legs = parsePagos(v);
  std::string out = v.get("medio");
  if (out == "Dividido") {
    out = "Dividido: ";
    for (size_t i = 0; i < legs.size(); ++i) {
      if (i) out += " + ";
      out += legs[i].Medio + " " + money(legs[i].Monto);
    }
  }
  for (const auto& l : legs)
    if (l.PagaCon > 0)
      out += fmt::format(" (pagó con {}, vuelto {})", money(l.PagaCon), money(l.PagaCon - l.Monto));
  return out;
}

std::string medioTxt(const Row& v) {
  const std::string& medio = v.get("medio");
  if (medio != "Dividido") return medio;
  std::vector<std::string> vistos;
  for (const auto& l : parsePagos(v)) {
    bool ya = std::any_of(vistos.begin(), vistos.end(),
                          [&](const std::string& m) { return igualFold(m, l.Medio); });
    if (!ya) vistos.push_back(l.Medio);
  }
  if (vistos.empty()) return medio;
  std::string out;
  for (size_t i = 0; i < vistos.size(); ++i) out += (i ? " + " : "") + vistos[i];
  return out;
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

namespace {
// YYYY-MM-DD moved by days; an unreadable text comes back unchanged.
std::string sumarDias(std::string_view fecha, int64_t dias) {
  int y, m, dd;
  if (fecha.size() != 10 ||
      std::sscanf(std::string(fecha).c_str(), "%4d-%2d-%2d", &y, &m, &dd) != 3)
    return std::string(fecha);
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = dd + static_cast<int>(dias);
  t.tm_hour = 12;
  std::mktime(&t);
  return fmt::format("{:04d}-{:02d}-{:02d}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}
}  // namespace

bool puedeCambiar(const User& u, const Row& venta, const Config& c) {
  if (!can(u.Rol, "ventas", "add")) return false;
  if (!recorta(venta.get("anulada")).empty()) return false;
  if (u.Rol == rol::admin || u.Rol == rol::gerente) return true;
  // A window past the calendar's start (about 2,700 years) reaches every sale;
  // capping it keeps the day arithmetic in range for any stored setting.
  constexpr int64_t kTopeDias = 1000000;
  int64_t dias = c.cambio_dias > 0 ? std::min(c.cambio_dias, kTopeDias) : 30;
  return venta.get("fecha") >= sumarDias(today(), -dias);
}

}  // namespace tarvelo::apoyo
