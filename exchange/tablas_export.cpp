/*
 * Turns a table of the store into an expSet of headings, column types and rows, and serves it as a
 * download. tableOut settles the table, the format and the rights first, then takes the read lock,
 * lets tableFmt pick a builder and hands the result to send. The builders share cabeza and
 * columna, and whatever they append to a row must follow the order of their columna calls. Quotes
 * can be diverted to a function installed through fijarPresuSet.
 */
#include "exchange/tablas_export.h"

#include <fmt/format.h>

#include <array>

#include "exchange/enviar.h"
#include "exchange/importar_rutas.h"
#include "platform/clock.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/rows.h"
#include "store/variantes.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

// The one slot that fijarPresuSet writes and tableFmt reads; as a function-local static it is
// built on first use, whatever the start-up order of other globals.
PresuSetFn& presuSetHook() {
  static PresuSetFn f;
  return f;
}

struct Extra {
  std::string_view tabla, clave, titulo, tipo;
};

// Entries of one table appear as columns in the order listed here. The views point at literals, so
// tableSet can keep pointers to the entries.
constexpr std::array kExtras = {
    Extra{"ventas", "precio_unit", "Precio unitario", "money"},
    Extra{"ventas", "total", "Total", "money"},
    Extra{"ventas", "ganancia", "Ganancia", "money"},
    Extra{"ventas", "unidad", "Unidad", "text"},
    Extra{"compras", "total", "Total", "money"},
    Extra{"ajustes", "stock_sistema", "Stock que decía el sistema", "num"},
    Extra{"ajustes", "costo_unit", "Costo unitario", "money"},
    Extra{"aperturas", "suelto", "Suelto", "text"},
    Extra{"aperturas", "kg", "Kilos que entraron", "num"},
    Extra{"aperturas", "costo_kg", "Costo del kg", "money"},
};

// The tables whose rows say who loaded them and when (returns do not).
bool conCargado(std::string_view t) {
  for (std::string_view m :
       {"ventas", "compras", "cobros", "pagos", "gastos", "ajustes", "aperturas"})
    if (t == m) return true;
  return false;
}

std::string exportadoEl() {
  const platform::LocalTime t = platform::toLocal(platform::now());
  return fmt::format("Exportado el {:02}/{:02}/{:04} {:02}:{:02}", t.day, t.month, t.year, t.hour,
                     t.minute);
}

// Cols, Tipos and Filas stay empty for the builder to fill.
expSet cabeza(const Table& t) {
  expSet x;
  x.Archivo = t.Key;
  x.Titulo = t.Title;
  x.Sub = exportadoEl();
  return x;
}

// Adds to both lists at once, so Cols[i] and Tipos[i] keep describing the same column.
void columna(expSet& x, std::string_view titulo, std::string_view tipo) {
  x.Cols.emplace_back(titulo);
  x.Tipos.emplace_back(tipo);
}

}  // namespace

// An empty function puts quotes back on the plain set.
void fijarPresuSet(PresuSetFn f) { presuSetHook() = std::move(f); }

expSet tableSet(const Store& s, const Table& t) {
  // The rows are read in place through pointers, so the lock has to cover the whole build.
  s.mu.AssertReadHeld();
  expSet x = cabeza(t);
  const bool ventas = t.Key == tabla::ventas;
  const bool productos = t.Key == tabla::productos;
  const bool variantes = t.Key == tabla::variantes;
  const bool mov = conCargado(t.Key);
  if (ventas) columna(x, "Nº de venta", "text");
  const std::vector<Field> campos = fieldsOf(t, s.D.Config);
  std::vector<std::string> kinds;
  for (const Field& f : campos) {
    const std::string_view k = kindName(f.Kind);
    // The field's own kind is kept for cell, while the column type falls back to "text" for kinds
    // that are not numeric.
    kinds.emplace_back(k);
    columna(x, f.Label, kindNumerico(f.Kind) ? k : "text");
  }
  std::vector<const Extra*> extras;
  for (const Extra& e : kExtras)
    if (e.tabla == t.Key) {
      extras.push_back(&e);
      columna(x, e.titulo, e.tipo);
    }
  if (mov) {
    columna(x, "Usuario", "text");
    columna(x, "Cargado", "text");
  }
  if (productos) {
    columna(x, "Precio de venta", "money");
    columna(x, "Stock actual", "num");
  }
  if (variantes) columna(x, "Stock actual", "num");

  std::shared_ptr<const Agg> a;
  // The aggregate is fetched just for the two tables with a stock column; elsewhere the pointer
  // stays null, and the dereferences below depend on the same flags.
  if (productos || variantes) a = aggVigente(s);
  const auto orden = ordenVigente(s, t);
  x.Filas.reserve(orden->size());
  for (const Row* r : *orden) {
    std::vector<Celda> fila;
    fila.reserve(x.Cols.size());
    // From here the cells repeat the order of the columna calls above: number, fields, extras,
    // user and load time, then price and stock.
    if (ventas) fila.emplace_back(r->get("nro"));
    for (size_t i = 0; i < campos.size(); ++i)
      fila.push_back(cell(kinds[i], r->get(campos[i].Key)));
    for (const Extra* e : extras) fila.push_back(cell(e->tipo, r->get(e->clave)));
    if (mov) {
      fila.emplace_back(r->get("usuario"));
      fila.emplace_back(fhora(r->get("cargado_en")));
    }
    if (productos) {
      fila.emplace_back(price(s.D.Config, *r));
      // A service has no stock: the empty cell holds the column's place instead of showing a zero.
      if (esServicio(*r))
        fila.emplace_back(std::monostate{});
      else
        fila.emplace_back(stock(*a, *r));
    }
    if (variantes) fila.emplace_back(stockVar(*a, *r));
    x.Filas.push_back(std::move(fila));
  }
  return x;
}

