// How purchases set a product's cost, the big-change warnings, and putting
// the cost back when a purchase is voided.
#include "store/costos.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_map>

#include "store/agg.h"
#include "store/agg_texto.h"
#include "store/formats.h"
#include "store/rows.h"

namespace tarvelo {

using aggtxt::finito;

namespace {

double n(const Row& r, std::string_view campo) { return finito(num(r.get(campo))); }

// Gives a pointer into the table's own vector, or null when no name matches; it stays usable while
// no product is added or removed.
const Row* productoDe(const Data& d, std::string_view nombre) {
  for (const Row& p : d.rows("productos"))
    if (igualPlegado(p.get("nombre"), nombre)) return &p;
  return nullptr;
}

// The stored row behind a pointer found in a const walk of the same document.
Row& mutable_(Data& d, const Row* p) {
  // p must point into the document's own productos vector: the subtraction that yields its index
  // has no meaning for a row of another vector, such as a borrowed table or a copy.
  std::vector<Row>& prods = d.rowsMut("productos");
  return prods[static_cast<size_t>(p - prods.data())];
}

// The purchases of a product, in table order.
std::vector<const Row*> comprasDe(const Data& d, const Row& p) {
  std::vector<const Row*> out;
  const std::string& nombre = p.get("nombre");
  for (const Row& c : d.rows("compras"))
    if (igualPlegado(c.get("producto"), nombre)) out.push_back(&c);
  return out;
}

// Both limits are exclusive: from 100, a change to 50 or 200 is not big, one to 49 or 201 is. A
// previous value of 0 or less never counts, as there is nothing to compare with.
bool big(double antes, double despues) {
  return antes > 0 && (despues < 0.5 * antes || despues > 2 * antes);
}

}  // namespace

// A strict order: two rows with equal date and id are not later than each other. Ids compare as
// numbers, so on one date purchase 10 comes after 9, which text order would reverse.
bool compraPosterior(const Row& a, const Row& b) {
  const std::string &fa = a.get("fecha"), &fb = b.get("fecha");
  if (fa != fb) return fa > fb;
  return aggtxt::entero(a.get("id")) > aggtxt::entero(b.get("id"));
}

double costoDeja(const Row& compra) {
  std::string_view deja = recorta(compra.get("_costo_deja"));
  if (!deja.empty()) return finito(num(deja));
  return n(compra, "costo_unit");
}

// A result with producto set and fija false means the product exists but this line leaves its cost
// alone; actualizarCostoCompra treats that differently from a null producto.
CostoFijo costoQueFija(const Data& d, const Row& compra) {
  CostoFijo r;
  r.producto = productoDe(d, compra.get("producto"));
  if (!r.producto) return r;
  double c = n(compra, "costo_unit");
  if (c <= 0) return r;
  // A purchase dated before a later live one leaves the cost alone.
  const std::string& id = compra.get("id");
  const std::string& fecha = compra.get("fecha");
  // Purchases of the same date do not block the line, so among several of one day the one recorded
  // last can still set the cost.
  for (const Row* o : comprasDe(d, *r.producto))
    if (vigente(*o) && o->get("id") != id && o->get("fecha") > fecha) return r;
  if (c != n(*r.producto, "costo")) {
    r.fija = true;
    r.costo = c;
  }
  return r;
}

// Prices a copy of the row, so the product in the document keeps its cost and manual price.
double precioCon(const Data& d, const Row& producto, const std::string& costo,
                 const std::string& precioManual) {
  Row copia = producto;
  copia.set("costo", costo);
  copia.set("precio_manual", precioManual);
  return price(d.Config, copia);
}

std::vector<std::string> cambiosGrandesCompra(const Data& d, const std::vector<Row>& lineas,
                                              bool montos) {
  struct Cambio {
    const Row* producto;
    double viejo, nuevo;
  };
  std::vector<Cambio> orden;
  // Holds positions in orden by product key, so repeated lines update one entry and the warnings
  // keep the order in which products first appear.
  std::unordered_map<std::string, size_t> lugar;
  for (const Row& l : lineas) {
    // Lines are judged against the stored cost, since nothing is applied here. With a cost of 100
    // and lines at 250 and then 120, the entry ends as 100 to 120 and gives no warning.
    CostoFijo cf = costoQueFija(d, l);
    if (!cf.fija) continue;
    std::string k = aggKey(cf.producto->get("nombre"));
    auto [it, nuevo] = lugar.try_emplace(k, orden.size());
    if (nuevo) orden.push_back({cf.producto, n(*cf.producto, "costo"), 0});
    orden[it->second].nuevo = cf.costo;  // the last line of a product decides
  }
  std::vector<std::string> out;
  for (const Cambio& c : orden) {
    if (!big(c.viejo, c.nuevo)) continue;
    const std::string& nombre = c.producto->get("nombre");
    if (montos) {
      out.push_back(fmt::format(
          "{}: costo {} → {}, precio de venta {} → {}.", nombre, money(c.viejo), money(c.nuevo),
          money(price(d.Config, *c.producto)),
          money(precioCon(d, *c.producto, fstr(c.nuevo), c.producto->get("precio_manual")))));
    } else {
      out.push_back(fmt::format("{}: el costo que escribiste ({}) es {} del que tenía.", nombre,
                                money(c.nuevo),
                                c.nuevo > c.viejo ? "más del doble" : "menos de la mitad"));
    }
  }
  return out;
}

std::vector<std::string> cambiosGrandesProducto(const Data& d, const Row& antes, const Row& despues,
                                                bool montos) {
  double a = n(antes, "costo"), b = n(despues, "costo");
  double c = price(d.Config, antes), e = price(d.Config, despues);
  // Either change is enough: a cost going from 100 to 110 still warns when the sale price goes
  // from 150 to 400.
  if (!big(a, b) && !big(c, e)) return {};
  const std::string& nombre = despues.get("nombre");
  if (!montos)
    return {fmt::format("{}: el precio de venta pasaría de {} a {}.", nombre, money(c), money(e))};
  if (a != b)
    return {fmt::format("{}: costo {} → {}, precio de venta {} → {}.", nombre, money(a), money(b),
                        money(c), money(e))};
  return {fmt::format("{}: precio de venta {} → {}.", nombre, money(c), money(e))};
}

CostoActualizado actualizarCostoCompra(Data& d, Row& compra, bool montos) {
  CostoActualizado out;
  CostoFijo cf = costoQueFija(d, compra);
  if (!cf.producto) return out;
  Row& p = mutable_(d, cf.producto);
  double b = n(p, "costo");
  // Stamped before the early return, so a line that leaves the cost alone also records what it
  // found; without _fijo_costo, revertirCostoCompra ignores it.
  compra.set("_costo_antes", fstr(b));
  if (!cf.fija) return out;

  // Must be taken before the new cost is set, because p is the stored row itself and the old price
  // could not be worked out afterwards.
  double p0 = price(d.Config, p);
  p.set("costo", fstr(cf.costo));
  p.set("_rev", nextRev(p.get("_rev")));
  compra.set("_fijo_costo", "1");
  compra.set("_costo_deja", fstr(cf.costo));
  double p1 = price(d.Config, p);
  out.aviso = p0 - kTolPlata > p1;  // the sale price went down

  const std::string& nombre = p.get("nombre");
  if (!montos) {
    out.msg = "Se actualizó el costo y el precio de venta de \"" + nombre + "\".";
    return out;
  }
  out.msg = fmt::format("El costo de \"{}\" pasó de {} a {} y el precio de venta de {} a {}.",
                        nombre, money(b), money(cf.costo), money(p0), money(p1));
  double manual = finito(num(recorta(p.get("precio_manual"))));
  // A cost equal to the manual price warns too, and does so even when the sale price did not go
  // down.
  if (manual > 0 && cf.costo >= manual) {
    out.msg += " Ojo: el precio manual (" + money(manual) + ") ya no cubre el costo nuevo.";
    out.aviso = true;
  }
  return out;
}

std::string revertirCostoCompra(Data& d, const Row& v, bool montos) {
  if (v.get("_fijo_costo") != "1" || blanco(v.get("_costo_antes"))) return {};
  const Row* pc = productoDe(d, v.get("producto"));
  if (!pc) return {};
  std::vector<const Row*> compras = comprasDe(d, *pc);
  const std::string& vid = v.get("id");

  // Something changed the cost after this purchase: leave it.
  bool cambio = std::fabs(n(*pc, "costo") - costoDeja(v)) >= 0.005;
  // A later live purchase counts even if it left the cost as it was: when one at 120 follows this
  // one at 120, the cost matches but now rests on that purchase.
  for (const Row* o : compras) {
    if (cambio) break;
    cambio =
        vigente(*o) && o->get("id") != vid && n(*o, "costo_unit") > 0 && compraPosterior(*o, v);
  }
  if (cambio) {
    if (!montos)
      return "El costo de \"" + pc->get("nombre") + "\" no se tocó: cambió después de esta compra.";
    return fmt::format(
        "El costo de \"{}\" no se tocó (sigue en {}): cambió después de esta compra.",
        pc->get("nombre"), money(n(*pc, "costo")));
  }

  // Walk back over earlier purchases that set the cost and were voided too.
  double c = finito(num(v.get("_costo_antes")));
  const Row* actual = &v;
  // Each step moves to a strictly earlier purchase, so the walk ends by itself; the count is just
  // a ceiling.
  for (int paso = 0; paso < 1000; ++paso) {
    const Row* previa = nullptr;
    for (const Row* o : compras) {
      const std::string& oid = o->get("id");
      if (oid == vid || oid == actual->get("id") || o->get("_fijo_costo") != "1") continue;
      if (!compraPosterior(*actual, *o)) continue;
      // Keeps the latest of the earlier purchases that set the cost, the one nearest to actual.
      if (!previa || compraPosterior(*o, *previa)) previa = o;
    }
    // A live purchase justifies the cost it left, and a cost other than c means something else
    // changed it in between; in both cases c is the value to restore.
    if (!previa || vigente(*previa) || std::fabs(costoDeja(*previa) - c) >= 0.005 ||
        blanco(previa->get("_costo_antes")))
      break;
    c = finito(num(previa->get("_costo_antes")));
    actual = previa;
  }

  Row& p = mutable_(d, pc);
  // With the cost already there, _rev stays as it is and no message is given.
  if (std::fabs(c - n(p, "costo")) < 0.005) return {};
  p.set("costo", fstr(c));
  p.set("_rev", nextRev(p.get("_rev")));
  if (!montos)
    return "El costo de \"" + p.get("nombre") + "\" volvió al que tenía antes de esta compra.";
  return fmt::format(
      "El costo de \"{}\" volvió a {} (precio de venta {}), el que tenía antes de "
      "esta compra.",
      p.get("nombre"), money(c), money(price(d.Config, p)));
}

}  // namespace tarvelo
