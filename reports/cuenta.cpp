/*
 * Turns a customer's sales, returns and collections into dated rows with a running balance, and
 * presents them as a page, a PDF or a message. The rows are gathered by a scan for one name or
 * into buckets for all names at once, annulled ones left out on both routes, and armarCuenta lays
 * them out. Debe adds to the balance and Haber takes from it. The gathered lists point into the
 * document's own rows, so it must not change until the statement is built.
 */
#include "reports/cuenta.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "exchange/pdf.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/router.h"
#include "web/vista.h"
#include "web/whatsapp.h"

namespace tarvelo {

namespace {

// An annulled row must not touch a balance: the lists are filtered here, and armarCuenta does not
// check again.
bool vivo(const Row& r) { return blanco(r.get("anulada")); }

std::string item(const Row& r) {
  return qtyU(num(r.get("cantidad")), r.get("unidad") == "kg") + " x " + prodTxt(r);
}

double legsCC(const Row& r, std::string_view cc) {
  double t = 0;
  for (const PagoLeg& l : parsePagos(r))
    if (igualPlegado(l.Medio, cc)) t += l.Monto;
  return t;
}

}  // namespace

MovsPorCliente movsPorCliente(const Data& d) {
  MovsPorCliente m;
  // rows without customer are nobody's (a customer always has a name)
  auto cliente = [](const Row& r) -> const std::string* {
    const std::string& c = r.get("cliente");
    return c.empty() || !vivo(r) ? nullptr : &c;
  };
  // The folded key brings differently cased spellings of one customer together, and table order is
  // kept within each list.
  for (const Row& r : d.rows(tabla::ventas))
    if (const std::string* c = cliente(r)) m[clavePlegada(*c)].ventas.push_back(&r);
  for (const Row& r : d.rows(tabla::devoluciones))
    if (const std::string* c = cliente(r)) m[clavePlegada(*c)].devoluciones.push_back(&r);
  for (const Row& r : d.rows(tabla::cobros))
    if (const std::string* c = cliente(r)) m[clavePlegada(*c)].cobros.push_back(&r);
  return m;
}

Cuenta cuentaMovs(const Data& d, std::string_view nombre) {
  MovsCliente m;
  auto suyo = [&](const Row& r) { return vivo(r) && igualPlegado(r.get("cliente"), nombre); };
  for (const Row& r : d.rows(tabla::ventas))
    if (suyo(r)) m.ventas.push_back(&r);
  for (const Row& r : d.rows(tabla::devoluciones))
    if (suyo(r)) m.devoluciones.push_back(&r);
  for (const Row& r : d.rows(tabla::cobros))
    if (suyo(r)) m.cobros.push_back(&r);
  const Row* cliente = nullptr;
  // When several customer rows share a name, the first in table order gives the opening balance;
  // deudoresData picks the same one, so page and list agree.
  for (const Row& c : d.rows(tabla::clientes)) {
    if (igualPlegado(c.get("nombre"), nombre)) {
      cliente = &c;
      break;
    }
  }
  return cuentaMovs(d.Config, m, cliente);
}

namespace {

// The statement; without detalle every Det is left empty (the balance and the
// order of its sums are the same, so the balances agree to the last bit).
Cuenta armarCuenta(const Config& c, const MovsCliente& m, const Row* cliente, bool detalle) {
  const std::string& cc = c.cuenta_corriente;
  Cuenta out;
  std::vector<MovCC>& rows = out.Movs;
  // Holds positions, not pointers, because rows may move its elements as it grows. They are good
  // only until the sort below, so joining lines has to be finished by then.
  std::unordered_map<std::string, size_t> porNro;  // sale number -> its row
  std::unordered_set<std::string> grupos;          // split sales already met
  for (const Row* v : m.ventas) {
    const std::string& medio = v->get("medio");
    const std::string& nro = v->get("nro");
    if (igualPlegado(medio, cc)) {
      const double total = num(v->get("total"));
      // Without a number there is nothing to join lines by, so each such line gets its own row.
      if (nro.empty()) {
        rows.push_back({.Fecha = v->get("fecha"),
                        .Det = detalle ? "Venta: " + item(*v) : std::string(),
                        .Debe = total});
        continue;
      }
      // Lines sharing a number become one row with the first line's date: lines of 1000 and 500
      // under number 12 give a single Debe of 1500.
      if (auto it = porNro.find(nro); it != porNro.end()) {
        if (detalle) rows[it->second].Det += ", " + item(*v);
        rows[it->second].Debe += total;
        continue;
      }
      std::string det;
      if (detalle)
        det = !v->get("cambio_de").empty() || !v->get("cambio_id").empty()
                  ? "Cambio (venta nro. " + nro + ", de la " + v->get("cambio_de") +
                        "): se lleva " + item(*v)
                  : "Venta nro. " + nro + ": " + item(*v);
      porNro.emplace(nro, rows.size());
      rows.push_back({.Fecha = v->get("fecha"), .Det = std::move(det), .Debe = total});
    } else if (medio == kDividido) {
      // every line of a split sale carries the whole sale's legs
      const std::string& g = v->get("grupo");
      // Only the first line met of a group counts, or a 300 leg on a three-line sale would be
      // charged as 900. A line without grupo stands alone under its id, and the # keeps id 7 apart
      // from a group called 7.
      if (!grupos.insert(g.empty() ? "#" + v->get("id") : g).second) continue;
      for (const PagoLeg& l : parsePagos(*v)) {
        if (!igualPlegado(l.Medio, cc)) continue;
        rows.push_back(
            {.Fecha = v->get("fecha"),
             .Det = detalle ? "Venta nro. " + nro + " (parte en cuenta corriente)" : std::string(),
             .Debe = l.Monto});
      }
    }
  }
  for (const Row* d : m.devoluciones) {
    const std::string& medio = d->get("medio");
    // Only what was given back on the current account lowers the debt. A split return of 800 with
    // 500 in cash and 300 on account gives a Haber of 300; one paid back wholly in cash gives 0
    // and is left out.
    const double monto = medio == kDividido        ? legsCC(*d, cc)
                         : igualPlegado(medio, cc) ? num(d->get("monto"))
                                                   : 0;
    if (!(monto > 0)) continue;
    const std::string& cambio = d->get("cambio");
    std::string det;
    if (detalle)
      det = cambio.empty() ? "Devolución: " + item(*d)
                           : "Cambio (venta nro. " + cambio + "): trae " + item(*d);
    rows.push_back({.Fecha = d->get("fecha"), .Det = std::move(det), .Haber = monto});
  }
  // A collection lowers the balance by its full amount whatever its medio, which only shows in the
  // text.
  for (const Row* p : m.cobros) {
    std::string det;
    if (detalle) {
      det = "Cobro (" + p->get("medio") + ")";
      if (!p->get("nota").empty()) det += " - " + p->get("nota");
    }
    rows.push_back(
        {.Fecha = p->get("fecha"), .Det = std::move(det), .Haber = num(p->get("monto"))});
  }
  // Dates are YYYY-MM-DD, so comparing them as text orders them by time. Stability keeps sales
  // before returns before collections within one day, the order they were pushed in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const MovCC& x, const MovCC& y) { return x.Fecha < y.Fecha; });
  if (cliente) {
    const double ini = num(cliente->get("saldo_inicial"));
    if (std::fabs(ini) > 1e-9) {
      const std::string& cierre = cliente->get("_cierre");
      MovCC m0;
      if (!cierre.empty()) m0.Fecha = cliente->get("_saldo_fecha");
      if (detalle)
        m0.Det = cierre.empty() ? "Saldo inicial"
                                : "Saldo que venía del año " + cierre + " (año cerrado)";
      if (ini > 0) {
        m0.Debe = ini;
      } else {
        m0.Haber = -ini;
      }
      // Goes in after the sort so that it comes first whatever its date, and before the sums so
      // that the later balances include it.
      rows.insert(rows.begin(), std::move(m0));
    }
  }
  // An opening 1000, a sale of 500 and a payment of 700 leave S at 1000, 1500 and 800; the last is
  // the final balance, and no rows give 0.
  double s = 0;
  for (MovCC& r : rows) {
    s += r.Debe - r.Haber;
    r.S = s;
  }
  out.Saldo = s;
  return out;
}

}  // namespace

Cuenta cuentaMovs(const Config& c, const MovsCliente& m, const Row* cliente) {
  return armarCuenta(c, m, cliente, true);
}

// Builds and sorts the rows just the same, because adding doubles in another order could change
// the last bits.
double saldoCuenta(const Config& c, const MovsCliente& m, const Row* cliente) {
  return armarCuenta(c, m, cliente, false).Saldo;
}

namespace {

// money without the blank after the sign: "$1.500".
std::string plata(double v) {
  std::string m = money(v);
  if (auto i = m.find("$ "); i != std::string::npos) m.erase(i + 1, 1);
  return m;
}

}  // namespace

std::string textoCuenta(const Config& c, std::string_view nombre, double saldo) {
  std::string t =
      "Hola " + std::string(nombre) + ", te paso tu estado de cuenta en " + c.negocio + ": ";
  // Balances within kDeudaMinima of zero, either way, count as settled; the company's Pie is added
  // only when money is owed.
  if (saldo > kDeudaMinima) {
    t += "saldo pendiente " + plata(saldo) + ".";
    if (!c.empresa.Pie.empty()) t += " " + c.empresa.Pie;
  } else if (saldo < -kDeudaMinima) {
    t += "tenés un saldo a favor de " + plata(-saldo) + ".";
  } else {
    t += "estás al día. ¡Gracias!";
  }
  return t;
}

std::string archivoCuenta(std::string_view nombre) { return "cuenta_" + safeName(nombre) + ".pdf"; }

std::string cuentaPDF(App& a, std::string_view nombre, const Cuenta& cu, const std::string& hoy) {
  a.s.mu.AssertReadHeld();
  pdfDoc d;
  d.Titulo = "Estado de cuenta - " + std::string(nombre);
  d.Sub = "Al " + dmy(hoy);
  d.Cols = {"Fecha", "Detalle", "Debe", "Haber", "Saldo"};
  d.Der = {false, false, true, true, true};
  d.Partir = {false, true};
  auto siNo0 = [](double v) { return v == 0 ? std::string() : money(v); };
  for (const MovCC& m : cu.Movs)
    d.Filas.push_back({dmy(m.Fecha), m.Det, siNo0(m.Debe), siNo0(m.Haber), money(m.S)});
  d.Filas.push_back(
      {"", cu.Saldo < -kDeudaMinima ? "SALDO A FAVOR" : "SALDO A PAGAR", "", "", money(cu.Saldo)});
  brand(a, d);
  return makePDF(d);
}

bool puedeVerCuentas(std::string_view rol) {
  return can(rol, tabla::clientes, accion::view) && can(rol, tabla::cobros, accion::view);
}

namespace {

std::string enlacePDF(std::string_view nombre) {
  return "/clientes/cuenta?pdf=1&nombre=" + escaparQuery(nombre);
}

}  // namespace

void cuentaCliente(App& a, Respuesta& w, Pedido& r, const User& u) {
  const std::string nombre(recorta(r.query.get("nombre")));
  // Checked before the lookup, so a refused role gets the same answer whether or not the customer
  // exists.
  if (!puedeVerCuentas(u.Rol)) {
    redir(w, r, "/", "", kSinPermisoCuentas);
    return;
  }
  // The customer pointer and the stored name below refer to live rows, so the lock has to last
  // until the answer is written.
  LecturaGuard g(a.s.mu);
  const Data& d = a.s.D;
  const Row* cliente = nullptr;
  if (!nombre.empty()) {
    for (const Row& c : d.rows(tabla::clientes)) {
      if (igualPlegado(c.get("nombre"), nombre)) {
        cliente = &c;
        break;
      }
    }
  }
  if (!cliente) {
    redir(w, r, "/t/clientes", "", "Cliente inexistente.");
    return;
  }
  // From here on the stored spelling is used, not the one typed in the address.
  const std::string& guardado = cliente->get("nombre");
  const Cuenta cu = cuentaMovs(d, guardado);
  if (r.query.get("pdf") == "1") {
    w.set("Content-Disposition", "inline; filename=\"" + archivoCuenta(guardado) + "\"");
    w.texto(200, "application/pdf", cuentaPDF(a, guardado, cu, today()));
    return;
  }
  const std::string texto = textoCuenta(d.Config, guardado, cu.Saldo);
  const WALink wa = waLink(cliente->get("whatsapp"), texto);
  Vista v;
  v.set("Nombre", guardado).set("WA", wa.URL).set("Texto", texto).set("PDF", enlacePDF(guardado));
  v.si(wa.ConNumero ? "HasWA" : "SinWA");
  if (can(u.Rol, tabla::cobros, accion::add) && cu.Saldo > kDeudaMinima)
    v.fila("Cobrar").set("Link", "/t/cobros?cliente=" + escaparQuery(guardado));
  v.set("SaldoLbl", cu.Saldo < 0 ? "Saldo a favor" : "Saldo pendiente").setNum("Saldo", cu.Saldo);
  v.si(cu.Saldo > 0 ? "Mal" : "Bien");
  v.si(cu.Movs.empty() ? "SinMovs" : "ConMovs");
  for (const MovCC& m : cu.Movs) {
    Vista& f = v.fila("Mov");
    f.set("Fecha", m.Fecha).set("Det", m.Det).setNum("S", m.S);
    if (m.Debe != 0) f.fila("Debe").setNum("V", m.Debe);
    if (m.Haber != 0) f.fila("Haber").setNum("V", m.Haber);
  }
  render(a, w, r, &u, {.tpl = "cuentacli", .title = "Estado de cuenta", .active = "clientes"}, v);
}

}  // namespace tarvelo