expSet tablePDF(const Store& s, const Table& t) {
  s.mu.AssertReadHeld();
  if (t.Key == tabla::ventas) {
    expSet x = cabeza(t);
    for (auto [c, k] : {std::pair{"Nº de venta", "text"},
                        {"Fecha", "text"},
                        {"Producto", "text"},
                        {"Cantidad", "der"},
                        {"Precio unit.", "money"},
                        {"Desc.", "der"},
                        {"Total", "money"},
                        {"Medio", "text"},
                        {"Cliente", "text"}})
      columna(x, c, k);
    const auto orden = ordenVigente(s, t);
    x.Filas.reserve(orden->size());
    for (const Row* r : *orden) {
      std::string nro = r->get("nro");
      // An annulled sale stays in the list, marked on its number: 12 becomes "12 (anulada)".
      if (!recorta(r->get("anulada")).empty()) nro += " (anulada)";
      // A discount of zero or less prints as empty text.
      const double d = num(r->get("descuento"));
      // Nine values matching the nine headings above; the "der" columns get text that is already
      // formatted, the "money" ones plain numbers.
      x.Filas.push_back({std::move(nro), dmy(r->get("fecha")), prodTxt(*r),
                         qtyU(num(r->get("cantidad")), r->get("unidad") == "kg"),
                         num(r->get("precio_unit")), d > 0 ? qty(d) + " %" : std::string(),
                         num(r->get("total")), pagoResumen(*r), r->get("cliente")});
    }
    return x;
  }
  if (t.Key == tabla::productos) {
    expSet x = cabeza(t);
    for (auto [c, k] : {std::pair{"Código", "text"},
                        {"Producto", "text"},
                        {"Categoría", "text"},
                        {"Precio de venta", "money"},
                        {"Stock actual", "der"},
                        {"Mínimo", "der"}})
      columna(x, c, k);
    const std::shared_ptr<const Agg> a = aggVigente(s);
    const auto orden = ordenVigente(s, t);
    x.Filas.reserve(orden->size());
    for (const Row* r : *orden) {
      // Services show a dash for both stock and minimum, where tableSet leaves the stock cell
      // empty.
      const bool serv = esServicio(*r);
      const bool kg = esKg(*r);
      x.Filas.push_back({r->get("codigo"), r->get("nombre"), r->get("categoria"),
                         price(s.D.Config, *r), serv ? std::string("—") : qtyU(stock(*a, *r), kg),
                         serv ? std::string("—") : qtyU(stockMin(s.D.Config, *r), kg)});
    }
    return x;
  }
  return tableSet(s, t);
}

expSet tableFmt(const Store& s, const Table& t, std::string_view fmt) {
  s.mu.AssertReadHeld();
  // Tested before the format, so an installed function serves quotes in every format and learns of
  // PDF by its flag; without one, quotes take the general path below.
  if (t.Key == tabla::presupuestos && presuSetHook()) return presuSetHook()(s, t, fmt == "pdf");
  if (fmt == "pdf") return tablePDF(s, t);
  return tableSet(s, t);
}

void tableOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = findTable(r.param("table"));
  const std::string fmt = r.param("fmt");
  const bool plantilla = fmt == kFormatoPlantilla;
  // The null test comes first because the last condition reads t->Key. Being ahead of the rights
  // checks, this gives the same answer to every user.
  if (!t || !(fmt == "xlsx" || fmt == "pdf" || fmt == "csv" || plantilla) ||
      (plantilla && t->Key == tabla::presupuestos)) {
    noEsta(a, w, r, &u);
    return;
  }
  // The import template checks its own right (export, or the import right)
  // and takes the read lock itself.
  if (plantilla) {
    plantillaGet(a, w, r, u, *t);
    return;
  }
  const bool ver = can(u.Rol, t->Key, "view");
  const bool exportar = ver && canPage(u.Rol, "export");
  if (!exportar) {
    // Someone who may view the table but not export gets a different refusal from someone who may
    // not see it.
    if (ver)
      sinExportar(a, w, r, &u);
    else
      sinPermiso(a, w, r, &u);
    return;
  }
  // Taken after the refusals above, so those paths return without this lock.
  LecturaGuard g(a.s.mu);
  const expSet x = tableFmt(a.s, *t, fmt);
  send(a, w, fmt, x);
}

}  // namespace tarvelo
