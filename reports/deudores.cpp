/*
 * Lists the customers whose statement balance is over kDeudaMinima, largest debt first, each with
 * a message and links. The balance comes from the statement code and the age of the debt from
 * clientesAtrasados; the first is looked up by clavePlegada and the second by aggKey, so the two
 * keys must not be mixed. The handler only lays the finished rows out in the page.
 */
#include "reports/deudores.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "reports/cuenta.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/movs.h"
#include "store/registry.h"
#include "store/rows.h"
#include "web/router.h"
#include "web/vista.h"
#include "web/whatsapp.h"

namespace tarvelo {

DeudoresData deudoresData(const Data& d, bool atrasados, const std::string& hoy) {
  DeudoresData out;
  out.Atrasados = atrasados;
  // A setting of zero or less means 30 days; the cap keeps a huge value within int.
  out.DeudaDias =
      d.Config.deuda_dias <= 0 ? 30 : int(std::min<int64_t>(d.Config.deuda_dias, 1 << 30));
  const Agg a = agg(d);
  // both lists lay the balances on the same movements: gather them once
  const auto deudas = movsDeudaCli(d);
  std::unordered_set<std::string> viejos;
  if (atrasados)
    for (const DeudaVieja& x : clientesAtrasados(d, a, out.DeudaDias, hoy, deudas))
      viejos.insert(aggKey(x.Nombre));
  std::unordered_map<std::string, DeudaVieja> desde;
  // Desde and Dias are shown in the unfiltered list too, so this pass uses -1 and not the
  // configured days.
  for (DeudaVieja& x : clientesAtrasados(d, a, -1, hoy, deudas)) {
    // The key is taken first because the next line moves x, name included.
    std::string k = aggKey(x.Nombre);
    desde.emplace(std::move(k), std::move(x));
  }
  const MovsPorCliente movs = movsPorCliente(d);
  // the first customer row of each name carries the opening balance
  std::unordered_map<std::string, const Row*> primero;
  for (const Row& c : d.rows(tabla::clientes)) primero.emplace(clavePlegada(c.get("nombre")), &c);
  // Stands in for a customer without movements, who may still owe an opening balance.
  static const MovsCliente kSinMovs;
  std::unordered_set<std::string> vistos;
  for (const Row* c : sortedRows(d.rows(tabla::clientes), true)) {
    const std::string& nombre = c->get("nombre");
    const std::string clave = clavePlegada(nombre);
    // a second row of the same name has the same statement: listing it again
    // would count the debt twice in the total
    if (!vistos.insert(clave).second) continue;
    auto it = movs.find(clave);
    // The lookup in primero finds an entry each time, since it was filled from the same customer
    // table.
    const double saldo =
        saldoCuenta(d.Config, it == movs.end() ? kSinMovs : it->second, primero[clave]);
    if (saldo <= kDeudaMinima) continue;
    const std::string k = aggKey(nombre);
    if (atrasados && !viejos.count(k)) continue;
    DeudorRow row;
    row.Nombre = nombre;
    row.PDF = "/clientes/cuenta?pdf=1&nombre=" + escaparQuery(nombre);
    row.Cuenta = "/clientes/cuenta?nombre=" + escaparQuery(nombre);
    row.Texto = textoCuenta(d.Config, nombre, saldo);
    row.Saldo = saldo;
    const WALink wa = waLink(c->get("whatsapp"), row.Texto);
    row.WA = wa.URL;
    row.HasWA = wa.ConNumero;
    if (auto dv = desde.find(k); dv != desde.end()) {
      row.Desde = dv->second.Desde;
      row.Dias = dv->second.Dias;
    }
    // Added after the filters, so Total is the sum of the listed rows only.
    out.Total += row.Saldo;
    out.Rows.push_back(std::move(row));
  }
  // Equal balances stay in the order sortedRows gave.
  std::stable_sort(out.Rows.begin(), out.Rows.end(),
                   [](const DeudorRow& x, const DeudorRow& y) { return x.Saldo > y.Saldo; });
  return out;
}

std::string haceDias(int dias) {
  if (dias == 0) return "hoy";
  if (dias == 1) return "ayer";
  return "hace " + qty(dias) + " días";
}

void deudores(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!puedeVerCuentas(u.Rol)) {
    redir(w, r, "/", "", kSinPermisoCuentas);
    return;
  }
  LecturaGuard g(a.s.mu);
  // Any filtro other than "atrasados", or none, shows all debtors.
  const DeudoresData dd = deudoresData(a.s.D, r.query.get("filtro") == "atrasados", today());
  Vista v;
  v.si(dd.Atrasados ? "Atrasados" : "Todos").setInt("DeudaDias", dd.DeudaDias);
  v.set("Volver", dd.Atrasados ? "/t/clientes?filtro=atrasados" : "/t/clientes?filtro=deben");
  v.setInt("N", int64_t(dd.Rows.size())).setNum("Total", dd.Total);
  v.si(dd.Rows.empty() ? "Vacio" : "ConFilas");
  for (const DeudorRow& x : dd.Rows) {
    Vista& f = v.fila("Fila");
    f.set("Nombre", x.Nombre).set("WA", x.WA).set("PDF", x.PDF).set("Cuenta", x.Cuenta);
    f.set("Texto", x.Texto).setNum("Saldo", x.Saldo);
    if (!x.HasWA) f.si("SinWA");
    if (x.Desde.empty()) {
      f.set("Desde", "—");
    } else {
      f.set("Desde", dmy(x.Desde) + " (" + haceDias(x.Dias) + ")");
    }
  }
  render(a, w, r, &u,
         {.tpl = "deudores", .title = "Estado de cuenta a todos", .active = "clientes"}, v);
}

}  // namespace tarvelo
