/*
 * Works out who owes money and since when, and which stock is close to expiring. Debts pass
 * through two stages: impagosClientes and impagosProveedores lay each balance on that party's
 * movements through impagos, then clientesAtrasados and proveedoresVencidos judge the result
 * against a day. Expiry has the same split between conVencimiento and porVencer, and the overloads
 * that take the document chain both halves. Dates are compared as text, which for YYYY-MM-DD is
 * calendar order.
 */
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
    // A balance of 120 over movements of 100 (newest) and 50 gives 100 and 20: the older one
    // counts as partly paid.
    double parte = std::min(m.monto, resto);
    if (parte > 0) {
      out.push_back({m.fecha, parte});
      resto -= parte;
    }
  }
  // A balance of 200 over 100 and 50 leaves 50 over, so the older one becomes 100. With no
  // movement taken the list stays empty although money is owed, and the late lists then skip that
  // party.
  if (resto > kDeudaMinima && !out.empty()) out.back().monto += resto;
  return out;
}

namespace {

const std::vector<mov>& movsDe(const std::map<std::string, std::vector<mov>>& m,
                               const std::string& clave) {
  // Static, so the reference returned for a missing key stays valid after the call.
  static const std::vector<mov> kNinguno;
  auto it = m.find(clave);
  return it == m.end() ? kNinguno : it->second;
}

void porAtraso(std::vector<DeudaVieja>& l) {
  std::stable_sort(l.begin(), l.end(),
                   [](const DeudaVieja& x, const DeudaVieja& y) { return x.Atraso > y.Atraso; });
}

}  // namespace

std::vector<Impagos> impagosClientes(const Data& d, const Agg& a) {
  return impagosClientes(d, a, movsDeudaCli(d));
}

std::vector<Impagos> impagosProveedores(const Data& d, const Agg& a) {
  return impagosProveedores(d, a, movsDeudaProv(d));
}

std::vector<Impagos> impagosClientes(const Data& d, const Agg& a, const MovsPorNombre& movs) {
  std::vector<Impagos> out;
  for (const Row& c : d.rows(tabla::clientes)) {
    const std::string& nombre = c.get("nombre");
    // One key finds both the balance and the movements, so movs has to be keyed by aggKey of the
    // name as well.
    const std::string k = aggKey(nombre);
    const double saldo = a.CliDeuda[k] - a.CliCob[k];
    if (saldo <= kDeudaMinima) continue;
    out.push_back({.Nombre = nombre, .Saldo = saldo, .Movs = impagos(movsDe(movs, k), saldo)});
  }
  return out;
}

std::vector<Impagos> impagosProveedores(const Data& d, const Agg& a, const MovsPorNombre& movs) {
  std::vector<Impagos> out;
  for (const Row& p : d.rows(tabla::proveedores)) {
    const double plazoNum = std::round(num(p.get("plazo")));
    // Written as a negation so that NaN is dropped too. Rounding comes first: 0.4 is no term, 0.5
    // is one day.
    if (!(plazoNum > 0)) continue;
    // Capped before the cast, since converting a double outside the range of int is undefined.
    const int plazo = plazoNum > 1e6 ? 1000000 : int(plazoNum);
    const std::string& nombre = p.get("nombre");
    const std::string k = aggKey(nombre);
    const double saldo = a.ProvDeuda[k] - a.ProvPag[k];
    if (saldo <= kDeudaMinima) continue;
    out.push_back({.Nombre = nombre,
                   .Saldo = saldo,
                   .Plazo = plazo,
                   .Movs = impagos(movsDe(movs, k), saldo)});
  }
  return out;
}

