/*
 * Turns the query string and the stored quote rows into the list page. armarPresuLista groups,
 * filters and counts in one pass over the quotes, vistaPresuLista copies the resulting record into
 * the template model, and presuLista runs the two and renders. The rows shown and the numbers on
 * the state links therefore come from the same reading of the store. A non-null bar switches the
 * page to a closed year: other base path, no add button and no links to single quotes.
 */
#include "sales/presu_lista.h"

#include <fmt/format.h>

#include "store/busca.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "tables/busqueda.h"

namespace tarvelo {

PresuListData armarPresuLista(const Pedido& r, const User& u, const Store& st,
                              const BarraCierre* bar, std::string_view hoy) {
  PresuListData ld;
  ld.Q = r.query.get("q");
  ld.Desde = r.query.get("desde");
  ld.Hasta = r.query.get("hasta");
  const std::string estado = r.query.get("estado");
  // An unknown estado is dropped, not refused, so such a link shows the list without a state
  // filter.
  if (esEstadoPresu(estado)) ld.Estado = estado;
  ld.CanAdd = bar == nullptr && can(u.Rol, kTablaPresu, accion::add);
  ld.CanCSV = canPage(u.Rol, pagina::exportar);
  ld.CanVer = bar == nullptr;
  ld.Base = "/t/presupuestos";
  if (bar) {
    ld.Cierre = *bar;
    ld.Base = fmt::format("/cierres/{}/t/presupuestos", bar->Anio);
  }

  const std::vector<std::string> palabras = palabrasBusca(ld.Q);
  std::vector<PresuFila> todas = presuFilas(st.D.rows(kTablaPresu), hoy);
  std::string texto;
  for (PresuFila& f : todas) {
    // The bounds are compared as text, which follows the calendar only for year-first dates:
    // "2024-03-09" sorts before "2024-03-10". Both ends are inclusive, and an empty bound leaves
    // its side open.
    if (!ld.Desde.empty() && f.Fecha < ld.Desde) continue;
    if (!ld.Hasta.empty() && f.Fecha > ld.Hasta) continue;
    if (!palabras.empty()) {
      // One buffer serves all quotes; without the clear, a quote would also match words left over
      // from the quotes before it.
      texto.clear();
      for (const Row* row : f.rows) textoBuscaEn(texto, *row);
      if (!coincideBusca(texto, palabras)) continue;
    }
    // Counting comes before the state filter, so the links keep their numbers while one state is
    // selected. With 5 pending and 2 expired quotes, choosing expired leaves the "" count at 7
    // while Shown ends at 2.
    ++ld.Cuenta[""];
    ++ld.Cuenta[f.Estado];
    if (!ld.Estado.empty() && f.Estado != ld.Estado) continue;
    ++ld.Shown;
    // The move empties f, so this has to stay the last use of it in the loop.
    if (ld.Filas.size() < size_t(kTopeLista)) ld.Filas.push_back(std::move(f));
  }
  return ld;
}

namespace {

std::string contador(const PresuListData& ld) {
  // The first number is what the page holds and the second what matched; they differ only when the
  // cap cut the list, and then the hint to use the search is added.
  std::string s = "Mostrando " + std::to_string(ld.Filas.size()) + " de " +
                  std::to_string(ld.Shown) + " presupuestos";
  if (ld.Shown > kTopeLista)
    s += " (se muestran los primeros " + std::to_string(kTopeLista) + ", usá el buscador)";
  return s + ". Tocá uno para ver sus productos.";
}

// Changing the state keeps the search and the dates. estado is written even when empty, so each
// later piece can start with "&", as in "?estado=&q=ana".
std::string enlaceEstado(const PresuListData& ld, std::string_view estado) {
  std::string u = ld.Base + "?estado=" + escaparQuery(estado);
  if (!ld.Q.empty()) u += "&q=" + escaparQuery(ld.Q);
  if (!ld.Desde.empty()) u += "&desde=" + escaparQuery(ld.Desde);
  if (!ld.Hasta.empty()) u += "&hasta=" + escaparQuery(ld.Hasta);
  return u;
}

void vistaPresu(const PresuListData& ld, const PresuFila& f, Vista& v) {
  v.set("Nro", f.Nro).set("Fecha", dmy(f.Fecha)).set("Valido", dmy(f.Valido));
  if (f.Cliente.empty())
    v.si("SinCliente");
  else
    v.fila("ConCliente").set("Cliente", f.Cliente);
  v.setInt("Cant", f.Cant).set("Total", money(f.Total)).set("Usuario", f.Usuario);
  v.set("Tag", f.Tag).set("Estado", f.Estado);
  if (!f.Venta.empty()) v.fila("ConVenta").set("Venta", f.Venta);
  if (!f.Motivo.empty()) v.fila("ConMotivo").set("Motivo", f.Motivo);
  if (ld.CanVer) v.fila("Abrir").set("URL", "/presupuestos/" + escaparPorciento(f.Nro));
  for (const PresuRenglon& l : f.Items) {
    Vista& lv = v.fila("Linea");
    lv.set("Prod", l.Prod).set("Cant", l.Cant).set("Precio", money(l.Precio));
    lv.set("Lista", money(l.Lista)).si("Kg", l.Kg);
  }
  // The foot opens for a discount, a rejection reason or both. The reason is thus set twice in the
  // model, once on the quote itself under ConMotivo and once here.
  if (f.Desc > 0 || !f.Motivo.empty()) {
    Vista& p = v.fila("Pie");
    if (f.Desc > 0) p.fila("ConDesc").set("Desc", qty(f.Desc));
    if (!f.Motivo.empty()) p.fila("Rechazo").set("Motivo", f.Motivo);
  }
}

}  // namespace

void vistaPresuLista(const PresuListData& ld, Vista& v) {
  const Table* t = findTable(kTablaPresu);
  v.set("Ayuda", t ? t->Ayuda : "").set("Base", ld.Base).set("Q", ld.Q);
  v.set("Desde", ld.Desde).set("Hasta", ld.Hasta).set("Estado", ld.Estado);
  if (ld.Cierre) {
    Vista& c = v.fila("Cierre");
    c.setInt("Anio", ld.Cierre->Anio);
    if (!ld.Cierre->Html.empty())
      c.fila("BarHtml").set("Html", ld.Cierre->Html);
    else
      c.si("BarSimple");
  }
  if (!ld.Estado.empty()) v.si("ConEstado");
  v.si("CanCSV", ld.CanCSV).si("CanAdd", ld.CanAdd);

  static constexpr std::pair<std::string_view, std::string_view> kEstados[] = {
      {"", "Todos"},
      {estadoPresu::pendiente, "Pendientes"},
      {estadoPresu::vencido, "Vencidos"},
      {estadoPresu::aceptado, "Aceptados"},
      {estadoPresu::rechazado, "Rechazados"},
  };
  for (const auto& [estado, label] : kEstados) {
    Vista& e = v.fila("EstadoLink");
    // find is used because ld is const and operator[] would insert; a state without quotes has no
    // entry and shows 0.
    auto it = ld.Cuenta.find(std::string(estado));
    const bool actual = ld.Estado == estado;
    e.set("URL", enlaceEstado(ld, estado)).set("Label", label);
    e.setInt("N", it == ld.Cuenta.end() ? 0 : it->second);
    e.set("Cls", actual ? "btn" : "btn sec").si("Actual", actual);
  }
  const bool conFecha = !ld.Desde.empty() || !ld.Hasta.empty();
  v.si("FechaAbierta", conFecha).si("ConFecha", conFecha);

  for (const PresuFila& f : ld.Filas) vistaPresu(ld, f, v.fila("Presu"));
  if (ld.Filas.empty()) {
    std::string txt;
    // Filters are tested before the closed year, so an empty search inside a closed year says that
    // nothing matched, not that the year held no quotes.
    if (!ld.Q.empty() || conFecha || !ld.Estado.empty())
      txt = "No hay presupuestos que coincidan con la búsqueda o el filtro.";
    else if (ld.Cierre)
      txt = "En el año cerrado no quedó ningún presupuesto.";
    else
      txt = "Todavía no hay presupuestos. Tocá \"+ Nuevo presupuesto\" para armar el primero.";
    v.fila("SinPresus").set("Txt", txt);
  }
  v.set("Contador", contador(ld));
}

void presuLista(App& a, Respuesta& w, Pedido& r, const User& u, const Store& st,
                const BarraCierre* bar) {
  PresuListData ld = armarPresuLista(r, u, st, bar, today());
  Vista v;
  vistaPresuLista(ld, v);
  if (bar)
    render(a, w, r, &u,
           {.tpl = "presupuestos",
            .title = fmt::format("Año cerrado {} — Presupuestos", bar->Anio),
            .active = "cierres"},
           v);
  else
    render(a, w, r, &u, {.tpl = "presupuestos", .title = "Presupuestos", .active = "presupuestos"},
           v);
}

}  // namespace tarvelo
