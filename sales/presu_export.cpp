/*
 * Builds the export table of the quotes and picks the quotes that a year close may archive. For
 * the export, presuSet sets the headings and types, groups the rows through presuFilas and has
 * filaPDF or filaCompleta make the cells of each row. presuArchivables works on the raw rows and
 * their stored states instead, and looks up the sales to date the accepted ones.
 */
#include "sales/presu_export.h"

#include <fmt/format.h>

#include <unordered_map>

#include "platform/clock.h"
#include "sales/presu.h"
#include "store/bolsas.h"
#include "store/formats.h"
#include "store/variantes.h"

namespace tarvelo {

namespace {

std::string exportadoEl() {
  platform::LocalTime t = platform::toLocal(platform::now());
  return fmt::format("Exportado el {:02}/{:02}/{:04} {:02}:{:02}", t.day, t.month, t.year, t.hour,
                     t.minute);
}

// The cells follow the order of the PDF headings in presuSet. Quote-wide values come from f and
// repeat on each row, while the discount is the row's own.
std::vector<Celda> filaPDF(const PresuFila& f, const Row& r) {
  const bool kg = r.get("unidad") == "kg";
  const double desc = num(r.get("descuento"));
  std::string estado = f.Estado;
  // The sale is named only when its number is stored; otherwise the plain state stands.
  if (f.Estado == estadoPresu::aceptado && !f.Venta.empty())
    estado = "Aceptado (venta " + f.Venta + ")";
  return {f.Nro,
          dmy(f.Fecha),
          dmy(f.Valido),
          f.Cliente,
          prodTxt(r),
          qtyU(num(r.get("cantidad")), kg),
          num(r.get("precio_unit")),
          desc > 0 ? qty(desc) + " %" : std::string(),
          num(r.get("total")),
          std::move(estado)};
}

// Same order as the 15 headings in presuSet. The user comes from the row, not from the first row
// as f.Usuario does.
std::vector<Celda> filaCompleta(const PresuFila& f, const Row& r) {
  return {f.Nro,
          cell("date", f.Fecha),
          cell("date", f.Valido),
          f.Cliente,
          r.get("producto"),
          r.get("variante"),
          cell("num", r.get("cantidad")),
          cell("money", r.get("precio_unit")),
          cell("pct", r.get("descuento")),
          cell("money", r.get("total")),
          f.Estado,
          f.Venta,
          f.Motivo,
          r.get("usuario"),
          fhora(r.get("cargado_en"))};
}

}  // namespace

expSet presuSet(const Store& st, const Table& t, bool pdf, std::string_view hoy) {
  st.mu.AssertReadHeld();
  expSet e;
  e.Archivo = t.Key;
  e.Titulo = t.Title;
  e.Sub = exportadoEl();
  if (pdf) {
    // Headings, types and the matching row function must agree position by position, so a column
    // is added or moved in all three.
    e.Cols = {"Nº",       "Fecha",        "Válido hasta", "Cliente", "Producto",
              "Cantidad", "Precio unit.", "Desc.",        "Total",   "Estado"};
    e.Tipos = {"text", "text", "text", "text", "text", "der", "money", "der", "money", "text"};
  } else {
    e.Cols = {"Nº",       "Fecha",       "Válido hasta",       "Cliente",     "Producto",
              "Variante", "Cantidad",    "Precio unitario",    "Descuento %", "Total",
              "Estado",   "Nº de venta", "Motivo del rechazo", "Usuario",     "Cargado"};
    e.Tipos = {"text", "date",  "date", "text", "text", "text", "num", "money",
               "pct",  "money", "text", "text", "text", "text", "text"};
  }
  // The grouped records last for the whole loop, and their row pointers lead into the store, which
  // the caller's read lock keeps still.
  for (const PresuFila& f : presuFilas(st.D.rows(t.Key), hoy))
    for (const Row* r : f.rows) e.Filas.push_back(pdf ? filaPDF(f, *r) : filaCompleta(f, *r));
  return e;
}

expSet presuSet(const Store& st, const Table& t, bool pdf) { return presuSet(st, t, pdf, today()); }

std::map<std::string, bool> presuArchivables(const Store& s, std::string_view hasta) {
  s.mu.AssertReadHeld();
  // Sale number to date. When several sale rows share a number, the last one's date stands.
  std::unordered_map<std::string, std::string> fechaVenta;
  for (const Row& v : s.D.rows("ventas")) {
    const std::string& nro = v.get("nro");
    if (!nro.empty()) fechaVenta[nro] = v.get("fecha");
  }
  std::map<std::string, bool> out;
  for (const Row& r : s.D.rows(kTablaPresu)) {
    const std::string& fecha = r.get("fecha");
    if (fecha.empty() || std::string_view(fecha) > hasta) continue;
    const std::string& estado = r.get("estado");
    bool va = false;
    if (estado == estadoPresu::aceptado) {
      auto it = fechaVenta.find(r.get("venta"));
      // Up to 2024-12-31, a quote accepted into a sale of 2025-01-03 stays. A blank sale number is
      // never in the map, so it counts as a sale that no longer exists.
      va = it == fechaVenta.end() || std::string_view(it->second) <= hasta;
    } else if (estado == estadoPresu::rechazado) {
      va = true;
    } else {
      const std::string& valido = r.get("valido_hasta");
      // An overdue quote arrives here by its stored text, since the computed state is not used.
      // Without valido_hasta it stays, however old it is.
      va = !valido.empty() && std::string_view(valido) <= hasta;
    }
    // Rows of one quote share a single entry, and a later row that does not qualify leaves it in
    // place.
    if (va) out[r.get("nro")] = true;
  }
  return out;
}

}  // namespace tarvelo
