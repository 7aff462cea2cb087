/*
 * Records a return as a new row, in two layers. registrarDevolucion checks the right, takes the
 * write lock, prepares the undo and saves; anotarDevolucion does the checks and adds the row, so a
 * caller already holding the lock can use it within a larger change. What is left of a line isn't
 * stored but computed each time from the live returns, which is why the check and the write must
 * share one lock. devolucionTxt then words the refund from the row as recorded.
 */
#include "sales/devolver.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "sales/derechos_venta.h"
#include "sales/textos_posteados.h"
#include "sales/venta_lineas.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar_util.h"
#include "web/router.h"

namespace tarvelo {

namespace {

constexpr std::string_view kVentas = tabla::ventas;
constexpr std::string_view kDevoluciones = tabla::devoluciones;
constexpr std::string_view kLista = "/t/ventas";
// What is asked for may pass what is left by this much (a scale's rounding);
// the return is then cut to exactly what is left.
constexpr double kHolgura = 0.0005;

Status refusar(std::string_view msg) { return Status::Invalid(std::string(msg)); }

bool esKgLinea(const Row& linea) { return linea.get("unidad") == "kg"; }

// The product and its variant as the messages name them.
std::string itemTxt(const Row& linea) {
  std::string out = linea.get("producto");
  std::string_view v = recorta(linea.get("variante"));
  if (!v.empty()) out += " · " + std::string(v);
  return out;
}

// What live returns (exchanges' included) already took back from the line.
double yaDevuelto(const Data& d, const std::string& id) {
  // Summed afresh from the live returns, so a voided one frees its quantity again.
  double r = 0;
  for (const Row* dev : devVivas(d))
    if (dev->get("venta_id") == id) r += num(dev->get("cantidad"));
  return r;
}

// The whole sale's total: every line of its grupo. A line without grupo is a
// sale of its own, as the void finds lines.
double totalVenta(const Store& s, const Row& linea) {
  // The trimmed value only decides whether there is a group; the lookup uses the text as stored.
  const std::string& g = linea.get("grupo");
  if (recorta(g).empty()) return num(linea.get("total"));
  const std::vector<Row>& ventas = s.D.rows(kVentas);
  double t = 0;
  for (size_t i : filasDeVentas(s, CampoVenta::grupo, g)) t += num(ventas[i].get("total"));
  return t;
}

// The refund's method and, for a refund over several methods, its legs.
struct Reintegro {
  std::string medio;
  std::vector<PagoLeg> legs;
};
// A sale paid by one method is refunded by that method. For a split sale the legs paid for the
// whole sale, not for this line, so the refund is shared against the sale's total.
Reintegro reintegroDe(const Store& s, const Row& linea, double monto) {
  Reintegro out{linea.get("medio"), {}};
  if (out.medio != kDividido) return out;
  std::vector<PagoLeg> legs = prorratearDevolucion(parsePagos(linea), monto, totalVenta(s, linea));
  if (legs.empty()) {
    // Without legs to share over, the method stays empty, and devolucionTxt then says nothing
    // about where the money goes.
    out.medio.clear();
  } else if (legs.size() == 1) {
    // One remaining leg is recorded as a plain method, without a _split text.
    out.medio = legs.front().Medio;
  } else {
    out.legs = std::move(legs);
  }
  return out;
}

// Copies product, unit, customer and unit cost from the sale line, so the return keeps the values
// of the sale rather than the product's current ones. The date is today's, not the sale's.
Row filaDevolucion(const Row& linea, const std::string& id, double q, double monto,
                   const Reintegro& re, const std::string& motivo, const User& u) {
  Row dev;
  dev.set("fecha", today());
  dev.set("venta_id", id);
  dev.set("producto", linea.get("producto"));
  std::string_view variante = recorta(linea.get("variante"));
  if (!variante.empty()) dev.set("variante", std::string(variante));
  dev.set("cantidad", fqty(q));
  dev.set("unidad", linea.get("unidad"));
  dev.set("monto", fstr(monto));
  dev.set("medio", re.medio);
  if (!re.legs.empty()) dev.set("_split", textoPagos(re.legs));
  dev.set("motivo", motivo);
  dev.set("cliente", linea.get("cliente"));
  dev.set("costo_unit", linea.get("costo_unit"));
  stampMov(dev, u);
  return dev;
}

// The quantity to return, checked against the line: readable, above 0, whole
// for goods sold by the unit, and no more than what is left.
Result<double> cantidadADevolver(const Data& d, const Row& linea, const PedidoDevolucion& p) {
  const bool kg = esKgLinea(linea);
  NumLeido leido = kg ? leerKg(p.cantidad) : leerNum(p.cantidad);
  // Written as !(x > 0) so that a NaN would be refused as well.
  if (!leido || !(leido.valor > 0))
    return refusar("La cantidad a devolver tiene que ser un número mayor a 0.");
  const double q = leido.valor;
  if (!kg) {
    Status no = enteroMsg(val::producto(d, linea.get("producto")), "lo que se devuelve", q);
    if (!no.ok()) return refusar(no.message());
  }
  const double vendido = num(linea.get("cantidad"));
  const double devuelto = yaDevuelto(d, p.id);
  const double queda = vendido - devuelto;
  // Example: 1.5 kg sold and 0.5 returned leave 1. A request for 1.0004 is within the tolerance
  // and is recorded as 1; one for 1.001 is refused.
  if (q > queda + kHolgura)
    return refusar("No podés devolver más de " + qtyU(queda, kg) + ": ya se devolvieron " +
                   qtyU(devuelto, kg) + " de " + qtyU(vendido, kg) + ".");
  return std::min(q, queda);
}

}  // namespace

PedidoDevolucion leerPedidoDevolucion(const Campos& f) {
  return {f.get("id"), f.get("cantidad"), std::string(recorta(f.get("motivo")))};
}

// All refusals come before addRow, so an error means nothing was added. A success leaves the row
// in memory, unsaved, and the caller has to save it or undo it.
Result<std::string> anotarDevolucion(Store& s, const PedidoDevolucion& p, const User& u) {
  s.mu.AssertWriteHeld();
  Data& d = s.D;
  // An empty id is refused without a search, so it can't match a row that lacks one.
  const std::optional<size_t> hallada = p.id.empty() ? std::nullopt : primeraDeVentas(s, p.id);
  if (!hallada) return refusar("Esa venta no existe.");
  // A copy: the sale's rows are not the document's to point into past this.
  const Row linea = d.rows(kVentas)[*hallada];
  if (!vigente(linea)) return refusar("No se puede devolver algo de una venta anulada.");
  if (!puedeDevolver(u.Rol, linea))
    return refusar(
        "Solo podés devolver productos de ventas de hoy. Para una venta de otro día, pedíselo a "
        "un administrador o gerente.");
  Result<double> q = cantidadADevolver(d, linea, p);
  if (!q.ok()) return q.status();

  double descuento = num(linea.get("descuento"));
  // The refund uses the price and discount of the sale: 2 units at 1000 with 10 % off give 1800.
  // It is computed from the quantity already cut to what is left.
  double monto = num(linea.get("precio_unit")) * (1 - descuento / 100) * *q;
  Reintegro re = reintegroDe(s, linea, monto);
  const Row& dev =
      addRow(d, kDevoluciones, filaDevolucion(linea, p.id, *q, monto, re, p.motivo, u));
  // The amount is read back from the new row, so the message shows what was recorded and not the
  // unrounded product.
  return "Devolución registrada: " + qtyU(*q, esKgLinea(linea)) + " de \"" + itemTxt(linea) +
         "\" por " + money(num(dev.get("monto"))) + ". " +
         devolucionTxt(dev, d.Config.cuenta_corriente);
}

Result<std::string> registrarDevolucion(Store& s, const PedidoDevolucion& p, const User& u) {
  if (!can(u.Rol, kVentas, accion::add) && !can(u.Rol, kVentas, accion::del))
    return refusar("No tenés permiso para registrar devoluciones.");
  // Taken before the undo is set up and the line is looked up, and held past the save. As undo is
  // declared later, it is destroyed first, still under the lock.
  EscrituraGuard lock(s.mu);
  Data& d = s.D;
  Deshacer undo(d, d.Config);
  // Must come before anotarDevolucion, since it notes the table as it was without the new row.
  undo.largo(d, std::string(kDevoluciones));
  Result<std::string> msg = anotarDevolucion(s, p, u);
  if (!msg.ok()) return msg;

  if (Status e = escribirCambio(s, undo); !e.ok()) return e;
  return msg;
}

std::string devolucionTxt(const Row& dev, std::string_view cuentaCorriente) {
  std::vector<PagoLeg> legs = parsePagos(dev);
  // A row without legs is treated as a single leg with its whole amount, so one loop serves both
  // cases.
  if (legs.empty()) legs.push_back({.Medio = dev.get("medio"), .Monto = num(dev.get("monto"))});
  std::vector<std::string> caja;
  double cuenta = 0;
  for (const PagoLeg& l : legs) {
    if (l.Medio.empty()) continue;
    // Legs on the customer's account are added up apart, because no cash leaves the till for them.
    if (igualPlegado(l.Medio, cuentaCorriente))
      cuenta += l.Monto;
    else
      caja.push_back(money(l.Monto) + " en " + minusculas(l.Medio));
  }
  std::string out;
  if (!caja.empty()) {
    out = "Le devolvés ";
    for (size_t i = 0; i < caja.size(); ++i) out += (i ? " y " : "") + caja[i];
    out += ": sale de la caja de hoy.";
  }
  // Amounts within the money tolerance are not mentioned. The wording depends on whether a cash
  // part came first: "No le das plata" would be false after "Le devolvés".
  if (cuenta > kTolPlata) {
    const std::string& cliente = dev.get("cliente");
    if (!out.empty())
      out += " " + money(cuenta) + " se descuentan de la cuenta de " + cliente + ".";
    else
      out = "No le das plata: se descontó de la cuenta de " + cliente + ".";
  }
  return out;
}

void devolver(App& a, Respuesta& w, Pedido& r, const User& u) {
  // The length of the reason is checked before the lock is taken; a failure goes back to the list
  // with the message, and nothing is recorded.
  if (Status m = textoLargo({{campoDe(kDevoluciones, "motivo"), r.form().get("motivo")}}); !m.ok())
    return redir(w, r, kLista, "", m.message());
  Result<std::string> hecho = registrarDevolucion(a.s, leerPedidoDevolucion(r.form()), u);
  if (!hecho.ok()) return redir(w, r, kLista, "", hecho.error());
  redir(w, r, kLista, *hecho, "");
}

}  // namespace tarvelo
