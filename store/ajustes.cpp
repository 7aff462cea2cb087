/*
 * Turns what the user counted into a stock adjustment before it is saved, and puts a cost on
 * losses. prepararAjuste checks type, counted figure and product in turn, returning at the first
 * refusal, and only then compares with the stock. mermaEntre picks rows by date and with
 * esPerdida, then adds up valorPerdido, which does not look at the type itself.
 */
#include "store/ajustes.h"

#include <cmath>
#include <optional>

#include "store/agg.h"
#include "store/bolsas.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/validar_util.h"
#include "store/variantes.h"

namespace tarvelo {

Validacion prepararAjuste(const Data& d, Row& row, const Agg* agg, const Row* guardado) {
  Validacion v;
  if (recorta(row.get("tipo")) != tipoAjuste::merma) {
    row.set("real", "");
    row.erase("stock_sistema");
    return v;
  }
  std::string real = val::recortado(row, "real");
  row.set("real", real);
  if (real.empty()) {
    v.estado = Status::Invalid("Escribí cuánto quedó de verdad (si no quedó nada, poné 0).");
    return v;
  }
  const Row* p = val::producto(d, row.get("producto"));
  if (!p) {
    v.estado = Status::Invalid("El producto \"" + row.get("producto") +
                               "\" no existe. Cargalo primero en Productos.");
    return v;
  }
  const std::string& nombre = p->get("nombre");
  if (esServicio(*p)) {
    v.estado = Status::Invalid(
        "\"" + nombre +
        "\" es un servicio: no tiene stock, así que no se puede usar en ajustes de stock.");
    return v;
  }
  bool kg = esKg(p);
  NumLeido n = kg ? leerKg(real) : leerNum(real);
  if (!n) {
    v.estado = Status::Invalid("Lo que quedó de verdad: \"" + real +
                               "\" no es un número (por ejemplo 12, o en kilos 1,250 o 1.250).");
    return v;
  }
  if (n.valor < 0) {
    v.estado = Status::Invalid("Lo que quedó de verdad no puede ser negativo.");
    return v;
  }
  // Declared out here so that an aggregate made on the spot outlives the if: agg points into it
  // until the return.
  std::optional<Agg> propio;
  if (!agg) agg = &propio.emplace(tarvelo::agg(d));
  const std::string variante = row.get("variante");  // a copy: the row grows below
  double sistema = stockDe(d, *agg, *p, variante);
  // The aggregate already counts the stored version, so an edit must take it out first. With a
  // stored loss of 2 and a stock of 8, sistema goes back to 10, and a count of 7 gives a loss of
  // 3, not 1.
  if (guardado && igualPlegado(guardado->get("producto"), nombre) &&
      igualPlegado(guardado->get("variante"), variante)) {
    const std::string& t = guardado->get("tipo");
    double q = num(guardado->get("cantidad"));
    sistema += ajusteSumaStock(t) ? -q : q;
  }
  row.set("real", numAR(n.valor));
  row.set("stock_sistema", fqty(sistema));
  double dif = sistema - n.valor;
  // Differences under half a thousandth count as none, so floating-point residue creates no
  // adjustment. By now real and stock_sistema are already rewritten, even though the row is
  // refused.
  if (std::fabs(dif) < 0.0005) {
    std::string etiqueta = nombre;
    if (!blanco(variante)) etiqueta += " · " + variante;
    v.estado = Status::Invalid("No hay diferencia: el sistema ya tiene " + qtyU(sistema, kg) +
                               " de \"" + etiqueta + "\". No hace falta cargar nada.");
    return v;
  }
  // The type carries the direction and cantidad stays positive: stock 10 and count 12 give dif -2,
  // saved as a surplus of 2.
  if (dif < 0) {
    row.set("tipo", std::string(tipoAjuste::sobra));
    row.set("cantidad", numAR(-dif));
    v.avisos.push_back("Quedó más de lo que decía el sistema (decía " + qtyU(sistema, kg) +
                       " y hay " + qtyU(n.valor, kg) + "): se cargó como sobrante de " +
                       qtyU(-dif, kg) + ".");
    return v;
  }
  row.set("cantidad", numAR(dif));
  return v;
}
bool esPerdida(std::string_view tipo) {
  return tipo == tipoAjuste::merma || tipo == tipoAjuste::rotura || tipo == tipoAjuste::falta;
}

double valorPerdido(const Data& d, const Row& a) {
  double costo = 0;
  // Only a blank cost falls back to the product; a stamped "0" is kept and values the loss at 0.
  if (!blanco(a.get("costo_unit"))) {
    costo = num(a.get("costo_unit"));
  } else if (const Row* p = val::producto(d, a.get("producto"))) {
    costo = num(p->get("costo"));
  }
  return num(a.get("cantidad")) * costo;
}

double mermaEntre(const Data& d, std::string_view desde, std::string_view hasta) {
  double total = 0;
  for (const Row& a : d.rows("ajustes")) {
    if (!esPerdida(a.get("tipo"))) continue;
    const std::string& f = a.get("fecha");
    if (f < desde || f > hasta) continue;
    total += valorPerdido(d, a);
  }
  return total;
}

}  // namespace tarvelo
