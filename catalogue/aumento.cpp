// The bulk price increase: its parameters, the plan of each product and its
// application.
#include "catalogue/aumento.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "store/agg.h"
#include "store/cambios.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/rows.h"
#include "tables/columnas.h"

namespace tarvelo {
namespace {

// Replaces every point, so it suits only machine notation without thousands marks: 12.5 becomes
// 12,5.
std::string conComa(std::string s) {
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

// The change-log label of the field a bulk change writes.
std::string etiquetaCampo(std::string_view campo) {
  if (campo == "costo") return "Costo ($)";
  if (campo == "precio_manual") return "Precio manual ($)";
  // Reached for margen, the only other field that itemAumento writes.
  return "Margen %";
}

// The price of the product with one field changed.
double precioCon(const Config& c, const Row& producto, std::string_view campo,
                 const std::string& nuevo) {
  // The change goes on a copy, so price() gives the figure the product would have after saving
  // while the stored row stays untouched.
  Row copia = producto;
  copia.set(campo, nuevo);
  return price(c, copia);
}

}  // namespace

double AumentoParams::aplicarCambio(double v) const {
  // With Valor 10 a value of 200 becomes 210 by monto and 220 by pct; with -10 it becomes 190 and
  // 180.
  return Modo == "monto" ? v + Valor : v * (1 + Valor / 100);
}

std::string AumentoParams::descripcion(bool pasado) const {
  const bool baja = Valor < 0;
  const char* verbo = baja ? (pasado ? "Bajaste" : "Bajás") : (pasado ? "Subiste" : "Subís");
  // The verb already tells the direction, so the amount is shown without its sign.
  const double abs = std::fabs(Valor);
  const std::string cuanto = Modo == "monto" ? money(abs) : qty(abs) + "%";
  const char* campo = Afecta == "precio" ? "el precio de venta" : "el costo";
  const std::string cuales = Cat.empty() ? "todos los productos" : "los productos de " + Cat;
  return fmt::format("{} {} {} de {}.", verbo, cuanto, campo, cuales);
}

AumentoLeido aumentoParams(const Campos& f) {
  AumentoLeido out;
  AumentoParams& p = out.p;
  p.Cat = std::string(recorta(f.get("cat")));
  // Any other text, or none, falls back to costo, and Modo likewise to pct, so later code meets
  // only the two known words of each.
  p.Afecta = f.get("afecta") == "precio" ? "precio" : "costo";
  p.Modo = f.get("modo") == "monto" ? "monto" : "pct";
  const std::string valor(recorta(f.get("valor")));
  if (valor.empty()) {
    out.st = Status::Invalid("Escribí cuánto aumentás.");
    return out;
  }
  const NumLeido n = leerNum(valor);
  // NaN has to stop here, since it would pass each of the range comparisons below.
  if (!n || !std::isfinite(n.valor)) {
    out.st = Status::Invalid(
        "Escribí un número válido en cuánto aumentás (por ejemplo 8, 12,5 o 1.500).");
    return out;
  }
  p.Valor = n.valor;
  // At -100% the factor 1 + Valor/100 reaches zero. A negative monto cannot be judged here, as its
  // result depends on each product; itemAumento leaves out those that would end at zero or less.
  if (p.Valor == 0)
    out.st = Status::Invalid("El aumento no puede ser cero.");
  else if (p.Modo == "pct" && p.Valor <= -100)
    out.st = Status::Invalid("No se puede bajar 100% o más.");
  else if (std::fabs(p.Valor) > 1e12)
    out.st = Status::Invalid("El valor es demasiado grande.");
  return out;
}

// Starts with equal before and after figures, then either leaves through queda or records one
// field through cambia. The early returns run before cambia, so a product left out still shows its
// present cost and price.
AumentoItem itemAumento(const Config& c, const AumentoParams& p, const Row& producto) {
  AumentoItem it;
  it.ID = producto.get("id");
  it.Rev = producto.get("_rev");
  it.Nombre = producto.get("nombre");
  it.Cat = producto.get("categoria");
  it.CostoAntes = it.CostoDesp = num(producto.get("costo"));
  it.PrecioAntes = it.PrecioDesp = price(c, producto);
  const double manual = num(producto.get("precio_manual"));
  auto queda = [&it](const char* nota) {
    it.Fuera = true;
    it.Nota = nota;
    return it;
  };
  auto cambia = [&](const char* campo, std::string nuevo) {
    it.Campo = campo;
    it.Antes = producto.get(campo);
    it.Nuevo = std::move(nuevo);
    // The new price is worked out by price() from the text to be stored, so the preview includes
    // its rounding.
    it.PrecioDesp = precioCon(c, producto, campo, it.Nuevo);
  };

  if (p.Afecta != "precio") {
    if (it.CostoAntes <= 0) return queda("No tiene costo cargado: no cambia.");
    // Rounding comes before the test, so a cost that rounds away to zero is left out too.
    const double nuevo = centavos(p.aplicarCambio(it.CostoAntes));
    if (nuevo <= 0) return queda("El costo quedaría en cero o menos: no cambia.");
    cambia("costo", fstr(nuevo));
    it.CostoDesp = nuevo;
    // A manual price takes precedence over cost plus margin, so the sale price does not follow the
    // new cost.
    if (manual > 0) {
      it.Nota = "Tiene precio manual: cambia el costo, pero el precio de venta queda igual.";
      if (nuevo >= manual) it.Nota += " Ojo: queda vendiéndose a pérdida.";
    }
    return it;
  }

  if (it.PrecioAntes <= 0) return queda("No tiene precio de venta: no cambia.");
  const double paso = c.redondeo < 1 ? 1 : c.redondeo;
  // Rounds the target up to the price step: 1,430 plus 10% is 1,573, which with a step of 50
  // becomes 1,600. Taking kCasiCero off the quotient keeps floating-point noise just above 32
  // steps from becoming 33.
  const double meta = std::ceil(p.aplicarCambio(it.PrecioAntes) / paso - kCasiCero) * paso;
  if (!(meta > 0)) return queda("El precio quedaría en cero o menos: no cambia.");
  // A manual price hides the margin, and without a cost no margin can produce a price, so in both
  // cases the price itself is written.
  if (manual > 0 || it.CostoAntes <= 0) {
    cambia("precio_manual", fstr(meta));
    if (manual <= 0) it.Nota = "No tiene costo: el precio nuevo queda como precio manual.";
  } else {
    // The margin that takes the cost to the target: cost 1,000 and target 1,600 need 60%.
    const double necesario = (meta / it.CostoAntes - 1) * 100;
    if (necesario < 0)
      return queda(
          "Ese precio queda por debajo del costo: no cambia. Si querés venderlo así, cargale un "
          "precio manual.");
    // The margin is stored with two decimals, so the needed one lies between two candidates: cost
    // 900 and target 1,600 need 77.777...%, giving 77.77 and 77.78. The 1e-6 keeps an exact value
    // that came out a hair low from dropping a hundredth.
    const double t = std::floor(necesario * 100 + 1e-6);
    const double candidatos[2] = {t / 100, t / 100 + 0.01};
    double elegido = candidatos[0];
    const double d0 = std::fabs(precioCon(c, producto, "margen", fstr(candidatos[0])) - meta);
    const double d1 = std::fabs(precioCon(c, producto, "margen", fstr(candidatos[1])) - meta);
    // The lower candidate wins ties. In that example, with a step of 50, 77.77 gives 1,599.93 and
    // rounds up to 1,600, while 77.78 gives 1,600.02 and jumps to 1,650.
    if (d1 < d0 - kCasiCero) elegido = candidatos[1];
    const std::string margen(recorta(producto.get("margen")));
    const std::string viejo = margen.empty() ? fstr(c.margen) + "% (el general)" : margen + "%";
    cambia("margen", fstr(elegido));
    it.Nota = "Margen: " + conComa(viejo) + " → " + conComa(it.Nuevo) + "%.";
  }
  if (it.CostoAntes > 0 && it.CostoAntes >= it.PrecioDesp) {
    it.Nota += " Ojo: queda vendiéndose a pérdida.";
    // Nota may have been empty, which would leave the warning with a leading space.
    it.Nota = std::string(recorta(it.Nota));
  }
  return it;
}

std::vector<AumentoItem> planAumento(const Store& s, const AumentoParams& p) {
  s.mu.AssertReadHeld();
  std::vector<AumentoItem> plan;
  const auto orden = ordenVigente(s, *findTable(tabla::productos));
  for (const Row* r : *orden) {
    // Both sides compare folded, and an empty Cat lets every product through.
    if (!p.Cat.empty() && !igualPlegado(recorta(r->get("categoria")), p.Cat)) continue;
    plan.push_back(itemAumento(s.D.Config, p, *r));
  }
  return plan;
}

Result<int> aplicarAumento(Store& s, const AumentoParams& p,
                           const std::map<std::string, std::string>& revs, const User& u,
                           const std::set<std::string>& marcados, Deshacer& undo) {
  s.mu.AssertWriteHeld();
  const std::vector<AumentoItem> plan = planAumento(s, p);
  std::vector<const AumentoItem*> aplicar;
  for (const AumentoItem& it : plan) {
    if (!marcados.count(it.ID)) continue;
    auto r = revs.find(it.ID);
    // A ticked id posted without a revision compares as empty text. The whole check runs before
    // the first write, so a conflict leaves nothing to put back.
    if ((r == revs.end() ? std::string() : r->second) != it.Rev)
      return Status::Conflict("Mientras mirabas la vista previa, alguien cambió \"" + it.Nombre +
                              "\". Volvé a ver la vista previa antes de confirmar.");
    if (!it.Fuera) aplicar.push_back(&it);
  }
  if (aplicar.empty())
    return Status::Invalid(
        "No hay ningún producto para cambiar: elegí al menos uno en la vista previa.");
  Data& d = s.D;
  // The plan holds copies of the texts, so it stays valid while these rows change.
  std::vector<Row>& rows = d.rowsMut(tabla::productos);
  for (const AumentoItem* it : aplicar) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].get("id") != it->ID) continue;
      // The row must be recorded before it changes, and the log entry below must read the old text
      // before set replaces it.
      undo.fila(d, std::string(tabla::productos), i);
      Row& row = rows[i];
      logCambio(d, u, "Productos", row.get("nombre"),
                etiquetaCampo(it->Campo) + " (aumento de precios)", row.get(it->Campo), it->Nuevo);
      row.set(it->Campo, it->Nuevo);
      row.set("_rev", nextRev(row.get("_rev")));
    }
  }
  return static_cast<int>(aplicar.size());
}

std::string aumentoQS(const AumentoParams& p, bool conVista) {
  // The amount travels with a decimal comma, 12.5 as 12,5, the notation the form asks for.
  std::string q = "afecta=" + escaparQuery(p.Afecta) + "&cat=" + escaparQuery(p.Cat) +
                  "&modo=" + escaparQuery(p.Modo) +
                  "&valor=" + escaparQuery(conComa(fstr(p.Valor)));
  if (conVista) q += "&ver=1";
  return q;
}

}  // namespace tarvelo
