/*
 * Computes one month's dashboard and lays it out as a page. panelData first settles which
 * documents hold the month, the comparison month and the chart months, then walks each distinct
 * ventas table and, after those, each distinct devoluciones table, feeding several sums in one
 * pass. vistaPanel turns the resulting PanelData into template values and bar coordinates without
 * touching the store, and panel runs both and renders. The walks keep pointers to rows, so the
 * tables must not change while the figures are being built.
 */
#include "reports/panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "exchange/archivo.h"
#include "platform/clock.h"
#include "reports/contador.h"
#include "reports/meses.h"
#include "store/agg.h"
#include "store/ajustes.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/rows.h"

namespace tarvelo {

namespace {

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double redondear(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

bool delMes(const Row& r, std::string_view mes) {
  return std::string_view(r.get("fecha")).substr(0, mes.size()) == mes;
}

// Needs a text that passes esMes: the month indexes dias directly, and 13 would read past its end.
// February takes the Gregorian rule, so "2024-02" gives "2024-02-29", while 1900 has 28 days and
// 2000 has 29.
std::string ultimoDia(std::string_view mes) {
  int y = std::stoi(std::string(mes.substr(0, 4)));
  int m = std::stoi(std::string(mes.substr(5, 2)));
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int d = dias[m - 1];
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) d = 29;
  return fmt::format("{}-{:02d}", mes, d);
}

// A month's categories of products sold, with their subcategories.
struct Cat {
  double V = 0;
  // Set by a sale with a subcategory; a return is taken off Subs only when this is set.
  bool ConSubs = false;
  std::map<std::string, double> Subs;
};

std::vector<KV> porMonto(const std::map<std::string, double>& m) {
  std::vector<KV> out;
  for (const auto& [k, v] : m) out.push_back({k, v});
  // Largest first; ties by name so pages and tests are stable.
  std::stable_sort(out.begin(), out.end(), [](const KV& a, const KV& b) { return a.V > b.V; });
  return out;
}

// The same closed year can be reached as the month, the comparison month and a chart month, so a
// notice already in the list is not added again.
void avisar(PanelData& p, const FuenteMes& f) {
  std::string a = avisoFuente(f);
  if (!a.empty() && std::find(p.Avisos.begin(), p.Avisos.end(), a) == p.Avisos.end())
    p.Avisos.push_back(std::move(a));
}

}  // namespace

PanelData panelData(Store& s, std::string_view mesPedido, std::string_view rol) {
  s.mu.AssertReadHeld();
  PanelData p;
  const std::string hoy = today();
  p.Mes = esMes(mesPedido) ? std::string(mesPedido) : hoy.substr(0, 7);
  p.MesLabel = mesLabel(p.Mes);
  // The list counts back from now, not from p.Mes. An older month can still be asked for; it then
  // gets its figures but has no selected entry and no bar of its own.
  for (platform::TimePoint t : mesesAtras(platform::now(), 12)) p.Meses.push_back(mesDe(t));
  const Data& vivo = s.D;
  const Config& cfg = vivo.Config;

  // One map per request: the first product of each case-folded name.
  std::unordered_map<std::string, const Row*> prods;
  for (const Row& r : vivo.rows("productos")) prods.try_emplace(clavePlegada(r.get("nombre")), &r);
  auto producto = [&](const std::string& n) -> const Row* {
    auto it = prods.find(clavePlegada(n));
    return it == prods.end() ? nullptr : it->second;
  };

  FuenteMes f = fuenteMes(s, p.Mes);
  const Data& d = f.datos();
  // Empty only for a month of year 0000. No comparison source is opened then, and comp stays
  // false, which matters because an empty P would match every fecha in the walks below.
  const std::string P = mesAnterior(p.Mes);
  std::optional<FuenteMes> fp;
  if (!P.empty()) fp.emplace(fuenteMes(s, P));

  // The chart: the live store's sums of every month, then those of the
  // months of a closed year from its archive (each archive once).
  // Keys are views into p.Meses.
  std::unordered_map<std::string_view, double> grafico;
  // Every charted month is seeded with 0 because the walks only look keys up and never add them;
  // rows of other months drop out that way. p.Meses must not grow from here on, or the views would
  // dangle.
  for (const std::string& m : p.Meses) grafico[m] = 0;
  std::map<const Cierre*, std::vector<std::string_view>> porCierre;
  for (const std::string& m : p.Meses) {
    // Picks the earliest closing that ends on or after the month's first day, comparing dates as
    // text. With closings to 2023-12-31 and 2024-12-31, 2024-03 takes the second; 2023-11 fits
    // both and takes the first.
    const Cierre* c = nullptr;
    const std::string desde = m + "-01";
    for (const Cierre& x : vivo.Cierres)
      if (x.Hasta >= desde && (!c || x.Hasta < c->Hasta)) c = &x;
    if (c) porCierre[c].push_back(m);
  }
  std::vector<FuenteMes> archivos;
  // Holds one entry per source that is archivada(), in the order of archivos, so every loop
  // pairing the two must skip the others without advancing its index. destinos hands out pointers
  // to these entries; nothing may be appended once it has run.
  std::vector<std::unordered_map<std::string_view, double>> sumasArchivo;
  for (const auto& [c, meses] : porCierre) {
    FuenteMes fc = fuenteMes(s, std::string(meses.front()));
    if (fc.archivada()) {
      std::unordered_map<std::string_view, double> suma;
      for (std::string_view m : meses) suma[m] = 0;
      sumasArchivo.push_back(std::move(suma));
    }
    archivos.push_back(std::move(fc));
  }

  // One walk over each table a figure reads (the live one, the month's
  // archive, the comparison month's, the chart's), feeding every figure that
  // reads it. Sales come before returns in every sum, as one sum per figure
  // would add them.
  struct Destino {
    std::unordered_map<std::string_view, double>* meses = nullptr;  // chart sums
    bool todoMes = false;  // the live chart: every month, fechas of 7 or more
    bool delMes = false;   // the dashboard's month
    bool comp = false;     // the comparison month
  };
  // Tables are told apart by address, so a document serving several purposes gets one Destino with
  // several flags and is walked once. If the month and its comparison are both in the live store,
  // a single pass feeds the chart, the month and the comparison.
  auto destinos = [&](auto tablaDe) {
    std::vector<std::pair<const std::vector<Row>*, Destino>> out;
    auto de = [&](const Data& x) -> Destino& {
      const std::vector<Row>* t = &tablaDe(x);
      for (auto& [u, dst] : out)
        if (u == t) return dst;
      return out.emplace_back(t, Destino{}).second;
    };
    // The reference is good only until the next call of de, which may append to out and move its
    // elements. Both fields are therefore set before another table is asked for.
    Destino& l = de(vivo);
    l.meses = &grafico;
    l.todoMes = true;
    de(d).delMes = true;
    if (fp) de(fp->datos()).comp = true;
    size_t i = 0;
    for (const FuenteMes& fc : archivos)
      if (fc.archivada()) {
        Destino& a = de(fc.datos());
        // the live chart already takes those months; an archive's walk then
        // sums them apart, and its sums replace the live ones below
        if (!a.todoMes) a.meses = &sumasArchivo[i];
        ++i;
      }
    return out;
  };
  // Gives the chart sum a row belongs to, or null when its table feeds no chart or its month is
  // not charted. Sales add through the pointer and returns subtract through it.
  auto enMeses = [](const Destino& x, std::string_view fecha) -> double* {
    if (!x.meses || (x.todoMes && fecha.size() <= 6)) return nullptr;
    auto it = x.meses->find(fecha.substr(0, 7));
    return it == x.meses->end() ? nullptr : &it->second;
  };

  std::map<std::string, Cat> cats;
  // Returns the category and writes the subcategory to sub. A name with no product row gives "Sin
  // categoría" and an empty sub; a product with only a subcategory keeps it under "Sin categoría".
  auto categoria = [&](const Row* pr, std::string& sub) {
    sub.clear();
    if (!pr) return std::string("Sin categoría");
    sub = std::string(recorta(pr->get("subcategoria")));
    std::string c(recorta(pr->get("categoria")));
    return c.empty() ? std::string("Sin categoría") : c;
  };
  std::vector<const Row*> ventas, devs;
  AcumMes sumaMes, sumaComp;
  for (const auto& [tabla, x] :
       destinos([](const Data& y) -> const std::vector<Row>& { return y.rows("ventas"); })) {
    for (const Row& v : *tabla) {
      if (!vigente(v)) continue;
      std::string_view fecha = v.get("fecha");
      if (double* g = enMeses(x, fecha)) *g += num(v.get("total"));
      if (x.comp && fecha.substr(0, P.size()) == P) sumaComp.venta(v);
      // The chart and the comparison come before this test because they need rows of other months;
      // everything after it is for the dashboard's month alone.
      if (!x.delMes || fecha.substr(0, p.Mes.size()) != p.Mes) continue;
      ventas.push_back(&v);
      sumaMes.venta(v);
      std::string sub;
      Cat& c = cats[categoria(producto(v.get("producto")), sub)];
      double t = num(v.get("total"));
      // V takes every line, Subs only those with a subcategory, so the parts may add up to less
      // than the whole: 100 with one and 40 without give V 140 and Subs 100.
      c.V += t;
      if (!sub.empty()) {
        c.ConSubs = true;
        c.Subs[sub] += t;
      }
    }
  }
  PagoLineas lineas = pagoLineas(ventas);
  std::unordered_map<std::string, double> medios = sumByMedio(lineas.filas);
  for (const auto& [tabla, x] :
       destinos([](const Data& y) -> const std::vector<Row>& { return y.rows("devoluciones"); })) {
    for (const Row& dv : *tabla) {
      if (!vigente(dv)) continue;
      std::string_view fecha = dv.get("fecha");
      if (double* g = enMeses(x, fecha)) *g -= num(dv.get("monto"));
      if (x.comp && fecha.substr(0, P.size()) == P) sumaComp.devolucion(dv);
      if (!x.delMes || fecha.substr(0, p.Mes.size()) != p.Mes) continue;
      devs.push_back(&dv);
      sumaMes.devolucion(dv);
      std::string sub;
      Cat& c = cats[categoria(producto(dv.get("producto")), sub)];
      double m = num(dv.get("monto"));
      // A return counts in the month of its own fecha, whenever the sale was made, so a category
      // with returns and no sales ends up negative.
      c.V -= m;
      // All sales have been walked by now, so ConSubs is final. A category whose sales had no
      // subcategory shows only its total, not a list made of returns alone.
      if (!sub.empty() && c.ConSubs) c.Subs[sub] -= m;
    }
  }
  // A method that appears only in returns starts from 0 here and comes out negative.
  for (const auto& [k, v] : devPorMedio(devs)) medios[k] -= v;

  const VentasMes vm = sumaMes.fin();
  p.Nv = vm.Nv;

  avisar(p, f);
  if (fp) {
    avisar(p, *fp);
    const VentasMes antes = sumaComp.fin();
    // At least one sale is required a year earlier; returns alone do not bring up the comparison.
    if (antes.Nv > 0) {
      p.Comp = true;
      p.CompLabel = mesLabel(P);
      p.CompVentasAntes = antes.Neto;
      p.CompGanAntes = antes.Neto - antes.Costo;
      // The text is empty when the earlier amount is not above 0, as with a month that made a
      // loss. The Sube flags are set from the amounts regardless, and equal amounts count as a
      // rise.
      p.CompVentas = pctCambio(vm.Neto, antes.Neto);
      p.CompVentasSube = vm.Neto >= antes.Neto;
      p.CompGan = pctCambio(vm.Neto - vm.Costo, p.CompGanAntes);
      p.CompGanSube = vm.Neto - vm.Costo >= p.CompGanAntes;
    }
  }
  p.VerContador = canPage(rol, "contador");
  IVAMes iva = ivaMes(d, p.Mes);
  if (muestraIVA(p.Mes, hoy, iva, cfg)) p.IVA = std::move(iva);

  // Expenses; a voided one is left out, as the accountant's report does.
  double gastos = 0;
  std::map<std::string, double> porCat;
  for (const Row& g : d.rows("gastos")) {
    if (!blanco(g.get("anulada")) || !delMes(g, p.Mes)) continue;
    double m = num(g.get("monto"));
    gastos += m;
    porCat[g.get("categoria")] += m;
  }
  // Sales net of returns over the number of distinct sales: 9000 over 3 gives 3000. A month with
  // no sales gives 0 instead of a division by zero.
  p.Ticket = p.Nv > 0 ? vm.Neto / p.Nv : 0;

  Agg a = agg(vivo);
  std::map<std::string, double> cli, prov;
  // Debts and payments come as separate sums, so they are netted by name first. Only balances
  // above 0 are then added: one customer owing 500 and another 200 in credit give 500, not 300.
  for (const auto& [k, v] : a.CliDeuda) cli[*k] += v;
  for (const auto& [k, v] : a.CliCob) cli[*k] -= v;
  for (const auto& [k, v] : a.ProvDeuda) prov[*k] += v;
  for (const auto& [k, v] : a.ProvPag) prov[*k] -= v;
  for (const auto& [k, v] : cli)
    if (v > 0) p.DebenCli += v;
  for (const auto& [k, v] : prov)
    if (v > 0) p.DebesProv += v;
  for (const Row& pr : vivo.rows("productos")) {
    double st = stock(a, pr);
    // Stock at or below 0 adds no value, so a negative count does not lower the worth of the rest.
    if (st > 0) p.ValStock += num(pr.get("costo")) * st;
    if (estado(cfg, a, pr) != "OK") ++p.Reponer;
  }

  p.MesDesde = p.Mes + "-01";
  p.MesHasta = ultimoDia(p.Mes);
  // The counter's best sellers over the month, names of products gone kept.
  p.Top = masVendidos(
      d, PeriodoVendidos{.desde = p.MesDesde, .hasta = p.MesHasta, .conBorrados = true}, 5);
  for (TopP& t : p.Top) {
    // A best seller no longer among the live products keeps its name and units sold, with stock 0
    // and both flags false.
    const Row* pr = producto(t.N);
    t.Stock = pr ? stock(a, *pr) : 0;
    t.Kg = pr && esKg(pr);
    t.Serv = pr && esServicio(*pr);
  }

  for (const auto& [n, c] : cats) p.PorCatProd.push_back({n, c.V, porMonto(c.Subs)});
  std::stable_sort(p.PorCatProd.begin(), p.PorCatProd.end(),
                   [](const CatVenta& x, const CatVenta& y) { return x.V > y.V; });

  p.Merma = mermaEntre(d, p.MesDesde, p.MesHasta);
  p.VerMerma = canPage(rol, "merma");

  std::map<std::string, double> porMedio;
  for (const auto& [k, v] : medios)
    if (std::fabs(v) >= 0.005) porMedio[k] = v;
  p.PorMedio = porMonto(porMedio);
  p.PorCat = porMonto(porCat);

  // Chart months of a closed year: their archive's sums replace the live ones.
  {
    size_t i = 0;
    for (const FuenteMes& fc : archivos) {
      avisar(p, fc);
      if (!fc.archivada()) continue;
      for (const auto& [m, v] : sumasArchivo[i++]) grafico[m] = v;
    }
  }
  // Starting at 0 keeps negative months from setting the scale; if none is positive, every H is 0.
  // The heights need a second loop because the maximum is known only after the last month: with a
  // maximum of 2000, 500 gives 25 and -500 gives -25.
  double max = 0;
  for (auto it = p.Meses.rbegin(); it != p.Meses.rend(); ++it) {
    double v = grafico[*it];
    max = std::max(max, v);
    p.Bars.push_back({mesLabel(*it).substr(0, 3), v, 0, *it});
  }
  for (Bar& b : p.Bars) b.H = max > 0 ? static_cast<int>(b.V / max * 100) : 0;

  p.Ventas = redondear(vm.Neto);
  p.Costo = redondear(vm.Costo);
  p.Gastos = redondear(gastos);
  // Subtracts the rounded figures so that the numbers on the page agree with each other. Sales of
  // 1000.4 and costs of 300.6 show as 1000 and 301 with a profit of 699, where rounding 699.8
  // would show 700.
  p.Ganancia = p.Ventas - p.Costo;
  p.Neto = p.Ganancia - p.Gastos;
  return p;
}

namespace {

constexpr int kAltoGrafico = 160;
constexpr int kAnchoColumna = 56;

void vistaPanel(const PanelData& p, Vista& v) {
  v.set("Mes", p.Mes).set("MesLabel", p.MesLabel);
  v.set("TipPanel", "Cómo te fue en el mes. Elegí otro mes arriba a la derecha.");
  v.set("TipGane", "Lo que vendiste menos lo que te costó la mercadería vendida.");
  v.set("TipNeto", "La ganancia bruta menos los gastos del mes.");
  v.set("TipMerma",
        "Lo que perdiste por merma, roturas y faltantes. Ya salió del stock y no se resta del "
        "resultado neto.");
  v.set("TipCat", "Cada producto cuenta en la categoría que tiene hoy.");
  if (p.VerContador) v.fila("VerContador").set("Link", "/contador?mes=" + escaparQuery(p.Mes));
  for (const std::string& m : p.Meses) {
    Vista& o = v.fila("Meses").set("Val", m);
    if (m == p.Mes) o.si("Sel");
  }
  v.setNum("Ventas", p.Ventas).setNum("Costo", p.Costo).setNum("Ganancia", p.Ganancia);
  v.setNum("Gastos", p.Gastos)
      .setNum("Neto", p.Neto)
      .set("ClaseNeto", p.Neto >= 0 ? "good" : "bad");
  v.setNum("Ticket", p.Ticket).setInt("Nv", p.Nv);
  v.setNum("DebenCli", p.DebenCli).setNum("DebesProv", p.DebesProv).setNum("ValStock", p.ValStock);
  v.setInt("Reponer", p.Reponer);
  v.setNum("Merma", p.Merma).set("ClaseMerma", p.Merma > 0 ? " bad" : "");
  if (p.VerMerma)
    v.fila("VerMerma").set("Link", "/merma?desde=" + p.MesDesde + "&hasta=" + p.MesHasta);
  if (p.Comp) {
    Vista& c = v.fila("Comp").set("CompLabel", p.CompLabel);
    c.set("TipComp",
          "Contra el mismo mes del año anterior. Un mes que todavía no terminó da, claro, menos.");
    // An empty change text becomes a dash, and the earlier amount is still shown beside it.
    c.set("CompVentas", p.CompVentas.empty() ? "—" : p.CompVentas)
        .set("ClaseVentas", p.CompVentasSube ? "sube" : "baja")
        .setNum("CompVentasAntes", p.CompVentasAntes);
    c.set("CompGan", p.CompGan.empty() ? "—" : p.CompGan)
        .set("ClaseGan", p.CompGanSube ? "sube" : "baja")
        .setNum("CompGanAntes", p.CompGanAntes);
  }
  if (p.IVA) vistaIVA(v.fila("ConIVA").incluir("IVAMES", "ivames"), *p.IVA);
  const int ancho = kAnchoColumna * static_cast<int>(p.Bars.size());
  v.setInt("AnchoGrafico", ancho).setInt("AltoSvg", kAltoGrafico + 40);
  for (size_t i = 0; i < p.Bars.size(); ++i) {
    const Bar& b = p.Bars[i];
    // A negative month is drawn with no height; H keeps its value.
    int alto = b.H > 0 ? b.H * kAltoGrafico / 100 : 0;
    int x = static_cast<int>(i) * kAnchoColumna;
    Vista& f = v.fila("Bar")
                   .set("Label", b.Label)
                   .setNum("V", b.V)
                   .setInt("H", b.H)
                   .set("Mes", b.Mes)
                   .setInt("X", x + 10)
                   .setInt("Y", 20 + kAltoGrafico - alto)
                   .setInt("Alto", alto)
                   .setInt("XTexto", x + kAnchoColumna / 2)
                   .setInt("YCorto", 20 + kAltoGrafico - alto - 4)
                   .setInt("YLabel", 20 + kAltoGrafico + 16);
    // Months at or below 0 get no amount above the bar.
    if (b.V > 0) f.fila("Corto").set("C", montoCorto(b.V));
  }
  for (const TopP& t : p.Top)
    v.fila("Top")
        .set("N", t.N)
        .set("U", qtyKg(t.U, t.Kg))
        .set("Stock", t.Serv ? "—" : qtyKg(t.Stock, t.Kg));
  v.si("SinTop", p.Top.empty());
  for (const KV& kv : p.PorMedio) v.fila("PorMedio").set("K", kv.K).setNum("V", kv.V);
  v.si("SinMedio", p.PorMedio.empty());
  for (const KV& kv : p.PorCat) v.fila("PorCat").set("K", kv.K).setNum("V", kv.V);
  v.si("SinCat", p.PorCat.empty());
  for (const CatVenta& c : p.PorCatProd) {
    Vista& f = v.fila("CatProd").set("Cat", c.Cat).setNum("V", c.V);
    for (const KV& s : c.Subs) f.fila("Sub").set("K", s.K).setNum("V", s.V);
  }
  v.si("SinCatProd", p.PorCatProd.empty());
}

}  // namespace

void panel(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  // The query text goes in unchecked because panelData falls back to the current month itself. The
  // role decides only the two link flags, VerContador and VerMerma; the figures are the same for
  // every role.
  PanelData p = panelData(a.s, r.query.get("mes"), u.Rol);
  Vista v;
  vistaPanel(p, v);
  PageOptions o{.tpl = "panel", .title = "Panel", .active = "panel"};
  o.avisos = p.Avisos;
  render(a, w, r, &u, o, v);
}

}  // namespace tarvelo
