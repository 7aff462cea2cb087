// The variant page's model and its three changes: generation, the transfer
// of stock without variant, a photo set or removed.
#include "catalogue/variantes.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "store/cambios.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/fotos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar.h"
#include "store/validar_util.h"
#include "store/variantes.h"
#include "web/http.h"

namespace tarvelo {
namespace {

constexpr const char* kProductos = "/t/productos";
constexpr const char* kProductoNoEsta = "Ese producto ya no existe.";

// Distinct values in order, the first spelling of each kept.
std::string unicos(const std::vector<std::string>& vals) {
  std::set<std::string> vistos;
  std::string out;
  for (const auto& v : vals) {
    // The set holds the lower-case form, so "Rojo", "rojo", "Azul" come out as "Rojo, Azul"; empty
    // values add no separator.
    if (v.empty() || !vistos.insert(minusculas(v)).second) continue;
    if (!out.empty()) out += ", ";
    out += v;
  }
  return out;
}

// The index is the distance from the table's first row, so r must point into that table's own
// rows. Callers keep the index, not the pointer, across the mutable access that follows.
size_t posicion(const Data& d, std::string_view tabla, const Row* r) {
  return static_cast<size_t>(r - d.rows(tabla).data());
}

// An existing variant whose place in the order changes: its index in the variants table and the
// new 1-based positions of its two values, as text.
struct OrdenNuevo {
  size_t fila;
  std::string o1, o2;
};

// Everything a generation will do, worked out and validated before anything
// changes.
struct PlanGenerar {
  std::vector<OrdenNuevo> ordenes;
  std::vector<Row> nuevas;
  std::string err;
};

// Crosses the lists with v1 outermost: S, M with Rojo, Azul gives S/Rojo (1,1), S/Azul (1,2),
// M/Rojo (2,1), M/Azul (2,2). The first row that fails validation ends the walk with its message
// in err, and the caller must then apply nothing of the plan.
PlanGenerar planGenerar(Data& d, const User& u, const std::string& nombre,
                        const std::vector<std::string>& v1, const std::vector<std::string>& v2,
                        const std::string& stockTxt) {
  PlanGenerar plan;
  const Table* tv = findTable(tabla::variantes);
  // An empty second list still takes one pass with valor2 empty, so three sizes alone give three
  // rows rather than none.
  const size_t n2 = v2.empty() ? 1 : v2.size();
  for (size_t i = 0; i < v1.size(); ++i) {
    for (size_t k = 0; k < n2; ++k) {
      const std::string valor2 = v2.empty() ? std::string() : v2[k];
      const std::string o1 = std::to_string(i + 1), o2 = std::to_string(k + 1);
      Row row{{"codigo", ""},
              {"producto", nombre},
              {"valor1", v1[i]},
              {"valor2", valor2},
              {"stock_inicial", stockTxt}};
      // A combination that exists is not created again and keeps its stock; at most its order is
      // renumbered. The look-up covers the rows in d, not those planned in this walk, so the lists
      // must come without repeats, as valoresDe gives them.
      if (const Row* ya = findVar(d, nombre, varLabel(row))) {
        if (ya->get("_orden1") != o1 || ya->get("_orden2") != o2)
          plan.ordenes.push_back({posicion(d, tabla::variantes, ya), o1, o2});
        continue;
      }
      Validacion val = validarFila(d, *tv, row, {.rol = u.Rol});
      if (!val.ok()) {
        plan.err = val.estado.message();
        return plan;
      }
      // The order keys are added after validation, so validarFila is handed just the five fields
      // above.
      row.set("_orden1", o1);
      row.set("_orden2", o2);
      plan.nuevas.push_back(std::move(row));
    }
  }
  return plan;
}

}  // namespace

std::vector<std::string> valoresDe(std::string_view escrito) {
  std::vector<std::string> out;
  std::set<std::string> vistos;
  size_t i = 0;
  // With <= an empty text or one ending in a separator gives a last empty piece, which is dropped.
  // "S, m; M" gives S and m: the later M repeats m in another case.
  while (i <= escrito.size()) {
    size_t j = escrito.find_first_of(",;\n\r", i);
    // The last piece runs to the end of the text; i then becomes size + 1 and the loop stops.
    if (j == std::string_view::npos) j = escrito.size();
    std::string v = palabras(escrito.substr(i, j - i));
    if (!v.empty() && vistos.insert(minusculas(v)).second) out.push_back(std::move(v));
    i = j + 1;
  }
  return out;
}

std::string direccionVariantes(std::string_view productoId) {
  return "/variantes/producto?id=" + escaparQuery(productoId);
}

VarData varData(const Store& s, const Agg& a, const Row& producto, std::string_view rol) {
  s.mu.AssertReadHeld();
  VarData v;
  v.ID = producto.get("id");
  v.Rev = producto.get("_rev");
  v.Nombre = producto.get("nombre");
  v.Atr1 = producto.get("atr1");
  v.Atr2 = producto.get("atr2");
  v.Foto = producto.get("_foto");
  v.Precio = price(s.D.Config, producto);
  v.Stock = stock(a, producto);
  v.SinVar = sinVariante(s.D, a, producto);
  // The service test comes first, so a service that is also sold by kilo gets the service text.
  // NoVar stays empty for products that can have variants.
  if (esServicio(producto))
    v.NoVar = kNoVarServicio;
  else if (esKg(producto))
    v.NoVar = kNoVarKilo;
  std::vector<std::string> vals1, vals2;
  for (const Row* r : variantesDe(s.D, v.Nombre)) {
    VarFila f;
    f.ID = r->get("id");
    f.Rev = r->get("_rev");
    f.Label = varLabel(*r);
    f.V1 = r->get("valor1");
    f.V2 = r->get("valor2");
    f.Cod = r->get("codigo");
    f.Ini = num(r->get("stock_inicial"));
    f.Stock = stockVar(a, *r);
    f.Foto = fotoDeVariante(*r, &producto);
    // Foto may hold the product's photo as a fallback, so Propia looks at the variant's own _foto
    // alone; the page needs it to tell a borrowed photo from an own one.
    f.Propia = fotoIdValido(r->get("_foto"));
    f.Usos = usosVarianteVigentes(s, v.Nombre, f.Label);
    vals1.push_back(f.V1);
    vals2.push_back(f.V2);
    v.Vars.push_back(std::move(f));
  }
  // The comma-joined text goes into the generation form, and valoresDe splits it again when the
  // form comes back.
  v.Vals1 = unicos(vals1);
  v.Vals2 = unicos(vals2);
  v.CanAdd = can(rol, tabla::variantes, accion::add);
  v.CanEdit = can(rol, tabla::variantes, accion::edit);
  v.CanDel = can(rol, tabla::variantes, accion::del);
  // The general photo and the attribute names are both fields of the product's row, so both flags
  // follow the edit right on products, not on variants.
  v.CanFotoProd = v.CanAtr = can(rol, tabla::productos, accion::edit);
  v.Volver = "/variantes/producto?id=" + v.ID;
  return v;
}

// Rights and typed text are checked before the lock; the product, its revision and its stock are
// checked under it. The plan is then built and applied within the same lock, so the row indexes it
// holds stay right.
SalidaVariantes generarVariantes(Store& s, const User& u, const PedidoGenerar& p) {
  SalidaVariantes out{direccionVariantes(p.id), "", ""};
  // Fills in err and returns a copy of out, so a refusal carries the address known by then: first
  // the one built from the sent id, later the one from the product found.
  auto refusar = [&out](std::string m) {
    out.err = std::move(m);
    return out;
  };
  if (!can(u.Rol, tabla::variantes, accion::add))
    return refusar("No tenés permiso para cargar variantes.");
  const std::string atr1 = palabras(p.atr1), atr2 = palabras(p.atr2);
  const std::vector<std::string> v1 = valoresDe(p.valores1), v2 = valoresDe(p.valores2);
  if (v1.empty())
    return refusar(
        "Escribí al menos un valor del primer atributo (por ejemplo, los talles: S, M, L).");
  if (!v2.empty() && atr2.empty())
    return refusar(
        "Escribiste valores del segundo atributo: poné también su nombre (por ejemplo, Color).");
  const std::string stockTxt(recorta(p.stock));
  double stockN = 0;
  // A blank stock is valid: stockN stays 0 and the new rows get an empty stock_inicial.
  if (!stockTxt.empty()) {
    NumLeido n = leerNum(stockTxt);
    if (!n || n.valor < 0)
      return refusar(
          "Stock inicial de cada variante nueva: escribí un número (0 o más), o dejalo vacío.");
    stockN = n.valor;
  }
  // Counted before the lock and before any row is built: 25 by 20 values is 500 and passes, 25 by
  // 21 is 525 and is refused.
  const int64_t combinaciones =
      static_cast<int64_t>(v1.size()) * static_cast<int64_t>(v2.empty() ? 1 : v2.size());
  if (combinaciones > kMaxCombinaciones)
    return refusar("Son demasiadas combinaciones de una vez (más de 500). Cargalas en partes.");

  EscrituraGuard g(s.mu);
  Data& d = s.D;
  const Row* prod = val::porId(d, tabla::productos, p.id);
  if (!prod) return {kProductos, "", kProductoNoEsta};
  out.url = direccionVariantes(prod->get("id"));
  const std::string nombre = prod->get("nombre");
  const size_t fila = posicion(d, tabla::productos, prod);

  // Without the edit right on products, or with a blank first name, the attribute names stay as
  // they are and the variants are still generated.
  const bool nombresNuevos = can(u.Rol, tabla::productos, accion::edit) && !atr1.empty() &&
                             (atr1 != prod->get("atr1") || atr2 != prod->get("atr2"));
  // The revision matters only when the names would be overwritten. Adding variants alone goes
  // ahead even if the page was opened on an older revision.
  if (nombresNuevos && p.rev != prod->get("_rev"))
    return refusar(
        "Otra persona cambió este producto mientras lo tenías abierto. Recargá para ver lo "
        "último.");

  const auto ag = aggVigente(s);
  // Both values are taken before anything changes, because the closing message compares the stock
  // before and after.
  const bool sinVariantesAntes = variantesDe(d, nombre).empty();
  const double stockAntes = stock(*ag, *prod);
  // Asked only for a product's first variants, when they bring stock and the product already holds
  // some: the two amounts might be the same goods counted twice. A non-empty previo means the user
  // has answered, and the generation goes on.
  if (sinVariantesAntes && stockN > 0 && p.previo.empty()) {
    const double sin = sinVariante(d, *ag, *prod);
    if (sin > kCasiCero)
      return refusar(fmt::format(
          "Este producto ya tiene {} en stock, cargado antes de las variantes. Si esas ya son "
          "estas variantes, creálas con el stock vacío y repartilas con Pasar; si son otras, "
          "volvé a intentar y elegí sumarlas.",
          qty(sin)));
  }

  PlanGenerar plan = planGenerar(d, u, nombre, v1, v2, stockTxt);
  if (!plan.err.empty()) return refusar(plan.err);

  // Nothing is refused from here on: the plan is applied whole.
  Deshacer undo(d, d.Config);
  if (nombresNuevos) {
    // The row is handed to undo before its first change; recorded later, a failed save would bring
    // back the new values.
    undo.fila(d, std::string(tabla::productos), fila);
    Row& pr = d.rowsMut(tabla::productos)[fila];
    const std::string antes1 = pr.get("atr1"), antes2 = pr.get("atr2");
    if (atr1 != antes1)
      logCambio(d, u, "Productos", nombre, "Variantes: 1er atributo", antes1, atr1);
    if (atr2 != antes2)
      logCambio(d, u, "Productos", nombre, "Variantes: 2do atributo", antes2, atr2);
    pr.set("atr1", atr1);
    pr.set("atr2", atr2);
    // The new revision makes a page opened before this change fail the _rev test above if it tries
    // to rename the attributes.
    pr.set("_rev", nextRev(pr.get("_rev")));
  }
  // Renumbering leaves the variant's _rev alone and writes no change-log entry.
  for (const OrdenNuevo& o : plan.ordenes) {
    undo.fila(d, std::string(tabla::variantes), o.fila);
    Row& v = d.rowsMut(tabla::variantes)[o.fila];
    v.set("_orden1", o.o1);
    v.set("_orden2", o.o2);
  }
  double stockNuevo = 0;
  if (!plan.nuevas.empty()) undo.largo(d, std::string(tabla::variantes));
  for (Row& r : plan.nuevas) {
    // The stock is read first because the next line moves the row away.
    stockNuevo += num(r.get("stock_inicial"));
    addRow(d, tabla::variantes, std::move(r));
  }
  // Moving the rows out does not shrink the vector, so its size is still the number created.
  const size_t creadas = plan.nuevas.size();
  // When every combination existed in the same order and no name changed, nothing is written.
  if (nombresNuevos || !plan.ordenes.empty() || creadas > 0) {
    if (Status e = escribirCambio(s, undo); !e.ok()) return refusar(e.message());
  }

  out.ok = creadas == 0 ? "No había combinaciones nuevas para crear: ya estaban todas."
                        : fmt::format("Listo: se crearon {} variantes nuevas.", creadas);
  // Worked out by hand, since ag dates from before the change. With 10 units from before and 3
  // variants of 2, the total is 16 against the 6 just entered, so the notice appears; with none
  // before, 6 equals 6 and it does not. A total of about zero also gives no notice.
  const double stockDespues = stockAntes + stockNuevo;
  if (sinVariantesAntes && creadas > 0 &&
      std::fabs(stockDespues - stockN * static_cast<double>(creadas)) > kCasiCero &&
      std::fabs(stockDespues) > kCasiCero)
    out.ok +=
        " Ojo: el producto ya tenía stock de antes, que quedó \"sin variante\". Repartilo entre "
        "las variantes con el botón Pasar, abajo.";
  return out;
}

// Moves q from the product's initial stock to the variant's, so the sum of the two stays the same.
// Both rows and both log entries go into one save.
SalidaVariantes asignarStock(Store& s, const User& u, std::string_view productoId,
                             std::string_view cantidad, std::string_view varianteId) {
  SalidaVariantes out{direccionVariantes(productoId), "", ""};
  auto refusar = [&out](std::string m) {
    out.err = std::move(m);
    return out;
  };
  if (!can(u.Rol, tabla::productos, accion::edit) || !can(u.Rol, tabla::variantes, accion::edit))
    return refusar("No tenés permiso para repartir el stock.");
  const NumLeido n = leerNum(recorta(cantidad));
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // along with zero and negatives.
  if (!n || !(n.valor > 0))
    return refusar("Escribí cuánto pasás a la variante (un número mayor a 0).");
  const double q = n.valor;

  EscrituraGuard g(s.mu);
  Data& d = s.D;
  const Row* prod = val::porId(d, tabla::productos, productoId);
  const Row* var = val::porId(d, tabla::variantes, varianteId);
  if (prod) out.url = direccionVariantes(prod->get("id"));
  // Two valid ids are not enough: the variant must name this product, compared trimmed and folded,
  // or stock could pass to a variant of another product.
  if (!prod || !var || !igualPlegado(recorta(var->get("producto")), recorta(prod->get("nombre"))))
    return refusar("Ese producto o esa variante ya no existe.");
  if (Status no = enteroMsg(prod, "lo que pasás", q); !no.ok()) return refusar(no.message());
  const auto ag = aggVigente(s);
  const double sin = sinVariante(d, *ag, *prod);
  // The margin absorbs rounding in the computed stock: with 3 left, 3 passes and 3.5 is refused.
  if (q > sin + kCasiCero)
    return refusar(fmt::format("Sin variante quedan {}: no podés pasar más que eso.", qty(sin)));

  // Names and indexes are copied out here, while prod and var are still good; from here on the
  // rows are reached through rowsMut.
  const std::string nombre = prod->get("nombre"), label = varLabel(*var);
  const size_t fp = posicion(d, tabla::productos, prod), fv = posicion(d, tabla::variantes, var);
  Deshacer undo(d, d.Config);
  // Both rows are recorded before either changes, so a failed save cannot leave the stock taken
  // from one and not given to the other.
  undo.fila(d, std::string(tabla::productos), fp);
  undo.fila(d, std::string(tabla::variantes), fv);
  Row& pr = d.rowsMut(tabla::productos)[fp];
  Row& vr = d.rowsMut(tabla::variantes)[fv];
  const std::string antesP = pr.get("stock_inicial"), antesV = vr.get("stock_inicial");
  // With 10 on the product, 2 on the variant and q = 3, the new values are 7 and 5.
  const std::string nuevoP = fqty(num(antesP) - q), nuevoV = fqty(num(antesV) + q);
  pr.set("stock_inicial", nuevoP);
  pr.set("_rev", nextRev(pr.get("_rev")));
  vr.set("stock_inicial", nuevoV);
  vr.set("_rev", nextRev(vr.get("_rev")));
  logCambio(d, u, "Productos", nombre, "Stock inicial (pasado a la variante " + label + ")", antesP,
            nuevoP);
  logCambio(d, u, "Variantes", nombre + " · " + label,
            "Stock inicial (desde el stock sin variante)", antesV, nuevoV);
  if (Status e = escribirCambio(s, undo); !e.ok()) return refusar(e.message());
  out.ok = fmt::format("Se pasaron {} a \"{}\".", qty(q), label);
  return out;
}

// Puts an already stored photo on a row, or takes the row's photo off. It checks no rights itself:
// the caller must have done so, as variantesFoto does.
SalidaFoto ponerFotoVariante(Store& s, const User& u, const PedidoFoto& p) {
  SalidaFoto out{{p.volver, "", ""}, false};
  const std::string_view tabla = p.producto ? tabla::productos : tabla::variantes;
  EscrituraGuard g(s.mu);
  Data& d = s.D;
  const Row* row = val::porId(d, tabla, p.id);
  if (!row) {
    out.salida.err = "Eso ya no existe: puede que otra persona lo haya borrado.";
    return out;
  }
  std::string registro = row->get("producto"), titulo = "Variantes";
  if (p.producto) {
    registro = row->get("nombre");
    titulo = "Productos";
    out.salida.url = direccionVariantes(row->get("id"));
  } else {
    // The log names a variant as product name, " · " and label, or by the product name alone when
    // the label is empty.
    if (std::string l = varLabel(*row); !l.empty()) registro += " · " + l;
    // If no product matches the variant's name for it, the address stays the volver the caller
    // gave.
    if (const Row* prod = val::producto(d, row->get("producto")))
      out.salida.url = direccionVariantes(prod->get("id"));
  }
  // Both short forms are taken before the row is touched, as the old id is gone after the change.
  const std::string antes = fotoCorta(row->get("_foto")), despues = fotoCorta(p.fotoId);
  const size_t fila = posicion(d, tabla, row);
  Deshacer undo(d, d.Config);
  undo.fila(d, std::string(tabla), fila);
  Row& r = d.rowsMut(tabla)[fila];
  // Removal erases the key instead of storing an empty id.
  if (p.fotoId.empty())
    r.erase("_foto");
  else
    r.set("_foto", p.fotoId);
  r.set("_rev", nextRev(r.get("_rev")));
  // Putting the same photo again adds no log entry, yet the row still gets a new _rev and is
  // saved.
  if (antes != despues) logCambio(d, u, titulo, registro, "Foto", antes, despues);
  if (Status e = escribirCambio(s, undo); !e.ok()) {
    out.salida.err = e.message();
    return out;
  }
  // Set only after the save succeeded. The caller relies on this to decide whether the files it
  // has just stored may go.
  out.tomada = !p.fotoId.empty();
  if (!p.fotoId.empty())
    out.salida.ok = "Foto guardada.";
  else if (p.producto)
    out.salida.ok = "Foto quitada.";
  else
    out.salida.ok = "Foto quitada. Ahora esta variante muestra la foto general del producto.";
  return out;
}

}  // namespace tarvelo
