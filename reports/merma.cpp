/*
 * Reports the stock adjustments that count as losses, as a web page and as an xlsx or pdf export.
 * One pass over the adjustments in mermaData filters them by the query and builds the rows, the
 * totals and the filter choices. From that one result vistaMerma fills the page's model and
 * mermaSet the export's table, so both show the same figures. Both handlers work it out again from
 * the document under the read lock; what links a page to its export is the query string kept in
 * Qs.
 */
#include "reports/merma.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "exchange/enviar.h"
#include "store/ajustes.h"
#include "store/bolsas.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/rows.h"
#include "store/store.h"
#include "store/variantes.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

// The set drops exact duplicates only, so spellings that differ in case each stay; antes then
// replaces the set's byte order.
std::vector<std::string> ordenados(const std::set<std::string>& s) {
  std::vector<std::string> out(s.begin(), s.end());
  std::sort(out.begin(), out.end(),
            [](const std::string& a, const std::string& b) { return antes(a, b); });
  return out;
}

// Dates can come straight from the query, so text that is not 10 bytes long is shown as it is
// instead of going to dmy.
std::string fechaDMY(const std::string& f) { return f.size() == 10 ? dmy(f) : f; }

}  // namespace

MermaData mermaData(const Data& d, const Campos& q) {
  MermaData m;
  // The current month up to today is the default only when neither date is given: on 2024-05-17
  // that is 2024-05-01 to 2024-05-17. With one date given, the other end stays open.
  if (!q.has("desde") && !q.has("hasta")) {
    std::string hoy = today();
    m.Desde = hoy.substr(0, 7) + "-01";
    m.Hasta = hoy;
  } else {
    m.Desde = q.get("desde");
    m.Hasta = q.get("hasta");
  }
  m.Producto = q.get("producto");
  m.Concepto = q.get("concepto");
  m.Usuario = q.get("usuario");
  // Both dates are written even when blank, since leaving both out would bring back the default
  // month in the export.
  m.Qs = "concepto=" + escaparQuery(m.Concepto) + "&desde=" + escaparQuery(m.Desde) +
         "&hasta=" + escaparQuery(m.Hasta) + "&producto=" + escaparQuery(m.Producto) +
         "&usuario=" + escaparQuery(m.Usuario);

  const auto kg = kgSet(d);
  std::set<std::string> prods, concs, usus;
  // Lowercased product name to its position in m.PorProd; a position stays good when the vector
  // grows, a pointer would not.
  std::unordered_map<std::string, size_t> porProd;
  std::map<std::string, double> porConc;
  for (const Row* a : sortedRows(d.rows("ajustes"), false)) {
    if (!esPerdida(a->get("tipo"))) continue;
    const std::string& producto = a->get("producto");
    const std::string& concepto = a->get("concepto");
    const std::string& usuario = a->get("usuario");
    // The choices are collected before the filters apply, so picking one product or period does
    // not empty the lists of the others.
    prods.insert(producto);
    if (!concepto.empty()) concs.insert(concepto);
    if (!usuario.empty()) usus.insert(usuario);
    const std::string& f = a->get("fecha");
    // Dates compare as text, with both ends included. A row without a date falls out when Desde is
    // set but passes a lone Hasta.
    if (!m.Desde.empty() && f < m.Desde) continue;
    if (!m.Hasta.empty() && f > m.Hasta) continue;
    if (!m.Producto.empty() && !igualPlegado(m.Producto, producto)) continue;
    if (!m.Concepto.empty() && !igualPlegado(m.Concepto, concepto)) continue;
    if (!m.Usuario.empty() && !igualPlegado(m.Usuario, usuario)) continue;
    MermaRow r{.Fecha = f,
               .Usuario = usuario,
               .Producto = prodTxt(*a),
               .Tipo = a->get("tipo"),
               .Concepto = concepto.empty() ? "Sin concepto" : concepto,
               .Cant = num(a->get("cantidad")),
               .Valor = valorPerdido(d, *a),
               .Kg = filaKg(*a, kg)};
    m.Total += r.Valor;
    // Only kilos are summed over products; unit counts of different products do not add up to
    // anything.
    if (r.Kg) m.TotKg += r.Cant;
    // The current size is the position a new entry will take; a known name keeps its old one. If
    // "Queso" took 0, a later "QUESO" adds to entry 0, under the first row's spelling and unit.
    auto [it, nuevo] = porProd.try_emplace(minusculas(producto), m.PorProd.size());
    if (nuevo) m.PorProd.push_back({.N = producto, .Kg = r.Kg});
    m.PorProd[it->second].Cant += r.Cant;
    m.PorProd[it->second].Valor += r.Valor;
    porConc[r.Concepto] += r.Valor;
    // r is moved away here, so the sums above have to read it first.
    m.Rows.push_back(std::move(r));
  }
  // From here on the positions in porProd no longer match m.PorProd. Ties keep the order in which
  // the products first appeared.
  std::stable_sort(m.PorProd.begin(), m.PorProd.end(),
                   [](const MermaTot& a, const MermaTot& b) { return a.Valor > b.Valor; });
  for (const auto& [k, v] : porConc) m.PorConc.push_back({k, v});
  std::stable_sort(m.PorConc.begin(), m.PorConc.end(),
                   [](const KV& a, const KV& b) { return a.V > b.V; });
  // Configured concepts can be chosen even when no loss carries them yet.
  for (const std::string& c : d.Config.conceptos) concs.insert(c);
  m.Productos = ordenados(prods);
  m.Conceptos = ordenados(concs);
  m.Usuarios = ordenados(usus);
  return m;
}

