/*
 * Turns a posted exchange into a plan, tests it against the open document and then commits it
 * under one sale number. cambioPost hands the decoded form to cambiar, which fills a Plan in two
 * passes: leerTraidos values the goods coming back, and their quantities and prices become the
 * Pools that leerLlevados spends on the goods going out. The return rows are added provisionally,
 * because validarLlevados checks stock against an aggregate that already holds them.
 * medioDiferencia can decide only once the lines have totals, so the final method and number are
 * stamped last, just before escribirCambio.
 */
#include "sales/cambio_post.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "sales/cambio_lineas.h"
#include "sales/derechos_venta.h"
#include "sales/presu_ver.h"
#include "sales/textos_posteados.h"
#include "sales/token_pagina.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/validar.h"
#include "store/validar_util.h"
#include "store/variantes.h"
#include "store/variantes_validar.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {

namespace {

constexpr std::string_view kLista = "/t/ventas";
constexpr std::string_view kIlegible =
    "No se pudo leer el cambio: recargá la página y volvé a intentar.";

std::string paginaCambio(std::string_view id) { return "/ventas/cambiar?id=" + escaparQuery(id); }

// The posted list as pairs of its members a and b, each a text (absent and
// null read as ""); none when it is not a list of such objects.
std::optional<std::vector<std::pair<std::string, std::string>>> pares(std::string_view t,
                                                                      const char* a,
                                                                      const char* b) {
  std::vector<std::pair<std::string, std::string>> out;
  if (recorta(t).empty()) return out;
  auto j = nlohmann::json::parse(t.begin(), t.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  // Leaves v as it is, here empty, for an absent or null member. False means a member of another
  // type, so {"q": 2} refuses the list while {"q": "2"} passes.
  auto miembro = [](const nlohmann::json& o, const char* k, std::string& v) {
    auto it = o.find(k);
    if (it == o.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    v = it->get<std::string>();
    return true;
  };
  for (const auto& e : j) {
    std::pair<std::string, std::string> p;
    if (!e.is_object() || !miembro(e, a, p.first) || !miembro(e, b, p.second)) return std::nullopt;
    out.push_back(std::move(p));
  }
  return out;
}

// A line brought back, and what a product brought back still covers.
struct Traido {
  // Points into the sales rows, so it may be read only until the first new line is appended to
  // ventas.
  const Row* v;
  double q, monto, pu, ds;
};
struct Pool {
  // q is what is still unspent: leerLlevados lowers it as lines are taken, while pu and ds stay
  // fixed.
  double q, pu, ds;
};
using Pools = std::map<std::string, std::vector<Pool>>;

// What one exchange works out before it writes: the lines brought back and
// the sale lines taken (not validated yet).
struct Plan {
  std::vector<Traido> traidos;
  double valorTraido = 0;
  std::vector<Row> lineas;
};

std::string unir(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// The lines brought back, in the order posted (a line posted twice counts
// once), each within what is left of it.
Status leerTraidos(const Data& d, const std::vector<const Row*>& lineas,
                   const std::vector<CambioDev>& devs, Plan& plan) {
  std::map<std::string_view, const Row*> porId;
  for (const Row* l : lineas) porId.try_emplace(l->get("id"), l);
  const auto devuelto = devueltoPorLinea(d);
  std::set<std::string_view> vistos;
  for (const CambioDev& dv : devs) {
    // The id is marked before its quantity is read, so of two posts for one line the first
    // decides, even when it is blank or 0.
    if (!vistos.insert(dv.id).second) continue;
    auto it = porId.find(dv.id);
    if (it == porId.end() || !vigente(*it->second))
      return Status::Invalid(
          "Uno de los productos que trae ya no está en esa venta. Volvé a elegir.");
    const Row& l = *it->second;
    const std::string_view texto = recorta(dv.q);
    if (texto.empty()) continue;
    const bool kg = lineaKg(l);
    NumLeido q = kg ? leerKg(texto) : leerNum(texto);
    if (!q || q.valor < 0)
      return Status::Invalid("La cantidad de \"" + prodTxt(l) + "\" que trae no es un número.");
    if (q.valor == 0) continue;
    if (!kg)
      if (Status no = enteroMsg(val::producto(d, l.get("producto")), "lo que trae", q.valor);
          !no.ok())
        return no;
    const double vendido = num(l.get("cantidad"));
    auto dev = devuelto.find(l.get("id"));
    const double ya = dev == devuelto.end() ? 0 : dev->second;
    const double queda = vendido - ya;
    // The margin absorbs rounding in fractional quantities, and the min below keeps it out of the
    // record: with 1 sold and 0.4 returned, 0.6003 is accepted and counted as 0.6.
    if (q.valor > queda + 0.0005)
      return Status::Invalid("De \"" + prodTxt(l) + "\" puede traer hasta " + qtyU(queda, kg) +
                             " (ya se devolvieron " + qtyU(ya, kg) + " de " + qtyU(vendido, kg) +
                             ").");
    const double cant = std::min(q.valor, queda);
    // What rounds into the tolerance above on a line with nothing left is not a return.
    if (cant <= kCasiCero) continue;
    const double pu = num(l.get("precio_unit")), ds = num(l.get("descuento"));
    // Valued at what was paid, not at today's price: 2 units at 1000 with 10 % off give 0.9 * 2000
    // = 1800.
    const double monto = centavos((1 - ds / 100) * (pu * cant));
    plan.traidos.push_back(Traido{&l, cant, monto, pu, ds});
    plan.valorTraido += monto;
  }
  if (plan.traidos.empty())
    return Status::Invalid("Elegí qué trae el cliente: poné la cantidad en lo que devuelve.");
  return Status::Ok();
}

Row lineaLlevada(const Row& mov, double q, double pu, double ds) {
  Row r{{"producto", mov.get("producto")}};
  if (!mov.get("variante").empty()) r.set("variante", mov.get("variante"));
  r.set("cantidad", numAR(q));
  r.set("precio_unit", fstr(pu));
  r.set("descuento", ds > 0 ? numAR(ds) : "");
  return r;
}

// The lines taken, each split over the pools of its product first and the
// rest at today's price with descHoy.
Status leerLlevados(const Data& d, const std::vector<CambioItem>& items, double descHoy,
                    Pools& pools, Plan& plan) {
  for (const CambioItem& it : items) {
    const std::string n(recorta(it.n));
    const std::string_view texto = recorta(it.q);
    if (n.empty() && texto.empty()) continue;
    Row mov{{"producto", n}};
    if (Status no = resolverVariante(d, mov); !no.ok()) return no;
    const Row* prod = val::producto(d, mov.get("producto"));
    if (!prod) return Status::Invalid("El producto \"" + n + "\" no existe. Elegilo de la lista.");
    NumLeido q = esKg(prod) ? leerKg(texto) : leerNum(texto);
    // Written as a negated comparison so that NaN is refused as well as 0 and negatives.
    if (!q || !(q.valor > 0))
      return Status::Invalid("La cantidad de \"" + prodTxt(mov) +
                             "\" que se lleva tiene que ser un número mayor a 0.");
    double resto = q.valor;
    // The pools are taken by reference, so entries for the same product share them and a quantity
    // brought back is spent once. With 2 brought back at 1000 and 3 taken, one line of 2 goes out
    // at 1000 and the remaining 1 gets today's price. A product that was not brought back has an
    // empty list here and goes wholly to the rest.
    for (Pool& p : pools[minusculas(prod->get("nombre"))]) {
      if (resto <= kCasiCero) break;
      if (p.q <= kCasiCero) continue;
      const double y = std::min(resto, p.q);
      p.q -= y;
      plan.lineas.push_back(lineaLlevada(mov, y, p.pu, p.ds));
      resto -= y;
    }
    if (resto > kCasiCero)
      plan.lineas.push_back(lineaLlevada(mov, resto, price(d.Config, *prod), descHoy));
  }
  if (plan.lineas.empty())
    return Status::Invalid(
        "Elegí qué se lleva el cliente. Si no se lleva nada, usá Devolver en esa venta.");
  return Status::Ok();
}

// Customer, cost and unit are copied from the original line, so the return mirrors what was sold.
// The columns medio, cambio and motivo are still absent: cambiar sets them once the exchange is
// accepted.
Row filaDevolucion(const Traido& t, const User& u) {
  const Row& l = *t.v;
  Row r{{"fecha", today()}, {"venta_id", l.get("id")}, {"producto", l.get("producto")}};
  const std::string var(recorta(l.get("variante")));
  if (!var.empty()) r.set("variante", var);
  r.set("cantidad", fqty(t.q));
  if (!l.get("unidad").empty()) r.set("unidad", l.get("unidad"));
  r.set("monto", fstr(t.monto));
  r.set("cliente", l.get("cliente"));
  r.set("costo_unit", l.get("costo_unit"));
  stampMov(r, u);
  return r;
}

// The validated sale lines, their total and warnings; stock is checked with
// what this exchange already took of each product counted in.
struct Validadas {
  double total = 0;
  std::vector<std::string> avisos;
};
// ag: the stock as it stands with the goods coming back; the lines are
// counted into it.
Result<Validadas> validarLlevados(Data& d, Agg& ag, std::vector<Row>& lineas,
                                  const std::string& medio, const std::string& cliente,
                                  const User& u) {
  const Table& t = *findTable(tabla::ventas);
  Validadas out;
  for (Row& row : lineas) {
    row.set("fecha", today());
    row.set("medio", medio);
    if (!cliente.empty()) row.set("cliente", cliente);
    if (recorta(row.get("variante")).empty()) row.erase("variante");
    // keepPrecios is set because leerLlevados has settled the prices; a pool line must keep the
    // price first paid.
    Validacion val =
        validarFila(d, t, row, {.rol = u.Rol, .keepPrecios = true, .agg = &ag, .fechas = false});
    if (!val.ok()) return val.estado;
    for (std::string& a : val.avisos) out.avisos.push_back(std::move(a));
    out.total += num(row.get("total"));
    // Counted in only after it passes, so the next line sees the stock that is left: with 3 in
    // stock and a first line of 2, the second is checked against 1.
    sumarVenta(ag, row);
  }
  return out;
}

// The method that settles the difference, or the refusal.
Result<std::string> medioDiferencia(const Config& cfg, const std::vector<std::string>& medios,
                                    const Row& venta, const std::string& pedido, double dif,
                                    const User& u) {
  const bool conCliente = !recorta(venta.get("cliente")).empty();
  // Nothing is paid, but the rows still need a method: the sale's own, or the first configured one
  // when that is no longer offered or is the current account on a sale without a customer.
  if (dif == 0) {
    std::string m = canonMedio(medios, venta.get("medio"));
    if (m.empty() || (esCuentaCorriente(cfg, m) && !conCliente)) return medios.front();
    return m;
  }
  std::string m = canonMedio(medios, recorta(pedido));
  if (m.empty()) return Status::Invalid("Elegí cómo se paga la diferencia.");
  const bool cc = esCuentaCorriente(cfg, m);
  if (cc && !conCliente)
    return Status::Invalid(
        "La venta no tiene cliente: la diferencia no puede ir a cuenta corriente. Elegí otro "
        "medio.");
  const bool jefe = u.Rol == rol::admin || u.Rol == rol::gerente;
  // Handing money back for a sale of another day needs an admin or gerente. A same-day sale, a
  // credit to the current account or a difference the customer pays does not.
  if (dif < 0 && !cc && venta.get("fecha") != today() && !jefe) {
    std::string msg = "Este cambio le devuelve " + money(-dif) +
                      " de una venta de otro día: eso lo hace un administrador o gerente.";
    if (conCliente && !cfg.cuenta_corriente.empty())
      msg += " También podés dejarle la diferencia a favor en su cuenta corriente.";
    return Status::Invalid(std::move(msg));
  }
  return m;
}

}  // namespace

Result<PedidoCambio> leerPedidoCambio(const Campos& f) {
  PedidoCambio p;
  p.id = f.get("id");
  auto devs = pares(f.get("devs"), "id", "q");
  auto items = pares(f.get("items"), "n", "q");
  if (!devs || !items) return Status::Invalid(std::string(kIlegible));
  for (auto& [id, q] : *devs) p.devs.push_back(CambioDev{std::move(id), std::move(q)});
  for (auto& [n, q] : *items) p.items.push_back(CambioItem{std::move(n), std::move(q)});
  std::string tok(recorta(f.get("tok")));
  // A token that fails the check is dropped, not refused: the exchange goes on with tok empty and
  // its lines carry no _tok.
  if (tokenValido(tok)) p.tok = std::move(tok);
  p.medio = f.get("medio");
  p.motivo = std::string(recorta(f.get("motivo")));
  return p;
}

CambioHecho cambiar(Store& s, const PedidoCambio& p, const User& u) {
  Data& d = s.D;
  EscrituraGuard lock(s.mu);
  CambioHecho out;
  // aLista leaves the exchange page, for a sale that is gone or may not be exchanged; volver goes
  // back to it so the user can try again.
  auto aLista = [&out](std::string m) {
    out.url = kLista;
    out.err = std::move(m);
    return out;
  };
  auto volver = [&out, &p](std::string m) {
    out.url = paginaCambio(p.id);
    out.err = std::move(m);
    return out;
  };

  // Asked before the sale is looked up, so a repeated post gets this warning even if the sale can
  // no longer be exchanged.
  if (auto r = ventaConToken(s, p.tok)) {
    out.url = kLista;
    out.warn = "Ese cambio ya estaba registrado (venta " + r->nro + ").";
    return out;
  }

  const Row* abierta = ventaPorId(s, p.id);
  if (!abierta) return aLista("Esa venta ya no existe: puede que otra persona la haya borrado.");
  if (Status no = cambioNoSe(d.Config, u, *abierta); !no.ok()) return aLista(no.message());
  // A copy: the sale's rows move once the new lines are appended.
  const Row venta = *abierta;
  const Config cfg = d.Config;
  const std::vector<std::string> medios = mediosOK(cfg);
  if (medios.empty()) return volver("No hay medios de pago cargados: revisalos en Configuración.");

  Plan plan;
  if (Status st = leerTraidos(d, lineasDeVenta(s, venta), p.devs, plan); !st.ok())
    return volver(st.message());
  Pools pools;
  for (const Traido& t : plan.traidos)
    pools[minusculas(t.v->get("producto"))].push_back(Pool{t.q, t.pu, t.ds});
  const std::string& cliente = venta.get("cliente");
  // A discount of 0 on the opened line falls back to the customer's own. Either one applies just
  // to the quantities the pools do not cover.
  double descHoy = num(venta.get("descuento"));
  if (descHoy == 0) descHoy = descuentoCliente(d, cliente);
  if (Status st = leerLlevados(d, p.items, descHoy, pools, plan); !st.ok())
    return volver(st.message());

  // The goods coming back count as stock for those going out: the return rows
  // go in before the lines are checked, and out again on a refusal.
  // The kept aggregate is the document as this lock found it: a copy, with
  // the returns counted in here.
  Agg ag = *aggVigente(s);
  // Has to be set up before the first addRow: it notes the lengths both tables go back to.
  Deshacer undo(d, d.Config);
  undo.largo(d, std::string(tabla::devoluciones));
  undo.largo(d, std::string(tabla::ventas));
  const size_t desde = d.rows(tabla::devoluciones).size();
  for (const Traido& t : plan.traidos)
    sumarDevolucion(ag, addRow(d, tabla::devoluciones, filaDevolucion(t, u)));
  // The rows were never saved nor seen outside this lock: their ids go back
  // too, so a refusal leaves the document as the file has it.
  auto quitarDevoluciones = [&] {
    undo.declarar(s.derivados, d, true);
    undo.restaurar(d);
  };

  // The lines are validated under the first method because the final one depends on the
  // difference, which needs their totals. It is overwritten before the lines are stored.
  Result<Validadas> val = validarLlevados(d, ag, plan.lineas, medios.front(), cliente, u);
  if (!val.ok()) {
    quitarDevoluciones();
    return volver(val.error());
  }
  // Positive when the customer pays: 2500 taken against 1800 brought back gives 700. Anything
  // under half a cent becomes exactly 0, because medioDiferencia and cambioPlataTxt test dif == 0.
  double dif = centavos(centavos(val->total) - plan.valorTraido);
  if (std::fabs(dif) < 0.005) dif = 0;
  Result<std::string> medio = medioDiferencia(cfg, medios, venta, p.medio, dif, u);
  if (!medio.ok()) {
    quitarDevoluciones();
    return volver(medio.error());
  }

  // Drawn after the last refusal, so a rejected exchange uses up no number.
  const std::string nro = tomarNroVenta(d);
  auto& devs = d.rowsMut(tabla::devoluciones);
  for (size_t i = desde; i < devs.size(); ++i) {
    devs[i].set("medio", *medio);
    devs[i].set("cambio", nro);
    std::string motivo = "Cambio en la venta " + nro;
    if (!p.motivo.empty() && p.motivo != "Cambio") motivo += ": " + p.motivo;
    devs[i].set("motivo", std::move(motivo));
  }
  std::string primero;
  for (Row& row : plan.lineas) {
    row.set("medio", *medio);
    row.set("nro", nro);
    row.set("grupo", nro);
    row.set("cambio_de", venta.get("nro"));
    row.set("cambio_id", venta.get("id"));
    row.set("nota", p.motivo.empty() ? std::string("Cambio") : "Cambio: " + p.motivo);
    if (!p.tok.empty()) row.set("_tok", p.tok);
    sellarIva(d, row);
    stampMov(row, u);
    // Appending may move the rows of ventas, so from here on neither abierta nor the pointers in
    // plan.traidos may be read. The id comes from the stored row, as row itself has been moved
    // from.
    const Row& puesta = addRow(d, tabla::ventas, std::move(row));
    if (primero.empty()) primero = puesta.get("id");
  }

  // No quitarDevoluciones here: undo travels with the write, which takes back the whole exchange
  // if saving fails.
  if (Status e = escribirCambio(s, undo); !e.ok()) return volver(e.message());
  out.url = "/venta?c=" + escaparQuery(primero);
  out.ok = "Cambio registrado (venta " + nro + "). " +
           cambioPlataTxt(*medio, cfg.cuenta_corriente, cliente, dif);
  if (!val->avisos.empty()) out.ok += " " + unir(val->avisos);
  return out;
}

// The sign of dif gives the direction and is flipped for printing, so amounts read as positive. It
// expects near-zero values already set to 0, as cambiar does; 0.001 would read as a payment.
std::string cambioPlataTxt(std::string_view medio, std::string_view cuentaCorriente,
                           std::string_view cliente, double dif) {
  const bool cc = igualPlegado(medio, cuentaCorriente);
  const std::string c(cliente);
  if (dif == 0) return "Mismo valor: no se mueve plata.";
  if (dif > 0) {
    if (cc) return "La diferencia, " + money(dif) + ", se suma a la cuenta de " + c + ".";
    return "Te paga la diferencia: " + money(dif) + " en " + minusculas(medio) + ".";
  }
  if (cc) return "La diferencia, " + money(-dif) + ", queda a favor de " + c + " en su cuenta.";
  return "Le devolvés la diferencia: " + money(-dif) + " en " + minusculas(medio) +
         " (sale de la caja de hoy).";
}

// The right is checked before the form is read, and the length of the reason before cambiar takes
// the lock.
void cambioPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, tabla::ventas, accion::add))
    return redir(w, r, kLista, "", "No tenés permiso para hacer cambios.");
  if (Status m = textoLargo({{campoDe(tabla::devoluciones, "motivo"), r.form().get("motivo")}});
      !m.ok())
    return redir(w, r, paginaCambio(r.form().get("id")), "", m.message());
  Result<PedidoCambio> p = leerPedidoCambio(r.form());
  if (!p.ok()) return redir(w, r, paginaCambio(r.form().get("id")), "", p.error());
  CambioHecho c = cambiar(a.s, *p, u);
  if (!c.err.empty()) return redir(w, r, c.url, "", c.err);
  if (!c.warn.empty()) return redirAviso(w, r, c.url, "", c.warn);
  redir(w, r, c.url, c.ok, "");
}

}  // namespace tarvelo
