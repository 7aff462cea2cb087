// The model of the template "lista" from the page data.
#include <nlohmann/json.hpp>

#include "store/folding.h"
#include "store/formats.h"
#include "store/registry.h"
#include "tables/lista.h"
#include "web/http.h"

namespace tarvelo {

namespace {

// Joins two CSS class lists, adding the space only when both sides have text: "anul" with "" stays
// "anul", and "anul" with "perdida" becomes "anul perdida".
std::string unir(std::string a, std::string_view b) {
  if (b.empty()) return a;
  if (!a.empty()) a += ' ';
  a += b;
  return a;
}

// Three different counts meet here: the rows on the page, the rows that matched (Shown, despite
// its name) and the rows in total. With 300 rows, 412 matches and 950 in total it reads "Mostrando
// 300 de 412 coincidencias (hay 950 en total; ...)".
std::string contador(const ListData& ld) {
  std::string s = "Mostrando " + std::to_string(ld.Rows.size()) + " de " +
                  std::to_string(ld.Shown) + " coincidencias (hay " + std::to_string(ld.Total) +
                  " en total";
  // Strictly greater: exactly 300 matches all fit on the page, so nothing is said about a cut.
  if (ld.Shown > kTopeLista)
    s += "; se muestran las primeras " + std::to_string(kTopeLista) + ", usá el buscador";
  return s + ").";
}

// An empty valor is the button that removes the filter: it links to the bare Base and is
// highlighted when ld.Filtro is empty too. The link carries the filter alone, so pressing a button
// drops the current search, dates and sort.
void filtroBoton(Vista& m, const ListData& ld, std::string_view valor, std::string label) {
  Vista& b = m.fila("Boton");
  b.set("URL", valor.empty() ? ld.Base : ld.Base + "?filtro=" + escaparQuery(valor));
  b.set("Label", label);
  b.set("Cls", ld.Filtro == valor ? "btn" : "btn sec");
}

// Turns one ListRow into its template section. A button needs the page-wide right in ld, the row's
// own flag, or both, so the two have to be filled before this runs.
void vistaFila(const ListData& ld, const ListRow& lr, Vista& f) {
  const Table& t = *ld.T;
  f.set("Cls", unir(lr.Anulada ? "anul" : "", lr.Perdida ? "perdida" : ""));
  f.set("ID", lr.ID).set("Rev", lr.Rev).set("Edit", lr.Edit);
  if (!lr.Edit.empty()) f.si("ConEdit");
  for (size_t i = 0; i < lr.Cells.size(); ++i) {
    const Cell& c = lr.Cells[i];
    // Cells and heads are paired by position, so both must be built in the same column order. A
    // cell beyond the last head is still shown, with an empty label and no card class.
    const Head* h = i < ld.Heads.size() ? &ld.Heads[i] : nullptr;
    Vista& cv = f.fila("Celda");
    cv.set("C", unir(c.C, h ? std::string_view(h->Card) : std::string_view()));
    cv.set("L", h ? h->Label : "");
    cv.set("T", c.T);
    // Each cell gets exactly one of four forms, and the first that applies wins: a cell with both
    // a Tag and a Link is drawn as a tag.
    if (!c.Tag.empty())
      cv.fila("EsTag").set("Tag", c.Tag);
    else if (!c.Link.empty())
      cv.fila("EsLink").set("Link", c.Link);
    else if (!c.OtraFecha.empty())
      cv.fila("EsOtra").set("Otra", "Va con otra fecha: " + c.OtraFecha);
    else
      cv.si("EsTexto");
  }
  if (lr.Anulada && t.Key != tabla::ventas) f.fila("Anulado").set("Motivo", lr.Motivo);
  if (ld.CanAnulOtro && lr.PuedeAnular && !lr.Anulada)
    f.fila("Anular").set("Nro", lr.Nro).set("Prod", lr.Prod);
  if (t.Key == tabla::clientes) {
    // A balance must exceed the tolerance kTolPlata, so a tiny remainder or a credit offers
    // nothing to collect. The account entry below is added for every customer, whatever the
    // balance.
    if (ld.CanCobrar && lr.Saldo > kTolPlata) f.fila("Cobrar").set("Nombre", lr.Nombre);
    f.fila("Cuenta").set("Nombre", lr.Nombre);
  }
  if (t.Key == tabla::proveedores && ld.CanPagar && lr.Saldo > kTolPlata)
    f.fila("Pagar").set("Nombre", lr.Nombre);
  if (ld.CanVar && !lr.Serv) f.si("Variantes");
  if (!lr.Edit.empty()) f.si("Editar");
  // In a master table a row that can be edited gets no delete button of its own; it appears there
  // only when Edit is empty. In other tables Borra alone decides.
  if (lr.Borra && (lr.Edit.empty() || !t.Master)) {
    Vista& b = f.fila("Borrar");
    b.set("DelURL", "/t/" + t.Key + "/del");
    b.set("Viejo", lr.BorraViejo ? "1" : "");
  }
}

}  // namespace

// Fills the model from the top of the page down. Sections are switched on by adding them, so a
// part that does not apply is left out and not set to an empty value.
void vistaLista(const ListData& ld, Vista& v) {
  const Table& t = *ld.T;
  v.set("Title", t.Title).set("Ayuda", t.Ayuda).set("Key", t.Key).set("Base", ld.Base);
  v.set("Q", ld.Q).set("Desde", ld.Desde).set("Hasta", ld.Hasta).set("Ord", ld.Ord);
  v.set("Dir", ld.Dir).set("Filtro", ld.Filtro).set("Alta", t.Alta()).set("Volver", ld.Volver);
  v.set("CCMedio", ld.CCMedio).set("CompURL", ld.CompURL).set("TipoMerma", ld.TipoMerma);
  // A closed year uses the bar already rendered by its own pages when there is one, and otherwise
  // the plain bar drawn from the year number.
  if (ld.Cierre) {
    Vista& c = v.fila("Cierre");
    c.setInt("Anio", ld.Cierre->Anio);
    if (!ld.Cierre->Html.empty())
      c.fila("BarHtml").set("Html", ld.Cierre->Html);
    else
      c.si("BarSimple");
  }
  if (!ld.Filtro.empty()) v.si("ConFiltro");

  v.si("CanAumento", ld.CanAumento).si("CanCSV", ld.CanCSV).si("CanImp", ld.CanImp);
  // Sales and purchases have their own add entry, governed by the add right. Every other table
  // adds through the dialog, so there the presence of the form model decides.
  if (t.Key == tabla::ventas)
    v.si("AltaVenta", ld.CanAdd);
  else if (t.Key == tabla::compras)
    v.si("AltaCompra", ld.CanAdd);
  else
    v.si("AltaDialogo", ld.Form.has_value());

  if (t.Key == tabla::clientes || t.Key == tabla::proveedores) {
    Vista& m = v.fila("Mostrar");
    filtroBoton(m, ld, "", "Todos");
    if (t.Key == tabla::clientes) {
      filtroBoton(m, ld, "deben", "Deben");
      filtroBoton(m, ld, "atrasados",
                  "Deben hace más de " + std::to_string(ld.DeudaDias) + " días");
      // The debtors link exists just for the two filters that select debtors, and passes the
      // active one on: with "deben" it ends in "?filtro=deben".
      if (ld.CanDeudores && (ld.Filtro == "deben" || ld.Filtro == "atrasados"))
        m.fila("Deudores").set("URL", "/clientes/deudores?filtro=" + escaparQuery(ld.Filtro));
    } else {
      filtroBoton(m, ld, "debo", "Les debo");
      filtroBoton(m, ld, "vencidos", "Con pagos vencidos");
    }
  }
  if (!ld.FiltroTxt.empty()) v.fila("FiltroNota").set("FiltroTxt", ld.FiltroTxt);

  // Either end of the range is enough: with just Desde given, the date block is still opened and
  // marked as active.
  const bool conFecha = !ld.Desde.empty() || !ld.Hasta.empty();
  if (ld.Fechable) {
    Vista& f = v.fila("Fechable");
    f.si("FechaAbierta", conFecha).si("ConFecha", conFecha);
  }
  if (t.Key == tabla::productos) {
    Vista& c = v.fila("Categorias");
    const bool conCat = !ld.Cat.empty() || !ld.Sub.empty();
    c.si("CatAbierta", conCat).si("ConCat", conCat).set("Sub", ld.Sub);
    for (const auto& n : ld.Cats) {
      Vista& o = c.fila("OpCat");
      o.set("N", n).si("Sel", igualPlegado(n, ld.Cat));
    }
    // Starts as an explicit object because a default json value is null: with no subcategories the
    // page gets "{}" and not "null".
    nlohmann::json sc = nlohmann::json::object();
    for (const auto& [k, l] : ld.SubCats) sc[k] = l;
    // The replace handler turns invalid UTF-8 in a stored name into U+FFFD; the default handler
    // would throw and the page would not be built.
    c.set("SubCats", sc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }

  if (ld.Form && !ld.ListasURL.empty()) v.fila("ConDL").set("URL", ld.ListasURL);

  if (ld.PorVenta) {
    v.fila("PorVenta").setNoCopy("VentasHtml", ld.VentasHtml);
  } else {
    Vista& tb = v.fila("Tabla");
    for (const Head& h : ld.Heads) {
      Vista& hv = tb.fila("Head");
      hv.set("Cls", unir(h.Cls, h.Card)).set("Tip", h.Tip).set("Label", h.Label);
      hv.set("Link", ld.Link(h)).set("Flecha", ld.Flecha(h)).set("HKey", h.Key);
    }
    for (const ListRow& lr : ld.Rows) vistaFila(ld, lr, tb.fila("Fila"));
    if (ld.Rows.empty()) {
      std::string txt;
      // The search comes before the other reasons: an empty result for a search in a closed year
      // says that nothing matched, not that the year has no records.
      if (!ld.Q.empty() || !ld.Desde.empty() || !ld.Hasta.empty() || !ld.Filtro.empty())
        txt = "No hay nada que coincida con la búsqueda o el filtro.";
      else if (ld.Cierre)
        txt = "En el año cerrado no quedó ningún registro de este tipo.";
      else if (t.Key == tabla::devoluciones)
        // Returns have no button of their own: they are made from a sale.
        txt =
            "Todavía no hay devoluciones. Se hacen desde Ventas: abrí la venta y tocá "
            "\"Devolver\" en el producto que trae el cliente.";
      else
        txt = "Todavía no hay registros. Tocá \"+ " + t.Alta() + "\" para cargar el primero.";
      // The message spans one column more than there are heads: 6 heads give NCols 7.
      tb.fila("SinFilas").set("SinTxt", txt).setInt("NCols", int64_t(ld.Heads.size()) + 1);
    }
  }
  // The grouped sales table carries its own count of sales.
  v.set("Contador", ld.PorVenta ? std::string() : contador(ld));
}

}  // namespace tarvelo
