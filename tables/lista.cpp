/*
 * Builds a table's list page from the query, the user's rights and the store's rows, then renders
 * it. list checks the table and the view right and takes the read lock; armarLista then fills one
 * ListData in a fixed order, because later steps read the rights, day limits and filters set by
 * earlier ones. Plain lists are filtered, sorted, cut to kTopeLista and only then turned into
 * cells. Grouped sales, quotes and dialogs come from optional functions in serviciosLista, tested
 * before use. A closed year takes the same path with a BarraCierre, which removes the editing
 * rights.
 */
#include "tables/lista.h"

#include <fmt/format.h>

#include <cmath>
#include <unordered_set>

#include "store/agg.h"
#include "store/bolsas.h"
#include "store/busca.h"
#include "store/candado.h"
#include "store/deudas.h"
#include "store/fechas.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/subcat.h"
#include "store/variantes.h"
#include "tables/borrador.h"
#include "tables/busqueda.h"
#include "tables/guardar.h"
#include "tables/listas.h"
#include "tables/orden.h"
#include "web/errores.h"

namespace tarvelo {

// One static object handed out by reference, so whatever is assigned through it is what every
// later list reads.
ServiciosLista& serviciosLista() {
  static ServiciosLista s;
  return s;
}

namespace {

bool en(std::string_view k, std::initializer_list<std::string_view> l) {
  for (auto x : l)
    if (k == x) return true;
  return false;
}

// Rows of these tables dated before today are flagged in BorraViejo, and an edit address that
// finds no record leaves their dialog closed.
bool tablaDinero(std::string_view k) {
  return en(k, {"ventas", "compras", "cobros", "pagos", "gastos"});
}

// Rounds to three decimals, so sums of fractions show no binary residue: 0.1 + 0.2 becomes
// 300.00000000000006, then 300, then 0.3.
double a3(double v) { return std::round(v * 1000) / 1000; }

// The tables whose cells, named filters, dialogs or pre-filled records read
// the aggregate, and the sorts by a computed column that do.
bool necesitaAgg(std::string_view tabla, std::string_view ord) {
  // Sales, purchases and expenses are not in this set, so they work with an empty aggregate unless
  // sorted by one of the three computed columns. A new filter or cell that reads balances or stock
  // needs its table here, or it would see no figures.
  return en(tabla,
            {"productos", "variantes", "clientes", "proveedores", "cobros", "pagos", "ajustes"}) ||
         en(ord, {"_saldo", "_stock", "_estado"});
}

// The named filter of the table, when the value belongs to it.
struct FiltroNombrado {
  std::string valor, texto;
  // Tells a filter by names that found nobody, which must show no rows, from a filter that uses no
  // names at all.
  bool conNombres = false;
  std::unordered_set<std::string> nombres;  // lower-cased
};

// Recognises the value only together with its table; otherwise the result stays empty and nothing
// is filtered. The filters atrasados, vencidos and vencen collect names here, while deben, debo
// and reponer set just the text and are tested row by row in filasQuePasan.
FiltroNombrado filtroDe(const ListData& ld, std::string_view tabla, std::string_view f,
                        const Data& d, const Agg& ag, const std::string& hoy) {
  FiltroNombrado out;
  auto nombres = [&](const std::vector<std::string>& l) {
    out.conNombres = true;
    for (const auto& n : l) out.nombres.insert(aggKey(n));
  };
  const ServiciosLista& sv = serviciosLista();
  if (tabla == tabla::clientes && f == "deben") {
    out.texto = "Clientes que te deben plata en cuenta corriente.";
  } else if (tabla == tabla::clientes && f == "atrasados") {
    out.texto = fmt::format("Clientes que te deben desde hace más de {} días.", ld.DeudaDias);
    // Without the service the list is empty but conNombres still becomes true, so the page shows
    // no customers instead of all of them.
    nombres(sv.clientesAtrasados ? sv.clientesAtrasados(d, ag, int(ld.DeudaDias), hoy)
                                 : std::vector<std::string>{});
  } else if (tabla == tabla::proveedores && f == "debo") {
    out.texto = "Proveedores a los que les debés plata en cuenta corriente.";
  } else if (tabla == tabla::proveedores && f == "vencidos") {
    out.texto = "Proveedores con compras sin pagar que ya pasaron su plazo de pago.";
    nombres(sv.proveedoresVencidos ? sv.proveedoresVencidos(d, ag, hoy)
                                   : std::vector<std::string>{});
  } else if (tabla == tabla::productos && f == "reponer") {
    out.texto = "Productos sin stock o en el mínimo: los que tenés que pedir.";
  } else if (tabla == tabla::productos && f == "vencen") {
    out.texto = fmt::format(
        "Productos con stock que vencen en los próximos {} días (o ya vencieron).", ld.VenceDias);
    {
      std::vector<std::string> l;
      for (const VenceItem& v : porVencer(d, ag, int(ld.VenceDias), hoy)) l.push_back(v.Nombre);
      nombres(l);
    }
  } else {
    return out;
  }
  out.valor = std::string(f);
  return out;
}

// Merges a draft into the dialog's fields.
void mezclarBorrador(FormData& f, const BorradorForm& b, bool nuevo) {
  // A field the draft does not mention keeps the value formFor gave it.
  for (FormField& ff : f.Fields) {
    auto it = b.vals.find(ff.F.Key);
    if (it != b.vals.end()) ff.Value = it->second;
  }
  f.Conf = b.conf;
  if (nuevo) f.ConfTit = b.tit;
  f.Err = b.err;
  auto foto = b.vals.find("_foto");
  // An id that fotoIdValido rejects leaves both photo fields as they were.
  if (foto != b.vals.end() && fotoIdValido(foto->second)) {
    f.FotoNueva = foto->second;
    f.Foto = miniaturaFoto(foto->second);
  }
  if (!nuevo) {
    auto q = b.vals.find("_quitar_foto");
    if (q != b.vals.end() && q->second.starts_with("1")) f.QuitarFoto = true;
  }
}

// What every step of building a list reads.
struct ContextoLista {
  // Nearly all members are references, so the context must not outlive the request or the read
  // lock on the store.
  App& a;
  const Pedido& r;
  const User& u;
  const Table& t;
  const Data& d;      // the rows and figures: the store given
  const Config& cfg;  // the settings: always the live store's
  const std::string& key;
  const std::string& rol;
  std::string hoy;
  bool cerrado;  // a closed year: read only
};

// The query's search, dates and order.
void leerConsulta(ListData& ld, const Pedido& r) {
  ld.Q = r.query.get("q");
  ld.Desde = r.query.get("desde");
  ld.Hasta = r.query.get("hasta");
  ld.Ord = r.query.get("ord");
  // Any value other than desc, a missing one included, sorts ascending.
  ld.Dir = r.query.get("dir") == "desc" ? "desc" : "asc";
}

// What the user may do here and the links the page offers; a closed year only reads.
void fijarDerechos(ListData& ld, const ContextoLista& c, const BarraCierre* bar) {
  const std::string& key = c.key;
  const std::string& rol = c.rol;
  ld.Fechable = c.t.field("fecha") != nullptr;
  ld.CanAdd = can(rol, key, accion::add);
  // Master tables and these three can be edited from the list; for other tables the edit right
  // alone is not enough.
  ld.CanEdit =
      (c.t.Master || en(key, {"variantes", "ajustes", "gastos"})) && can(rol, key, accion::edit);
  ld.CanDel = can(rol, key, accion::del);
  ld.CanCSV = canPage(rol, pagina::exportar);
  ld.CanImp = puedeImportar(rol, key) && key != tabla::aperturas;
  ld.CanAnul = ld.CanDevolver =
      key == tabla::ventas && (can(rol, "ventas", accion::add) || can(rol, "ventas", accion::del));
  ld.CanAnulOtro = en(key, {"compras", "cobros", "pagos"}) && can(rol, key, accion::add);
  ld.CCMedio = c.cfg.cuenta_corriente;
  ld.Base = "/t/" + key;
  // Runs after the rights above so that it can clear them. The links also move under the year's
  // address, while CanCSV stays as the role gives it.
  if (c.cerrado) {
    ld.Cierre = *bar;
    ld.Base = fmt::format("/cierres/{}/t/{}", bar->Anio, key);
    ld.CompURL = fmt::format("/cierres/{}/comprobante/", bar->Anio);
    ld.CanAdd = ld.CanEdit = ld.CanDel = ld.CanImp = false;
    ld.CanAnul = ld.CanAnulOtro = ld.CanDevolver = false;
  }
  // Settings below 1 count as not set: 0 gives 30 days here, while 45 stays 45. The same holds for
  // vence_dias with 7.
  ld.DeudaDias = c.cfg.deuda_dias < 1 ? 30 : c.cfg.deuda_dias;
  ld.VenceDias = c.cfg.vence_dias < 1 ? 7 : c.cfg.vence_dias;
  if (!c.cerrado) {
    ld.CanAumento = key == tabla::productos && canPage(rol, pagina::aumento);
    ld.CanVar = key == tabla::productos && can(rol, "variantes", accion::view);
    ld.CanDeudores = key == tabla::clientes && can(rol, "cobros", accion::view);
    ld.CanCobrar = key == tabla::clientes && can(rol, "cobros", accion::add);
    ld.CanPagar = key == tabla::proveedores && can(rol, "pagos", accion::add);
  }
  ld.Volver = volverOK(c.r.query.get("volver"));
}

// The products list's category and subcategory filters and their choices.
void filtroCategorias(ListData& ld, const ContextoLista& c) {
  if (c.key != tabla::productos) return;
  ld.Cat = std::string(recorta(c.r.query.get("cat")));
  ld.Sub = std::string(recorta(c.r.query.get("sub")));
  // The choices come from the live store even for a closed year, in line with cfg.
  ld.Cats = catsProd(c.a.s.D);
  ld.SubCats = c.cfg.sub_cat;
}

// What the add dialogs show: the balances to collect or pay, the stock to adjust.
void cifrasDeDialogos(ListData& ld, const ContextoLista& c, const Agg& ag) {
  // Also skips the work for a closed year, where CanAdd has been cleared.
  if (!ld.CanAdd) return;
  const std::string& key = c.key;
  if (key == tabla::cobros || key == tabla::pagos) {
    const std::string_view m = key == tabla::cobros ? "clientes" : "proveedores";
    for (const Row& cl : c.d.rows(m)) {
      const std::string& n = cl.get("nombre");
      // Keyed by name, so if two records share one the last written stays.
      ld.Saldos[n] = centavos(saldoDe(ag, m, n));
    }
  }
  if (key == tabla::ajustes) {
    for (const Row& p : c.d.rows("productos"))
      if (!esServicio(p)) ld.Stocks[p.get("nombre")] = StockInfo{a3(stock(ag, p)), esKg(p)};
    for (const Row& v : c.d.rows("variantes")) {
      std::string lab = varLabel(v);
      // A variant labelled Rojo of Remera is stored as "Remera · Rojo". One with a blank label
      // uses the bare product name and, coming after the products, replaces that product's own
      // figure.
      std::string k = recorta(lab).empty() ? v.get("producto") : v.get("producto") + " · " + lab;
      ld.Stocks[k] = StockInfo{a3(stockVar(ag, v)), false};
    }
  }
}

// The grouped sales list builds its rows itself from the returns and exchanges given here.
void listaDeVentas(ListData& ld, const ContextoLista& c, const Store& st,
                   const std::vector<std::string>& palabras) {
  // Sums returned units per sale, exchanges included, while ve.cam counts just the exchanged ones.
  // With returns of 2 and 1 units on sale A, the second having cambio B, devuelto[A] is 3, cam[A]
  // is 1 and trajo[B] holds that second return.
  std::map<std::string, double> devuelto;
  VentasExtra ve;
  for (const Row* dv : devVivas(c.d)) {
    double n = num(dv->get("cantidad"));
    devuelto[dv->get("venta_id")] += n;
    if (!dv->get("cambio").empty()) {
      ve.cam[dv->get("venta_id")] += n;
      ve.trajo[dv->get("cambio")].push_back(dv);
    }
  }
  ve.cfg = c.cfg;
  ve.cambiar = !c.cerrado;
  // Must be in place before the call below, which receives the extras only through ld. armarLista
  // has already checked that the service is set.
  ld.ventasExtra = std::move(ve);
  serviciosLista().ventasPorVenta(c.a, c.u, ld, st, palabras, devuelto);
}

// The rows that pass the filters, in the chosen column's order. The filters
// look at each row alone, so sorting the rows that pass gives the same order
// as sorting all of them first (the sort is stable), at the cost of the matches only.
std::vector<const Row*> filasQuePasan(const ListData& ld, const ContextoLista& c,
                                      const std::vector<const Row*>& filas,
                                      const std::vector<std::string>& palabras,
                                      const FiltroNombrado& fn, const Agg& ag) {
  const bool conFecha = ld.Fechable && (!ld.Desde.empty() || !ld.Hasta.empty());
  std::string texto;  // one buffer for every row's search text
  std::vector<const Row*> pasan;
  for (const Row* pr : filas) {
    const Row& row = *pr;
    if (conFecha) {
      const std::string& f = row.get("fecha");
      // Dates compare as text and both limits are included. A row with an empty fecha sorts before
      // any date, so it drops out when Desde is given but passes when only Hasta is.
      if (!ld.Desde.empty() && f < ld.Desde) continue;
      if (!ld.Hasta.empty() && f > ld.Hasta) continue;
    }
    if (!palabras.empty()) {
      texto.clear();
      textoBuscaEn(texto, row);
      if (!coincideBusca(texto, palabras)) continue;
    }
    if (ld.PerdidaFiltro && !aPerdida(c.cfg, row)) continue;
    if (ld.Filtro == "debo" || ld.Filtro == "deben") {
      // Balances up to kTolPlata count as settled, so rounding leftovers do not list someone as
      // owing.
      if (saldoDe(ag, c.key, row.get("nombre")) <= kTolPlata) continue;
    }
    if (ld.Filtro == "reponer" && (esServicio(row) || estado(c.cfg, ag, row) == "OK")) continue;
    // Both sides go through aggKey, the same folding used when the names were collected.
    if (fn.conNombres && !fn.nombres.count(aggKey(row.get("nombre")))) continue;
    if (!ld.Cat.empty() && !igualPlegado(row.get("categoria"), ld.Cat)) continue;
    if (!ld.Sub.empty() && !igualPlegado(row.get("subcategoria"), ld.Sub)) continue;
    pasan.push_back(pr);
  }
  // With no column chosen the rows keep the order they arrived in, which is the one from
  // ordenVigente.
  if (!ld.Ord.empty()) pasan = ordenar(pasan, c.t, ag, c.cfg, ld.Ord, ld.Dir);
  return pasan;
}

// One shown row: its rights, marks and cells.
ListRow filaMostrada(const ListData& ld, const ContextoLista& c, const ContextoCeldas& cx,
                     const std::vector<std::string>& cols,
                     const std::unordered_set<std::string>& kilos, const Row& row) {
  const std::string& key = c.key;
  ListRow lr;
  lr.ID = row.get("id");
  lr.Rev = row.get("_rev");
  lr.Serv = key == tabla::productos && esServicio(row);
  // Without the service PuedeAnular keeps its default.
  if (const auto& anula = serviciosLista().puedeAnular) lr.PuedeAnular = anula(c.u, key, row);
  // The table right and the right over this very row must both hold before a delete or edit is
  // offered.
  const bool toca = puedeTocar(c.u, key, row);
  lr.Borra = ld.CanDel && toca;
  lr.BorraViejo = lr.Borra && tablaDinero(key) && row.get("fecha") < c.hoy;
  if (ld.CanEdit && toca) lr.Edit = "/t/" + key + "?edit=" + escaparQuery(lr.ID);
  if (en(key, {"ventas", "compras", "cobros", "pagos"})) {
    lr.Anulada = !vigente(row);
    lr.Motivo = row.get("motivo_anula");
  }
  if (key == tabla::compras) {
    lr.Nro = row.get("nro");
    lr.Prod = prodTxt(row);
  }
  if (c.t.Master) lr.Nombre = row.get("nombre");
  if (key == tabla::productos) lr.Perdida = aPerdida(c.cfg, row);
  lr.Kg = filaKg(row, kilos);
  // The call also fills lr.Saldo through the pointer, besides returning the cells.
  lr.Cells = celdasFila(cx, c.t, cols, row, lr.Kg, &lr.Saldo);
  return lr;
}

// A plain list's rows, at most kTopeLista, with the columns no row fills hidden.
void filasDeLaLista(ListData& ld, const ContextoLista& c, const std::vector<const Row*>& filas,
                    const std::vector<std::string>& palabras, const FiltroNombrado& fn,
                    const Agg& ag, const std::vector<std::string>& cols) {
  // Total counts rows before filtering and Shown counts the matches before the cut: with 5000 rows
  // and 1200 matches they are 5000 and 1200, even if fewer rows are drawn.
  ld.Total = int64_t(filas.size());
  ContextoCeldas cx{c.cfg, ag, {}};
  if (c.key == tabla::variantes) indexarProductos(cx, c.d);
  const std::unordered_set<std::string> kilos = kgSet(c.d);
  std::vector<const Row*> pasan = filasQuePasan(ld, c, filas, palabras, fn, ag);
  ld.Shown = int64_t(pasan.size());
  // Cutting after the sort keeps the first rows of the chosen order, not an arbitrary part of the
  // matches.
  if (pasan.size() > size_t(kTopeLista)) pasan.resize(kTopeLista);
  ld.Rows.reserve(pasan.size());
  for (const Row* pr : pasan) ld.Rows.push_back(filaMostrada(ld, c, cx, cols, kilos, *pr));

  // The pointers lead into ld.Rows, so they are taken once it is complete; adding rows later could
  // leave them dangling. Heads and cells go together because a hidden column has to leave both.
  std::vector<std::vector<Cell>*> celdas;
  celdas.reserve(ld.Rows.size());
  for (ListRow& lr : ld.Rows) celdas.push_back(&lr.Cells);
  ocultarVacias(ld.Heads, celdas);
  marcarTarjeta(c.t, ld.Heads);
}

// The record the dialog opens with: the one asked for editing, or a new one
// the address fills (an adjustment of a product, a payment of a person).
Row registroDelDialogo(ListData& ld, const ContextoLista& c, const Agg& ag) {
  const std::string& key = c.key;
  const std::string edit = c.r.query.get("edit");
  Row rec;
  if (!edit.empty() && ld.CanEdit) {
    // Looks among the rows of the store given and copies the match, so the dialog works on its own
    // record.
    for (const Row& row : c.d.rows(key))
      if (row.get("id") == edit && puedeTocar(c.u, key, row)) {
        rec = row;
        break;
      }
    // When the id is unknown or the user may not touch the row, rec stays empty: a money table
    // keeps the dialog closed, others open it as a blank new record.
    ld.Open = !rec.get("id").empty() || !tablaDinero(key);
  } else if (key == tabla::ajustes && edit.empty()) {
    const std::string p(recorta(c.r.query.get("producto")));
    if (!p.empty()) {
      rec.set("producto", p);
      rec.set("fecha", c.hoy);
      ld.Open = true;
    }
  } else if ((key == tabla::cobros || key == tabla::pagos) && edit.empty() && ld.CanAdd) {
    const std::string_view campo = key == tabla::cobros ? "cliente" : "proveedor";
    const std::string n(recorta(c.r.query.get(campo)));
    if (!n.empty()) {
      rec.set(campo, n);
      rec.set("fecha", c.hoy);
      double s = saldoDe(ag, key == tabla::cobros ? "clientes" : "proveedores", n);
      // Only a real debt is proposed: a balance of 1500 fills monto, while zero or a balance in
      // the person's favour leaves it blank.
      if (s > kTolPlata) rec.set("monto", fstr(s));
      ld.Open = true;
    }
  }
  return rec;
}

// The add or edit dialog, with the draft of a refused or unconfirmed save taken back.
void dialogoDeLaLista(ListData& ld, const ContextoLista& c, const Row& rec) {
  // Sales and purchases get no dialog here, so ld.Form stays empty and readers must test it first.
  if (!(ld.CanAdd || ld.CanEdit) || c.key == tabla::ventas || c.key == tabla::compras) return;
  std::string id = rec.get("id");
  FormData f = formFor(c.a, c.t, rec, id, c.rol);
  const std::string conf = c.r.query.get("conf");
  if (id.empty()) {
    f.Title = c.t.Alta();
    if (!conf.empty())
      if (auto b = tomarBorrador(c.a, conf, "")) {
        mezclarBorrador(f, *b, true);
        ld.Open = true;
      }
  } else {
    f.Title = "Editar " + c.t.Single;
    f.BorraViejo = tablaDinero(c.key) && rec.get("fecha") < c.hoy;
    if (!conf.empty())
      if (auto b = tomarBorrador(c.a, conf, id)) mezclarBorrador(f, *b, false);
  }
  f.Volver = ld.Volver;
  // Grouping comes after the draft is merged, so it works on the final field values.
  f.agrupar(c.key);
  ld.Form = std::move(f);
  ld.ListasURL = direccionListas(c.a.s);
}

}  // namespace

// The caller must hold the read lock of st, and keep it while the result is in use, since ld
// points at store rows in the grouped sales. A null bar means the live store, otherwise a closed
// year.
ListData armarLista(App& a, const Pedido& r, const User& u, const Table& t, const Store& st,
                    const BarraCierre* bar) {
  st.mu.AssertReadHeld();
  const ContextoLista c{a, r, u, t, st.D, a.s.D.Config, t.Key, u.Rol, today(), bar != nullptr};
  ListData ld;
  ld.T = &t;
  leerConsulta(ld, r);
  const std::vector<std::string> palabras = palabrasBusca(ld.Q);
  // The aggregate kept for the revision, only for the lists that show or
  // filter by stock, balances or state.
  const std::shared_ptr<const Agg> agP =
      necesitaAgg(c.key, ld.Ord) ? aggVigente(st) : std::make_shared<const Agg>();
  // agP owns the aggregate and keeps it alive for as long as this reference is used.
  const Agg& ag = *agP;
  ld.PerdidaFiltro = c.key == tabla::productos && r.query.get("perdida") == "1";
  // Has to precede filtroDe, which uses DeudaDias and VenceDias, and cifrasDeDialogos, which
  // depends on CanAdd.
  fijarDerechos(ld, c, bar);
  FiltroNombrado fn = filtroDe(ld, c.key, r.query.get("filtro"), c.d, ag, c.hoy);
  ld.Filtro = fn.valor;
  ld.FiltroTxt = fn.texto;
  filtroCategorias(ld, c);
  cifrasDeDialogos(ld, c, ag);

  const std::vector<std::string> cols = columnasDe(c.d, t, c.rol);
  ld.Heads = cabezas(t, cols, ld.Ord, ld.Dir);
  // Without the grouped service, sales fall back to the plain list.
  if (c.key == tabla::ventas && serviciosLista().ventasPorVenta)
    listaDeVentas(ld, c, st, palabras);
  else
    filasDeLaLista(ld, c, *ordenVigente(st, t), palabras, fn, ag, cols);

  dialogoDeLaLista(ld, c, registroDelDialogo(ld, c, ag));
  return ld;
}

void listar(App& a, Respuesta& w, Pedido& r, const User& u, const Table& t, const Store& st,
            const BarraCierre* bar) {
  ListData ld = armarLista(a, r, u, t, st, bar);
  Vista v;
  vistaLista(ld, v);
  bool errEnDialogo = false;
  if (const auto& dlg = serviciosLista().dialogos) {
    v.set("Dialogos", dlg(a, u, ld));
    // Tells render that the dialog carries the error; it stays false when no dialog was built.
    errEnDialogo = ld.Form && !ld.Form->Err.empty();
  } else {
    v.set("Dialogos", "");
  }
  const std::string titulo = bar ? fmt::format("Año cerrado {} — {}", bar->Anio, t.Title) : t.Title;
  render(a, w, r, &u,
         {.tpl = "lista",
          .title = titulo,
          .active = bar ? std::string_view("cierres") : std::string_view(t.Key),
          .errEnDialogo = errEnDialogo},
         v);
}

void list(App& a, Respuesta& w, Pedido& r, const User& u) {
  const Table* t = findTable(r.param("table"));
  if (!t) {
    noEsta(a, w, r, &u);
    return;
  }
  if (!can(u.Rol, t->Key, accion::view)) {
    sinPermiso(a, w, r, &u);
    return;
  }
  // Taken after the refusals, which need no store data, and held until the page is rendered
  // because the list still refers to the store.
  LecturaGuard g(a.s.mu);
  // Quotes have their own page when the service is set; otherwise they show as a plain list.
  if (t->Key == tabla::presupuestos && serviciosLista().presupuestos) {
    serviciosLista().presupuestos(a, w, r, u, a.s, nullptr);
    return;
  }
  listar(a, w, r, u, *t, a.s, nullptr);
}

}  // namespace tarvelo
