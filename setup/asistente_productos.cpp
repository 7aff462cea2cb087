// Step 2 of the wizard: the quick grid and the spreadsheet import.
#include <fmt/format.h>

#include "setup/asistente.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/escribir.h"
#include "store/folding.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {
namespace {

// A column shorter than the names gives an empty text instead of reading past its end.
std::string valor(const std::vector<std::string>& vs, size_t i) {
  return i < vs.size() ? std::string(recorta(vs[i])) : std::string();
}

std::string guardados(int n) {
  return n == 1 ? "1 producto guardado" : fmt::format("{} productos guardados", n);
}

// The defaults go in first so that the typed values replace them. Fields the grid does not offer
// keep their default, and so does the unit unless it is exactly "Kilo".
Row filaNueva(const Table& t, const GrillaFila& g) {
  Row row;
  for (const Field& f : t.Fields) row.set(f.Key, f.Def);
  row.set("nombre", g.Nombre);
  row.set("categoria", g.Cat);
  row.set("costo", g.Costo);
  row.set("precio_manual", g.Precio);
  row.set("stock_inicial", g.Stock);
  if (g.Unidad == "Kilo") row.set("unidad", "Kilo");
  return row;
}

void aPaso2(Respuesta& w, const Pedido& r, std::string_view err) {
  redir(w, r, "/asistente?paso=2", "", err);
}

}  // namespace

// The form sends each column as its own list, and rows are rebuilt by position: the third name
// goes with the third cost. The names decide how many rows there are, up to kMaxFilasGrilla, so
// with 3 names and 2 costs the third row has an empty cost.
std::vector<GrillaFila> filasGrilla(const Campos& form) {
  const auto nombres = form.all("nombre"), cats = form.all("categoria"),
             unidades = form.all("unidad"), costos = form.all("costo"),
             precios = form.all("precio"), stocks = form.all("stock");
  std::vector<GrillaFila> filas;
  const size_t n = std::min<size_t>(nombres.size(), kMaxFilasGrilla);
  for (size_t i = 0; i < n; ++i)
    filas.push_back({valor(nombres, i), valor(cats, i), valor(unidades, i), valor(costos, i),
                     valor(precios, i), valor(stocks, i), ""});
  return filas;
}

// Rows are judged one by one: good ones are added even when others are refused. The single write
// at the end covers all of them, so a failed write takes back the whole batch.
ResultadoGrilla guardarGrilla(Store& s, const User& u, const std::vector<GrillaFila>& filas) {
  ResultadoGrilla res;
  const Table& t = *findTable(tabla::productos);
  std::vector<GrillaFila> escritas;  // every row that was not blank, for a failed save
  EscrituraGuard g(s.mu);
  Data& d = s.D;
  Deshacer undo(d, d.Config);
  // This save changes the products as well as Config, so the table is registered with undo too,
  // before the first addRow.
  undo.largo(d, std::string(tabla::productos));
  // Worked out once for the whole batch, while d itself grows as rows are added.
  const Agg a = agg(s.D);
  for (const GrillaFila& f : filas) {
    // A category or unit alone does not count as content, so a row where only those were chosen is
    // skipped without an error.
    if (f.Nombre.empty() && f.Costo.empty() && f.Precio.empty() && f.Stock.empty()) continue;
    Row row = filaNueva(t, f);
    Validacion v = validarFila(d, t, row, {.rol = u.Rol, .agg = &a});
    escritas.push_back(f);
    if (!v.ok()) {
      // The error is set on the copy in escritas first, so it is still there if the write fails
      // and that list replaces conError.
      escritas.back().Err = v.estado.message();
      res.conError.push_back(escritas.back());
      continue;
    }
    for (const auto& aviso : v.avisos) res.avisos.push_back(row.get("nombre") + ": " + aviso);
    const std::string cat(recorta(row.get("categoria")));
    // A new category joins the list only with a row that passed its checks. Two rows with the same
    // new category add it once, since the second finds it there.
    if (!cat.empty() && findFold(d.Config.cat_prod, cat).empty()) {
      d.Config.cat_prod.push_back(cat);
      ++d.Config.rev;
    }
    // The row is moved away here, so its name and category have to be read before this line.
    addRow(s, tabla::productos, std::move(row));
    ++res.guardados;
  }
  // With no row added, Config is untouched too, so there is nothing to write and the wizard does
  // not advance.
  if (res.guardados == 0) return res;
  if (d.Config.asistente < 3) d.Config.asistente = 3;
  ++d.Config.rev;
  if (Status e = escribirCambio(s, undo); !e.ok()) {
    // Nothing stayed: every typed row comes back, the refused ones with their errors.
    res.fallo = e.message();
    res.guardados = 0;
    res.avisos.clear();
    res.conError = std::move(escritas);
  }
  return res;
}

