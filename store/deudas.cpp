#include "store/deudas.h"

#include <algorithm>
#include <cmath>

#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"

namespace tarvelo {

std::vector<mov> impagos(std::vector<mov> movs, double saldo) {
  std::stable_sort(movs.begin(), movs.end(),
                   [](const mov& x, const mov& y) { return x.fecha > y.fecha; });
  std::vector<mov> out;
  double resto = saldo;
  for (const mov& m : movs) {
    if (resto <= kDeudaMinima) break;
    double parte = std::min(m.monto, resto);
    if (parte > 0) {
      out.push_back({m.fecha, parte});
      resto -= parte;
    }
  }
  if (resto > kDeudaMinima && !out.empty()) out.back().monto += resto;
  return out;
}

namespace {

const std::vector<mov>& movsDe(const std::map<std::string, std::vector<mov>>& m,
                               const std::string& clave) {
  static const std::vector<mov> kNinguno;
  auto it = m.find(clave);
  return it == m.end() ? kNinguno : it->second;
}

void porAtraso(std::vector<DeudaVieja>& l) {
  std::stable_sort(l.begin(), l.end(),
                   [](const DeudaVieja& x, const DeudaVieja& y) { return x.Atraso > y.Atraso; });
}

}  // namespace

std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy) {
  return clientesAtrasados(d, a, n, hoy, movsDeudaCli(d));
}

std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy,
                                          const std::map<std::string, std::vector<mov>>& movs) {
  const std::string corte = sumarDias(hoy, -int64_t(n));
  std::vector<DeudaVieja> out;
  for (const Row& c : d.rows(tabla::clientes)) {
    const std::string& nombre = c.get("nombre");
    const std::string k = aggKey(nombre);
    const double saldo = a.CliDeuda[k] - a.CliCob[k];
    if (saldo <= kDeudaMinima) continue;
    DeudaVieja dv{.Nombre = nombre, .Saldo = saldo};
    for (const mov& m : impagos(movsDe(movs, k), saldo)) {
      if (m.fecha < corte) dv.Atraso += m.monto;
      dv.Desde = m.fecha;
    }
    if (dv.Atraso <= kDeudaMinima) continue;
    dv.Dias = diasEntre(dv.Desde, hoy);
    out.push_back(std::move(dv));
  }
  porAtraso(out);
  return out;
}

std::vector<DeudaVieja> proveedoresVencidos(const Data& d, const Agg& a, const std::string& hoy) {
  const auto movs = movsDeudaProv(d);
  std::vector<DeudaVieja> out;
  for (const Row& p : d.rows(tabla::proveedores)) {
    const double plazoNum = std::round(num(p.get("plazo")));
    if (!(plazoNum > 0)) continue;
    const int plazo = plazoNum > 1e6 ? 1000000 : int(plazoNum);
    const std::string& nombre = p.get("nombre");
    const std::string k = aggKey(nombre);
    const double saldo = a.ProvDeuda[k] - a.ProvPag[k];
    if (saldo <= kDeudaMinima) continue;
    DeudaVieja dv{.Nombre = nombre, .Saldo = saldo};
    for (const mov& m : impagos(movsDe(movs, k), saldo)) {
      if (sumarDias(m.fecha, plazo) < hoy) dv.Atraso += m.monto;
      dv.Desde = m.fecha;
    }
    if (dv.Atraso <= kDeudaMinima) continue;
    dv.Dias = diasEntre(dv.Desde, hoy);
    dv.Vence = sumarDias(dv.Desde, plazo);
    dv.Vencido = diasEntre(dv.Vence, hoy);
    dv.Plazo = plazo;
    out.push_back(std::move(dv));
  }
  porAtraso(out);
  return out;
}

std::string VenceItem::Cuando() const {
  if (Dias == -1) return "venció hace 1 día";
  if (Dias < 0) return "venció hace " + qty(-double(Dias)) + " días";
  if (Dias == 0) return "vence hoy";
  if (Dias == 1) return "vence mañana";
  return "vence en " + qty(Dias) + " días";
}

std::vector<VenceItem> porVencer(const Data& d, const Agg& a, int n, const std::string& hoy) {
  const std::string limite = sumarDias(hoy, n);
  std::vector<VenceItem> out;
  for (const Row& p : d.rows(tabla::productos)) {
    const std::string v(recorta(p.get("vence")));
    if (v.empty() || esServicio(p) || !fechaReal(v) || v > limite) continue;
    const double st = stock(a, p);
    if (st <= 0) continue;
    out.push_back({.Nombre = p.get("nombre"),
                   .Vence = v,
                   .Dias = diasEntre(hoy, v),
                   .Stock = st,
                   .Kg = esKg(p)});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const VenceItem& x, const VenceItem& y) { return x.Vence < y.Vence; });
  return out;
}

}  // namespace tarvelo
