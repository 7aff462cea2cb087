/*
 * Handles closed bags that feed a product sold loose by the kilo. validarSuelto guards the link
 * between the two when a product is saved. For an opening, validarApertura checks the row and
 * fills in the loose product, the kilos and the cost per kilo, and aplicarApertura later uses
 * those stored values to update the loose product's cost and build the message. The bag refers to
 * its loose product by name, so names are matched after folding rather than byte by byte.
 */
#include "store/bolsas.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "store/agg.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/validar_util.h"

namespace tarvelo {

std::string qtyU(double cantidad, bool kg) { return kg ? qty(cantidad) + " kg" : qty(cantidad); }

// Names go in through minusculas, and filaKg must look them up the same way.
std::unordered_set<std::string> kgSet(const Data& d) {
  std::unordered_set<std::string> out;
  for (const Row& p : d.rows("productos"))
    if (esKg(p)) out.insert(minusculas(p.get("nombre")));
  return out;
}

// The row's own unit decides first; the product names are a fallback for rows that do not say
// "kg".
bool filaKg(const Row& r, const std::unordered_set<std::string>& kg) {
  if (r.get("unidad") == "kg") return true;
  if (kg.empty()) return false;
  const std::string& p = r.get("producto");
  if (!p.empty() && kg.count(minusculas(p))) return true;
  const std::string& s = r.get("suelto");
  return !s.empty() && kg.count(minusculas(s));
}

// The pointers refer to rows inside d, so they must not be used after productos changes. Sorting
// by name gives callers a steady first bag to show.
std::vector<const Row*> bolsasDe(const Data& d, std::string_view suelto) {
  std::vector<const Row*> out;
  std::string_view n = recorta(suelto);
  for (const Row& p : d.rows("productos")) {
    if (num(p.get("contenido_kg")) > 0 && igualPlegado(recorta(p.get("alimenta")), n))
      out.push_back(&p);
  }
  std::sort(out.begin(), out.end(),
            [](const Row* a, const Row* b) { return antes(a->get("nombre"), b->get("nombre")); });
  return out;
}
Status validarSuelto(const Data& d, const Row& p, std::string_view id) {
  bool kilo = esKg(p);
  bool servicio = esServicio(p);
  if (kilo && servicio)
    return Status::Invalid("Un servicio no se vende por kilo: dejá 'Se vende por' en Unidad.");
  std::string_view alimenta = recorta(p.get("alimenta"));
  if (!alimenta.empty()) {
    // Compared with the name in the form being saved, so this also catches a rename to the name it
    // feeds.
    if (igualPlegado(alimenta, p.get("nombre")))
      return Status::Invalid(
          "Un producto no puede alimentarse a sí mismo: en 'Alimenta al suelto' elegí el "
          "producto que se vende por kilo.");
    if (kilo)
      return Status::Invalid(
          "Una bolsa cerrada se vende por unidad: dejá 'Se vende por' en Unidad (el que se "
          "vende por kilo es el suelto).");
    if (servicio) return Status::Invalid("Un servicio no puede alimentar a un producto suelto.");
    // validarApertura divides the bag's cost by this figure, so zero must not get in.
    if (num(p.get("contenido_kg")) <= 0)
      return Status::Invalid("Completá 'Contenido en kg': cuántos kilos trae cada bolsa.");
  }
  // An empty id is a new product, which has no saved name for bags to refer to. For an existing
  // one the saved name is searched, not p's, because a rename in the same form would hide the
  // bags.
  if (!kilo && !id.empty()) {
    if (const Row* guardado = val::porId(d, "productos", id)) {
      auto bolsas = bolsasDe(d, guardado->get("nombre"));
      if (!bolsas.empty())
        return Status::Invalid(
            "\"" + guardado->get("nombre") + "\" tiene bolsas que lo alimentan (" +
            bolsas.front()->get("nombre") + "): tiene que seguir vendiéndose por kilo.");
    }
  }
  return Status::Ok();
}
Validacion validarApertura(const Data& d, Row& row, const Agg* agg) {
  Validacion v;
  const Row* bolsa = val::producto(d, row.get("bolsa"));
  if (!bolsa) {
    v.estado = Status::Invalid("La bolsa \"" + row.get("bolsa") +
                               "\" no existe. Cargala primero en Productos.");
    return v;
  }
  const std::string& nombre = bolsa->get("nombre");
  // Replaces what was typed with the product's own spelling. This happens before the later checks,
  // so a refused row may already carry it.
  row.set("bolsa", nombre);
  std::string_view alimenta = recorta(bolsa->get("alimenta"));
  double contenido = num(bolsa->get("contenido_kg"));
  if (alimenta.empty() || contenido <= 0) {
    v.estado = Status::Invalid(
        "\"" + nombre +
        "\" no está cargada como bolsa: en Productos completá 'Contenido en kg' y 'Alimenta "
        "al suelto'.");
    return v;
  }
  const Row* suelto = val::producto(d, bolsa->get("alimenta"));
  if (!suelto) {
    v.estado = Status::Invalid("El producto suelto que alimenta \"" + nombre + "\" (\"" +
                               bolsa->get("alimenta") + "\") ya no existe.");
    return v;
  }
  double n = num(row.get("cantidad"));
  if (n <= 0) {
    v.estado = Status::Invalid("Cuántas bolsas: tiene que ser 1 o más.");
    return v;
  }
  // 1.5 is 0.5 away from its rounding and is refused; the tolerance lets through tiny
  // floating-point noise.
  if (std::fabs(n - std::round(n)) >= kCasiCero) {
    v.estado =
        Status::Invalid("Las bolsas se abren enteras: escribí un número entero (normalmente 1).");
    return v;
  }
  std::optional<Agg> propio;
  // Computed when the caller passes none. The optional lives until the function returns, so the
  // pointer stays valid, and the qualified name is needed because the parameter hides the
  // function.
  if (!agg) agg = &propio.emplace(tarvelo::agg(d));
  double hay = stock(*agg, *bolsa);
  // The tolerance keeps a stock that is a hair under n from counting as short. Whether a real
  // shortage refuses the opening or just adds a notice depends on bloquear_sin_stock.
  if (hay < n - kCasiCero) {
    if (d.Config.bloquear_sin_stock) {
      v.estado = Status::Invalid("No quedan bolsas de \"" + nombre + "\" para abrir (hay " +
                                 qty(hay) + "). Cargá primero la compra.");
      return v;
    }
    v.avisos.push_back("Ojo: de \"" + nombre + "\" quedaban " + qty(hay) + " y abriste " + qty(n) +
                       ". El stock de bolsas quedó en negativo.");
  }
  row.set("suelto", suelto->get("nombre"));
  // Two bags of 20 kg costing 30000 each give kg 40 and costo_kg 1500; the cost per kilo does not
  // depend on how many are opened.
  row.set("kg", fqty(contenido * n));
  row.set("costo_kg", fstr(num(bolsa->get("costo")) / contenido));
  return v;
}
// Gives the position, or -1 if the loose product is gone, so the caller can read the row first and
// ask for it as mutable later.
long indiceSuelto(const Data& d, const Row& apertura) {
  const auto& ps = d.rows("productos");
  const std::string& suelto = apertura.get("suelto");
  for (size_t i = 0; i < ps.size(); ++i)
    if (igualPlegado(ps[i].get("nombre"), suelto)) return static_cast<long>(i);
  return -1;
}

std::string aplicarApertura(Data& d, const Row& ap, bool conCosto, const Agg* pasada) {
  long i = indiceSuelto(d, ap);
  if (i < 0) return "";
  double kg = num(ap.get("kg"));
  double costoKg = num(ap.get("costo_kg"));
  double bolsas = num(ap.get("cantidad"));
  std::string cuantas = bolsas == 1 ? "1 bolsa" : qty(bolsas) + " bolsas";
  const std::string& nombre = d.rows("productos")[static_cast<size_t>(i)].get("nombre");
  std::string msg = fmt::format("Se abrió {} de \"{}\": entraron {} a \"{}\".", cuantas,
                                ap.get("bolsa"), qtyU(kg, true), nombre);
  // A bag without a cost says nothing about the loose price, so the product keeps the cost it had.
  if (costoKg <= 0) return msg;

  std::optional<Agg> propia;
  if (!pasada) pasada = &propia.emplace(agg(d));
  Row& p = d.rowsMut("productos")[static_cast<size_t>(i)];
  // Stock from before this opening: the formula below adds kg itself, so an aggregate that already
  // counted it would weigh it twice. Negative stock counts as 0.
  double antes = std::max(0.0, stock(*pasada, p));
  double costo = num(p.get("costo"));
  // Weighted average: 10 kg at 1000 plus 20 kg at 1600 gives 42000 / 30 = 1400. With no stock or
  // no earlier cost there is nothing to average, and the bag's cost is taken as it is.
  double nuevo = antes > 0 && costo > 0 ? (antes * costo + costoKg * kg) / (antes + kg) : costoKg;
  // A change under half a cent leaves both the cost and _rev alone, so the row does not look
  // edited.
  if (std::fabs(nuevo - costo) >= 0.005) {
    p.set("costo", fstr(nuevo));
    p.set("_rev", nextRev(p.get("_rev")));
  }
  // Read back after the update, so the message shows the stored cost and the price that follows
  // from it.
  if (conCosto)
    msg += " Costo del kilo suelto: " + money(num(p.get("costo"))) +
           ", precio de venta: " + money(price(d.Config, p)) + " el kg.";
  return msg;
}
}  // namespace tarvelo