// The failure text is tested first, because conError then also holds good rows that must not be
// counted as mistakes. With 2 saved and 1 refused the text is "2 productos guardados. 1 fila tiene
// algo para corregir: está explicado debajo de cada una."
GrillaData mensajeGrilla(const ResultadoGrilla& r) {
  GrillaData g;
  // Refused rows come first and blank ones fill up to kFilasGrillaVacia; a longer list of refused
  // rows is kept whole.
  g.Filas = r.conError;
  while (g.Filas.size() < static_cast<size_t>(kFilasGrillaVacia)) g.Filas.emplace_back();
  const int S = r.guardados, E = static_cast<int>(r.conError.size());
  g.Mal = true;
  if (!r.fallo.empty()) {
    g.Msg = r.fallo;
  } else if (S == 0 && E == 0) {
    g.Msg = kGrillaVacia;
  } else if (E == 0) {
    g.Msg = guardados(S) + ". Podés cargar más o seguir.";
    g.Mal = false;
  } else {
    g.Msg = (S > 0 ? guardados(S) + ". " : std::string()) +
            (E == 1 ? std::string("1 fila tiene") : fmt::format("{} filas tienen", E)) +
            " algo para corregir: está explicado debajo de cada una.";
  }
  return g;
}

void asistenteGrilla(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, tabla::productos, accion::add)) return sinPermiso(a, w, r, &u);
  ResultadoGrilla res = guardarGrilla(a.s, u, filasGrilla(r.form()));
  // Draws the page directly instead of redirecting, so refused rows keep what was typed. By now
  // guardarGrilla has released its lock.
  paginaPaso2(a, w, r, u, mensajeGrilla(res), std::nullopt, std::move(res.avisos));
}

void productosExcedidos(Respuesta& w, Pedido& r, const User&) { aPaso2(w, r, kArchivoGrande); }

void asistenteProductos(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = findTable(tabla::productos);
  if (!t || !puedeImportar(u.Rol, t->Key)) return aPaso2(w, r, kNoImporta);
  // The result is not needed here: the call reads the body before the next line asks whether it
  // was too large or cut.
  r.form();
  if (r.cuerpoExcedido() || r.cuerpoCortado()) return aPaso2(w, r, kArchivoGrande);
  Subido f = leerSubido(r, "archivo", kLimiteProductos);
  if (!f.ok) return aPaso2(w, r, kElegiPlanilla);
  // Products already there are skipped, never updated: nothing to confirm.
  auto res =
      importarArchivoConf(a.s, *t, f.datos, f.nombre, {.actualizar = false, .confirmado = true}, u);
  if (!res.ok()) return aPaso2(w, r, res.error());
  std::vector<std::string> avisos;
  // The import has already finished, and this separate save only moves the wizard on. If it fails,
  // the error is shown as a notice beside the import result.
  if (res->Nuevos > 0) {
    EscrituraGuard g(a.s.mu);
    Deshacer undo(a.s.D, a.s.D.Config);
    Config& c = a.s.D.Config;
    if (c.asistente < 3) c.asistente = 3;
    ++c.rev;
    if (Status e = escribirCambio(a.s, undo); !e.ok()) avisos.push_back(e.message());
  }
  GrillaData vacia;
  vacia.Filas.resize(kFilasGrillaVacia);
  paginaPaso2(a, w, r, u, std::move(vacia), std::move(*res), std::move(avisos));
}

}  // namespace tarvelo