std::vector<DeudaVieja> clientesAtrasados(const std::vector<Impagos>& l, int n,
                                          const std::string& hoy) {
  // For hoy 2024-03-31 and n = 30 the cut is 2024-03-01: a debt of that day is not yet old, one of
  // 2024-02-29 is. Widening n before negating keeps the lowest int from overflowing.
  const std::string corte = sumarDias(hoy, -int64_t(n));
  std::vector<DeudaVieja> out;
  for (const Impagos& c : l) {
    DeudaVieja dv{.Nombre = c.Nombre, .Saldo = c.Saldo};
    for (const mov& m : c.Movs) {
      if (m.fecha < corte) dv.Atraso += m.monto;
      // Movs runs newest first, so the last assignment leaves the oldest unpaid date.
      dv.Desde = m.fecha;
    }
    if (dv.Atraso <= kDeudaMinima) continue;
    dv.Dias = diasEntre(dv.Desde, hoy);
    out.push_back(std::move(dv));
  }
  porAtraso(out);
  return out;
}

std::vector<DeudaVieja> proveedoresVencidos(const std::vector<Impagos>& l, const std::string& hoy) {
  std::vector<DeudaVieja> out;
  for (const Impagos& p : l) {
    DeudaVieja dv{.Nombre = p.Nombre, .Saldo = p.Saldo};
    for (const mov& m : p.Movs) {
      // A purchase of 2024-03-01 with a 30 day term falls due on 2024-03-31 and counts from
      // 2024-04-01.
      if (sumarDias(m.fecha, p.Plazo) < hoy) dv.Atraso += m.monto;
      dv.Desde = m.fecha;
    }
    if (dv.Atraso <= kDeudaMinima) continue;
    dv.Dias = diasEntre(dv.Desde, hoy);
    // Vence and Vencido follow the oldest unpaid purchase, while Atraso may add up several overdue
    // ones.
    dv.Vence = sumarDias(dv.Desde, p.Plazo);
    dv.Vencido = diasEntre(dv.Vence, hoy);
    dv.Plazo = p.Plazo;
    out.push_back(std::move(dv));
  }
  porAtraso(out);
  return out;
}

std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy) {
  return clientesAtrasados(impagosClientes(d, a), n, hoy);
}

std::vector<DeudaVieja> clientesAtrasados(const Data& d, const Agg& a, int n,
                                          const std::string& hoy,
                                          const std::map<std::string, std::vector<mov>>& movs) {
  return clientesAtrasados(impagosClientes(d, a, movs), n, hoy);
}

std::vector<DeudaVieja> proveedoresVencidos(const Data& d, const Agg& a, const std::string& hoy) {
  return proveedoresVencidos(impagosProveedores(d, a), hoy);
}

std::string VenceItem::Cuando() const {
  // Tested before the general negative case, which would give one day a plural.
  if (Dias == -1) return "venció hace 1 día";
  if (Dias < 0) return "venció hace " + qty(-double(Dias)) + " días";
  if (Dias == 0) return "vence hoy";
  if (Dias == 1) return "vence mañana";
  return "vence en " + qty(Dias) + " días";
}

std::vector<VenceItem> conVencimiento(const Data& d, const Agg& a) {
  std::vector<VenceItem> out;
  for (const Row& p : d.rows(tabla::productos)) {
    const std::string v(recorta(p.get("vence")));
    // Only real dates get in, because the text order that porVencer relies on to stop early holds
    // only for them.
    if (v.empty() || esServicio(p) || !fechaReal(v)) continue;
    const double st = stock(a, p);
    if (st <= 0) continue;
    out.push_back({.Nombre = p.get("nombre"), .Vence = v, .Stock = st, .Kg = esKg(p)});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const VenceItem& x, const VenceItem& y) { return x.Vence < y.Vence; });
  return out;
}

// The list must come sorted by Vence. Dias is set on the copies, so the same list can serve
// another day or window.
std::vector<VenceItem> porVencer(const std::vector<VenceItem>& l, int n, const std::string& hoy) {
  const std::string limite = sumarDias(hoy, n);
  std::vector<VenceItem> out;
  for (const VenceItem& v : l) {
    // earliest first: the rest are later still
    if (v.Vence > limite) break;
    out.push_back(v);
    out.back().Dias = diasEntre(hoy, v.Vence);
  }
  return out;
}

std::vector<VenceItem> porVencer(const Data& d, const Agg& a, int n, const std::string& hoy) {
  return porVencer(conVencimiento(d, a), n, hoy);
}

}  // namespace tarvelo
