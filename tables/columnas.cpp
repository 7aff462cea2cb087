/*
 * Turns stored rows into the heads and cells of a list. columnasDe picks the stored columns for a
 * role, then cabezas and celdasFila each walk that same list and append the table's computed
 * columns. Heads and cells are matched by position alone, so both must be given the same cols and
 * add their computed columns in the same order. ocultarVacias then drops blank columns from both
 * sides together, and marcarTarjeta marks the heads used on cards.
 */
#include "tables/columnas.h"

#include <cmath>
#include <map>

#include "store/bolsas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/whatsapp.h"

namespace tarvelo {

namespace {

using Tabla = std::map<std::string, std::string, std::less<>>;

// A miss returns a reference to a static empty string, so the callers can pass the reference on
// without it dangling.
const std::string& buscar(const Tabla& t, std::string_view k) {
  static const std::string vacio;
  auto it = t.find(k);
  return it == t.end() ? vacio : it->second;
}

bool esNombre(std::string_view k) { return k == "nombre" || k == "producto" || k == "descripcion"; }

struct Computada {
  const char* key;
  const char* label;
  const char* tip;
  const char* cls;
};

// The order here must match the cells celdasFila pushes last for the same table; swapping two
// entries would put values under the wrong heads.
std::vector<Computada> computadas(std::string_view tabla) {
  if (tabla == tabla::productos)
    return {{"_precio", "Precio venta",
             "Costo más el margen, redondeado. Si cargaste un precio manual, se usa ese.", "r"},
            {"_stock", "Stock", "Stock inicial más compras, menos ventas, más o menos los ajustes.",
             "r"},
            {"_estado", "Estado",
             "SIN STOCK si llegó a cero o menos. REPONER si está en el mínimo o por debajo.", ""}};
  if (tabla == tabla::variantes)
    return {{"_stock", "Stock",
             "Stock inicial de la variante más sus compras, menos sus ventas, más o menos sus "
             "ajustes y devoluciones.",
             "r"}};
  if (tabla == tabla::clientes)
    return {{"_saldo", "Saldo de cuenta corriente",
             "Lo que te debe por ventas en cuenta corriente, menos lo que ya te pagó.", "r"},
            {"_estado", "Estado", "DEBE si te debe plata. A FAVOR si pagó de más.", ""}};
  if (tabla == tabla::proveedores)
    return {{"_saldo", "Saldo de cuenta corriente",
             "Lo que le debés por compras en cuenta corriente, menos lo que ya le pagaste.", "r"},
            {"_estado", "Estado", "DEBO si le debés plata. A FAVOR si pagaste de más.", ""}};
  return {};
}

// A state as a tag class: lower case without spaces ("SIN STOCK" -> "sinstock").
std::string tagDe(std::string_view estado) {
  std::string t = minusculas(estado);
  std::erase(t, ' ');
  return t;
}

}  // namespace

const std::string& etiquetaColumna(std::string_view key) {
  static const Tabla t = {{"precio_unit", "Precio unit."},
                          {"total", "Total"},
                          {"costo_unit", "Costo unit."},
                          {"nro", "Nro. compra"},
                          {"usuario", "Usuario"},
                          {"cargado_en", "Cargado"},
                          {"suelto", "Suelto"},
                          {"kg", "Kilos que entraron"},
                          {"costo_kg", "Costo del kg"}};
  return buscar(t, key);
}

const std::string& tipColumna(std::string_view key) {
  static const Tabla t = {
      {"total", "Cantidad por precio unitario, menos el descuento."},
      {"ganancia", "Total de la venta menos el costo que tenía el producto ese día."},
      {"precio_unit",
       "Precio que tenía el producto en el momento de la venta. No cambia si después actualizás "
       "precios."},
      {"nro", "Número que agrupa los renglones de una misma compra."},
      {"usuario", "Quién lo cargó."},
      {"cargado_en",
       "Fecha y hora en que se cargó en el sistema (puede ser distinta de la fecha del "
       "movimiento)."}};
  return buscar(t, key);
}

std::vector<std::string> columnasDe(const Data& d, const Table& t, std::string_view rol) {
  std::vector<std::string> cols = t.Cols;
  // A purchase's total goes along with its unit cost, because total and quantity together would
  // reveal that cost.
  if (rolSinCostos(rol)) {
    if (t.Key == tabla::productos) cols = dropCols(cols, {"costo"});
    if (t.Key == tabla::compras) cols = dropCols(cols, {"costo_unit", "total"});
  }
  static const std::vector<std::string> conUsuario = {"ventas", "compras", "cobros",   "pagos",
                                                      "gastos", "ajustes", "aperturas"};
  for (const auto& k : conUsuario)
    if (t.Key == k) {
      cols.push_back("usuario");
      cols.push_back("cargado_en");
    }
  if (t.Key == tabla::productos) {
    // One product with a non-blank date is enough to show the column for all; the break keeps it
    // from being added once per product.
    for (const Row& p : d.rows("productos"))
      if (!recorta(p.get("vence")).empty()) {
        cols.push_back("vence");
        break;
      }
  }
  return cols;
}

std::vector<Head> cabezas(const Table& t, const std::vector<std::string>& cols,
                          std::string_view ord, std::string_view dir) {
  std::vector<Head> hs;
  // Three is the largest number of computed columns, reached by products.
  hs.reserve(cols.size() + 3);
  for (const auto& k : cols) {
    Head h;
    h.Key = k;
    // A registry field brings its own label, help and alignment. Other keys, such as usuario, use
    // the fixed tables above, and a key missing there gets an empty label.
    if (const Field* f = t.field(k)) {
      h.Label = f->Label;
      h.Tip = f->Help;
      h.Cls = kindNumerico(f->Kind) ? "r" : esNombre(k) ? "nom" : "";
    } else {
      h.Label = etiquetaColumna(k);
      h.Tip = tipColumna(k);
      h.Cls = esNombre(k) ? "nom" : "";
    }
    if (k == ord) h.Dir = std::string(dir);
    hs.push_back(std::move(h));
  }
  for (const Computada& c : computadas(t.Key)) {
    // Positional initialisation in the order Label, Key, Tip, Dir, Cls, Card; note that the label
    // comes before the key, unlike in Computada.
    Head h{c.label, c.key, c.tip, "", c.cls, ""};
    if (h.Key == ord) h.Dir = std::string(dir);
    hs.push_back(std::move(h));
  }
  return hs;
}

Cell cellFor(const Table& t, std::string_view key, const Row& r) {
  Cell c;
  const std::string& v = r.get(key);
  // Computed columns that are not fields show as the field kind they resemble;
  // cargado_en is a date with its time.
  const Field* f = t.field(key);
  // The special date-time drawing applies only while cargado_en is not a registry field; as a
  // field it would follow its own kind.
  const bool fechaHora = !f && key == "cargado_en";
  Kind kind = Kind::text;
  if (f)
    kind = f->Kind;
  else if (key == "precio_unit" || key == "total" || key == "costo_kg")
    kind = Kind::money;
  else if (key == "kg")
    kind = Kind::num;
  // The raw value is the starting text. The numeric kinds replace it only when it is not empty, so
  // a missing number stays blank rather than looking like a zero, and ocultarVacias can still hide
  // the column.
  c.T = v;
  if (fechaHora) {
    c.T = fhora(v);
  } else if (kind == Kind::num) {
    if (!v.empty()) c.T = qty(num(v));
    c.C = "r";
  } else if (kind == Kind::pct) {
    if (!v.empty()) c.T = qty(num(v)) + "%";
    c.C = "r";
  } else if (kind == Kind::money) {
    if (!v.empty()) c.T = money(num(v));
    c.C = "r";
  } else if (kind == Kind::date || kind == Kind::dateopt) {
    c.T = dmy(v);
  }
  if (key == "whatsapp") {
    // The link needs bare digits, while the cell keeps the number as typed; a value without digits
    // gets no link.
    std::string dig = digits(v);
    if (!dig.empty()) c.Link = std::string(waBase()) + dig;
  }
  if (key == "fecha") c.OtraFecha = r.get("motivo_fecha");
  if (key == "medio" && v == "Dividido") c.Tag = "dividido";
  return c;
}

void indexarProductos(ContextoCeldas& cx, const Data& d) {
  // try_emplace keeps the first product of a repeated name. The map stores pointers into the rows
  // of d, so d must outlive cx and its products must not change meanwhile.
  for (const Row& p : d.rows("productos")) cx.productos.try_emplace(aggKey(p.get("nombre")), &p);
}

// Any table other than clientes is read as suppliers. Debts of 1500 against collections of 2000
// give -500, which estadoSaldo calls "A FAVOR".
double saldoDe(const Agg& a, std::string_view tabla, std::string_view nombre) {
  std::string k = aggKey(nombre);
  if (tabla == tabla::clientes) return a.CliDeuda[k] - a.CliCob[k];
  return a.ProvDeuda[k] - a.ProvPag[k];
}

// Both comparisons are strict, so a balance of exactly kTolPlata either way still counts as
// settled; this absorbs the remainders of floating-point sums.
std::string estadoSaldo(std::string_view tabla, double s) {
  if (s > kTolPlata) return tabla == tabla::clientes ? "DEBE" : "DEBO";
  if (s < -kTolPlata) return "A FAVOR";
  return "Al día";
}

std::vector<Cell> celdasFila(const ContextoCeldas& cx, const Table& t,
                             const std::vector<std::string>& cols, const Row& r, bool kg,
                             double* saldo) {
  std::vector<Cell> cs;
  cs.reserve(cols.size() + 3);
  for (const auto& k : cols) {
    Cell c = cellFor(t, k, r);
    // The name class is added to the one cellFor chose, so a right-aligned cell becomes "r nom"
    // instead of losing its alignment.
    if (esNombre(k)) c.C = c.C.empty() ? "nom" : c.C + " nom";
    // A bag opening's cantidad counts bags, whatever its loose product is sold by.
    const bool kilos = k == "kg" || (k == "cantidad" && kg && t.Key != tabla::aperturas);
    if (kilos && !c.T.empty()) c.T += " kg";
    // Puts the product's attribute name before the variant's value: atr1 "Talle" with valor1 "M"
    // shows "Talle: M". If the product is not in cx.productos or its attribute is blank, the value
    // stands alone, so indexarProductos has to run first.
    if (t.Key == tabla::variantes && (k == "valor1" || k == "valor2") && !c.T.empty()) {
      auto it = cx.productos.find(aggKey(r.get("producto")));
      if (it != cx.productos.end()) {
        std::string_view atr = recorta(it->second->get(k == "valor1" ? "atr1" : "atr2"));
        if (!atr.empty()) c.T = std::string(atr) + ": " + c.T;
      }
    }
    cs.push_back(std::move(c));
  }
  if (t.Key == tabla::productos) {
    bool enKg = esKg(r);
    Cell p;
    p.T = money(price(cx.cfg, r)) + (enKg ? " /kg" : "");
    p.C = "r";
    cs.push_back(std::move(p));
    // A service has no stock, yet still gets a dash and a tag, because a row short of cells would
    // no longer line up with the heads.
    if (esServicio(r)) {
      cs.push_back(Cell{"—", "r", "", "", ""});
      cs.push_back(Cell{"Servicio", "", "", "servicio", ""});
    } else {
      cs.push_back(Cell{qtyU(stock(cx.agg, r), enKg), "r", "", "", ""});
      std::string e = estado(cx.cfg, cx.agg, r);
      std::string tag = tagDe(e);
      cs.push_back(Cell{std::move(e), "", "", std::move(tag), ""});
    }
  } else if (t.Key == tabla::variantes) {
    cs.push_back(Cell{qty(stockVar(cx.agg, r)), "r", "", "", ""});
  } else if (t.Key == tabla::clientes || t.Key == tabla::proveedores) {
    double s = saldoDe(cx.agg, t.Key, r.get("nombre"));
    // saldo may be null. Only the value handed back is rounded; the cell and the state are worked
    // out from the unrounded balance.
    if (saldo) *saldo = centavos(s);
    cs.push_back(Cell{money(s), "r", "", "", ""});
    std::string e = estadoSaldo(t.Key, s);
    std::string tag = tagDe(e);
    cs.push_back(Cell{std::move(e), "", "", std::move(tag), ""});
  }
  return cs;
}

void ocultarVacias(std::vector<Head>& heads, std::vector<std::vector<Cell>*>& filas) {
  // Without this return no column would count as used and every head would be removed from an
  // empty list.
  if (filas.empty()) return;
  std::vector<bool> usada(heads.size(), false);
  for (const auto* f : filas)
    for (size_t i = 0; i < heads.size() && i < f->size(); ++i) {
      if (usada[i]) continue;
      const Cell& c = (*f)[i];
      // One row with something to draw keeps the column for all rows. Text of white space alone
      // does not count, but a tag or link does.
      if (!recorta(c.T).empty() || !c.Tag.empty() || !c.Link.empty()) usada[i] = true;
    }
  std::vector<Head> hs;
  for (size_t i = 0; i < heads.size(); ++i)
    if (usada[i]) hs.push_back(std::move(heads[i]));
  for (auto* f : filas) {
    std::vector<Cell> cs;
    cs.reserve(f->size());
    // Cells beyond the last head have no entry in usada and are kept. The cells are moved out,
    // then the new vector replaces the row the caller owns.
    for (size_t i = 0; i < f->size(); ++i)
      if (i >= usada.size() || usada[i]) cs.push_back(std::move((*f)[i]));
    *f = std::move(cs);
  }
  heads = std::move(hs);
}

void marcarTarjeta(const Table& t, std::vector<Head>& heads) {
  // The fallback takes the first three heads as they stand now, so calling this before
  // ocultarVacias could spend a card place on a column that is then hidden.
  std::vector<std::string> card = t.Tarjeta;
  if (card.empty())
    for (size_t i = 0; i < heads.size() && i < 3; ++i) card.push_back(heads[i].Key);
  if (card.empty()) return;
  for (Head& h : heads) {
    // The first key of the list gets "k1" and the others "k"; a key with no matching head is
    // simply passed over.
    if (h.Key == card[0])
      h.Card = "k1";
    else
      for (size_t i = 1; i < card.size(); ++i)
        if (h.Key == card[i]) h.Card = "k";
  }
}

}  // namespace tarvelo