std::string subtituloMerma(const MermaData& m) {
  std::string s;
  if (!m.Desde.empty() && !m.Hasta.empty())
    s = "Del " + fechaDMY(m.Desde) + " al " + fechaDMY(m.Hasta);
  else if (!m.Desde.empty())
    s = "Desde el " + fechaDMY(m.Desde);
  else if (!m.Hasta.empty())
    s = "Hasta el " + fechaDMY(m.Hasta);
  else
    s = "Todas las fechas";
  if (!m.Producto.empty()) s += " · Producto: " + m.Producto;
  if (!m.Concepto.empty()) s += " · Concepto: " + m.Concepto;
  if (!m.Usuario.empty()) s += " · Usuario: " + m.Usuario;
  return s;
}

expSet mermaSet(const MermaData& m) {
  expSet e;
  e.Archivo = "auditoria_merma";
  e.Titulo = "Auditoría de merma";
  e.Sub = subtituloMerma(m);
  e.Cols = {"Fecha",  "Usuario", "Producto", "Cantidad",
            "Unidad", "Tipo",    "Concepto", "Valor perdido"};
  // Paired with Cols by position, as are the cells of each full row below.
  e.Tipos = {"text", "text", "text", "num", "text", "text", "text", "money"};
  auto unidad = [](bool kg) { return std::string(kg ? "kg" : "u."); };
  std::monostate nada;
  for (const MermaRow& r : m.Rows)
    e.Filas.push_back({fechaDMY(r.Fecha), r.Usuario, r.Producto, r.Cant, unidad(r.Kg), r.Tipo,
                       r.Concepto, r.Valor});
  // The quantity stays blank because the rows mix kilos and units; nada holds the place so that
  // the total lands in the eighth column.
  e.Filas.push_back({std::string("TOTAL"), nada, nada, nada, nada, nada, nada, m.Total});
  e.Filas.emplace_back();
  e.Filas.push_back({std::string("Por concepto")});
  for (const KV& kv : m.PorConc)
    e.Filas.push_back({kv.K, nada, nada, nada, nada, nada, nada, kv.V});
  e.Filas.emplace_back();
  e.Filas.push_back({std::string("Por producto")});
  for (const MermaTot& t : m.PorProd)
    e.Filas.push_back({t.N, nada, nada, t.Cant, unidad(t.Kg), nada, nada, t.Valor});
  return e;
}

namespace {

void opciones(Vista& v, std::string_view sec, const std::vector<std::string>& l,
              const std::string& elegido) {
  for (const std::string& x : l) {
    // The match ignores what igualPlegado folds, so a filter typed by hand in another case still
    // marks its option.
    Vista& o = v.fila(sec).set("V", x);
    if (!elegido.empty() && igualPlegado(x, elegido)) o.si("Sel");
  }
}

void vistaMerma(const MermaData& m, Vista& v) {
  v.set("LinkXlsx", "/merma/xlsx?" + m.Qs).set("LinkPdf", "/merma/pdf?" + m.Qs);
  v.set("Desde", m.Desde).set("Hasta", m.Hasta);
  opciones(v, "Prod", m.Productos, m.Producto);
  opciones(v, "Conc", m.Conceptos, m.Concepto);
  opciones(v, "Usu", m.Usuarios, m.Usuario);
  v.setNum("Total", m.Total)
      .setNum("TotKg", m.TotKg)
      .setInt("N", static_cast<int64_t>(m.Rows.size()));
  for (const MermaTot& t : m.PorProd)
    v.fila("PorProd").set("N", t.N).set("Cant", qtyKg(t.Cant, t.Kg)).setNum("Valor", t.Valor);
  v.si("SinProd", m.PorProd.empty());
  for (const KV& kv : m.PorConc) v.fila("PorConc").set("K", kv.K).setNum("V", kv.V);
  v.si("SinConc", m.PorConc.empty());
  // The date goes in as stored, while mermaSet passes it through fechaDMY.
  for (const MermaRow& r : m.Rows)
    v.fila("Fila")
        .set("Fecha", r.Fecha)
        .set("Usuario", r.Usuario)
        .set("Producto", r.Producto)
        .set("Cant", qtyKg(r.Cant, r.Kg))
        .set("Tipo", r.Tipo)
        .set("Concepto", r.Concepto)
        .setNum("Valor", r.Valor);
  v.si("ConTotal", !m.Rows.empty());
  v.si("SinFilas", m.Rows.empty());
}

}  // namespace

void merma(App& a, Respuesta& w, Pedido& r, const User& u) {
  // Held until the function returns, so rendering runs under the read lock too.
  LecturaGuard g(a.s.mu);
  MermaData m = mermaData(a.s.D, r.query);
  Vista v;
  vistaMerma(m, v);
  render(a, w, r, &u, PageOptions{.tpl = "merma", .title = "Auditoría de merma", .active = "merma"},
         v);
}

void mermaOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  std::string fmt = r.param("fmt");
  // An unknown format is answered before the lock is taken and the report worked out.
  if (fmt != "xlsx" && fmt != "pdf") {
    noEsta(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  send(a, w, fmt, mermaSet(mermaData(a.s.D, r.query)));
}

}  // namespace tarvelo
