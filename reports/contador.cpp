/*
 * Builds the accountant's monthly report and gives it as a page or as an xlsx or PDF file.
 * contadorData gathers sales, refunds, cost, purchases, payments, expenses and VAT for one month.
 * vistaContador and contadorSet then lay out those same figures without summing the rows again, so
 * page and file agree for the same data. Both handlers hold the read lock from the gathering to
 * the output.
 */
#include "reports/contador.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "exchange/archivo.h"
#include "exchange/enviar.h"
#include "platform/clock.h"
#include "reports/meses.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "web/errores.h"

namespace tarvelo {

namespace {

// Sums smaller than this count as zero when the payment methods to list are chosen: less than half
// a cent is residue of floating arithmetic.
constexpr double kTol = 0.004;

// Compares as many characters as mes has: "2025-03" takes in "2025-03-17". An empty mes would
// match every row.
bool delMes(const Row& r, std::string_view mes) {
  return std::string_view(r.get("fecha")).substr(0, mes.size()) == mes;
}

// A month's rows of a table that are not voided, summed by the exact text of
// a field; the grand total keeps every row.
struct SumaMes {
  std::unordered_map<std::string, double> por;
  double total = 0;
};
SumaMes sumaMes(const Data& d, std::string_view tabla, std::string_view campo, std::string_view mes,
                bool compra) {
  SumaMes s;
  for (const Row& r : d.rows(tabla)) {
    if (!blanco(r.get("anulada")) || !delMes(r, mes)) continue;
    // Purchases are valued as quantity times unit cost, the other tables by their stored amount.
    double v = compra ? num(r.get("cantidad")) * num(r.get("costo_unit")) : num(r.get("monto"));
    s.por[r.get(campo)] += v;
    s.total += v;
  }
  return s;
}

std::vector<KV> porCategoria(const std::unordered_map<std::string, double>& m) {
  std::vector<KV> out;
  for (const auto& [k, v] : m) out.push_back({k, v});
  // Largest first; ties by name so pages and files are stable.
  std::sort(out.begin(), out.end(),
            [](const KV& a, const KV& b) { return a.V != b.V ? a.V > b.V : a.K < b.K; });
  return out;
}

// Looks up without inserting, so a method that had sales but no refunds reads 0 refunded.
double lee(const std::unordered_map<std::string, double>& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? 0 : it->second;
}

std::string ahoraTexto() {
  platform::LocalTime l = platform::toLocal(platform::now());
  return fmt::format("{:02d}/{:02d}/{:04d} {:02d}:{:02d}", l.day, l.month, l.year, l.hour,
                     l.minute);
}

}  // namespace

// For a past month the recorded VAT decides, whatever the shop's tax status is now; from the
// current month on, the present status decides. A shop that stops being registered in March still
// sees February's VAT. Months compare correctly as text because YYYY-MM has a fixed width.
bool muestraIVA(std::string_view mes, std::string_view hoy, const IVAMes& iva, const Config& c) {
  if (mes < hoy.substr(0, 7)) return iva.Hay;
  return c.empresa.IVA == kResponsableInscripto;
}

ContadorData contadorData(Store& s, std::string_view mesPedido) {
  s.mu.AssertReadHeld();
  ContadorData c;
  const std::string hoy = today();
  // A month that esMes refuses, or none at all, becomes the current one.
  c.Mes = esMes(mesPedido) ? std::string(mesPedido) : hoy.substr(0, 7);
  c.MesLabel = mesLabel(c.Mes);
  const Config& cfg = s.D.Config;
  c.CC = cfg.cuenta_corriente;
  for (platform::TimePoint t : mesesAtras(platform::now(), 24)) {
    std::string m = mesDe(t);
    c.Meses.push_back({m, mesLabel(m)});
  }

  // The row pointers collected below lead into this source's document, so f must live as long as
  // they are used.
  FuenteMes f = fuenteMes(s, c.Mes);
  c.Aviso = avisoFuente(f);
  const Data& d = f.datos();

  // Refunds count in the month of their own row, not in that of the sale: goods sold in February
  // and returned in March lower March.
  std::vector<const Row*> ventas, devs;
  for (const Row* v : vivas(d))
    if (delMes(*v, c.Mes)) ventas.push_back(v);
  for (const Row* v : devVivas(d))
    if (delMes(*v, c.Mes)) devs.push_back(v);
  PagoLineas lineas = pagoLineas(ventas);
  auto vendido = sumByMedio(lineas.filas);
  auto devuelto = devPorMedio(devs);

  // Every method of either sum, as one amount for ordering and filtering.
  std::unordered_map<std::string, double> claves;
  // The 1 only marks a method as present. Adding up sales minus refunds instead would make a
  // method with 800 sold and 800 returned look empty and lose its row.
  for (const auto& [k, v] : vendido)
    if (std::fabs(v) > kTol) claves[k] = 1;
  for (const auto& [k, v] : devuelto)
    if (std::fabs(v) > kTol) claves[k] = 1;
  // Guardado is the key into both sums, while K is the text shown.
  for (const LineaMedio& l : ordenMedios(claves, cfg.medios)) {
    MedioVenta m{
        .Medio = l.K, .Ventas = lee(vendido, l.Guardado), .Dev = lee(devuelto, l.Guardado)};
    // The totals add up the listed rows, so each column matches its total line. With 120000 sold
    // and 5000 returned, 115000 is the net.
    m.Neto = m.Ventas - m.Dev;
    c.TotV += m.Ventas;
    c.TotDev += m.Dev;
    c.TotNeto += m.Neto;
    c.Ventas.push_back(std::move(m));
  }

  VentasMes vm = ventasMes(d, c.Mes);
  c.Nv = vm.Nv;
  c.Costo = vm.Costo;
  // Net and cost both come from ventasMes, so the gross profit rests on one calculation and not on
  // the per-method totals above.
  c.Ganancia = vm.Neto - vm.Costo;

  SumaMes compras = sumaMes(d, "compras", "medio", c.Mes, true);
  SumaMes cobros = sumaMes(d, "cobros", "medio", c.Mes, false);
  SumaMes pagos = sumaMes(d, "pagos", "medio", c.Mes, false);
  // Expenses are grouped by category; the three sums above go by payment method.
  SumaMes gastos = sumaMes(d, "gastos", "categoria", c.Mes, false);
  c.Compras = kvs(ordenMedios(compras.por, cfg.medios));
  c.TotCompras = compras.total;
  c.Cobros = kvs(ordenMedios(cobros.por, cfg.medios));
  c.TotCobros = cobros.total;
  c.Pagos = kvs(ordenMedios(pagos.por, cfg.medios));
  c.TotPagos = pagos.total;
  c.GastosCat = porCategoria(gastos.por);
  c.Gastos = gastos.total;
  // Purchases are not subtracted: the cost of the goods sold is already in Ganancia, and stock
  // bought this month may be sold later. A profit of 40000 with 15000 of expenses leaves 25000.
  c.Resultado = c.Ganancia - c.Gastos;

  // The VAT is worked out before deciding whether to show it, because for past months muestraIVA
  // looks at the result. An empty c.IVA is what makes page and file leave the section out.
  IVAMes iva = ivaMes(d, c.Mes);
  if (muestraIVA(c.Mes, hoy, iva, cfg)) c.IVA = std::move(iva);
  return c;
}

expSet contadorSet(const ContadorData& c, const Config& cfg) {
  expSet e;
  e.Archivo = "informe_contador_" + c.Mes;
  e.Titulo = "Informe para el contador — " + c.MesLabel;
  e.Sub = "Generado el " + ahoraTexto();
  e.Preambulo = {cfg.negocio, e.Titulo, e.Sub};
  e.Cols = {"Sección", "Detalle", "Importe"};
  e.Tipos = {"text", "text", "money"};
  e.Nota = "Lo vendido en " + c.CC + " es venta fiada: no es plata que entró.";
  if (c.IVA)
    e.Nota +=
        " Los importes de IVA son una estimación con lo cargado en el sistema: los confirma tu "
        "contador.";
  // Each figure is a row of its own that repeats its section's name, so the three columns serve
  // every block of the report.
  auto fila = [&](std::string sec, std::string det, double v) {
    e.Filas.push_back({std::move(sec), std::move(det), v});
  };
  auto vacia = [&] { e.Filas.emplace_back(); };
  fila("Resumen", "Ventas (menos devoluciones)", c.TotNeto);
  fila("Resumen", "Costo de lo vendido", c.Costo);
  fila("Resumen", "Ganancia bruta", c.Ganancia);
  fila("Resumen", "Gastos", c.Gastos);
  fila("Resumen", "Resultado neto", c.Resultado);
  vacia();
  const char* vpm = "Ventas por medio de pago";
  for (const MedioVenta& m : c.Ventas) fila(vpm, m.Medio, m.Ventas);
  fila(vpm, "Total vendido", c.TotV);
  // Refunds are written as negative amounts, so the sales total and the refund total add up to the
  // net line after them: 120000 and -5000 give 115000. Without refunds the section is left out.
  if (c.TotDev != 0) {
    const char* dpm = "Devoluciones por medio de pago";
    for (const MedioVenta& m : c.Ventas)
      if (m.Dev != 0) fila(dpm, m.Medio, -m.Dev);
    fila(dpm, "Total devuelto", -c.TotDev);
  }
  fila(vpm, "Total neto (ventas menos devoluciones)", c.TotNeto);
  // The total line is written even when the list is empty, so a month without purchases still
  // shows its 0.
  auto bloque = [&](const char* sec, const std::vector<KV>& l, const char* tot, double v) {
    vacia();
    for (const KV& kv : l) fila(sec, kv.K, kv.V);
    fila(sec, tot, v);
  };
  bloque("Compras por medio de pago", c.Compras, "Total compras", c.TotCompras);
  bloque("Cobros a clientes por medio de pago", c.Cobros, "Total cobrado", c.TotCobros);
  bloque("Pagos a proveedores por medio de pago", c.Pagos, "Total pagado", c.TotPagos);
  bloque("Gastos por categoría", c.GastosCat, "Total gastos", c.Gastos);
  if (c.IVA) {
    const IVAMes& i = *c.IVA;
    const char* sec = "IVA (estimado: lo confirma tu contador)";
    vacia();
    // Kept in a variable because it is walked twice, first for the sales lines and then for the
    // purchases.
    std::vector<IVAFila> filas = i.Filas();
    for (const IVAFila& r : filas) {
      fila(sec, "Ventas sin IVA " + r.Alic, r.VNeto);
      // The exempt rate has no VAT amount to show, so it gets only its net line.
      if (r.Alic != "Exento") fila(sec, "IVA de ventas " + r.Alic, r.VIVA);
    }
    fila(sec, "Total ventas sin IVA", i.VentasNeto);
    fila(sec, "Total IVA de ventas", i.VentasIVA);
    for (const IVAFila& r : filas) {
      fila(sec, "Compras sin IVA " + r.Alic, r.CNeto);
      if (r.Alic != "Exento") fila(sec, "IVA de compras " + r.Alic, r.CIVA);
    }
    fila(sec, "Total compras sin IVA", i.ComprasNeto);
    fila(sec, "Total IVA de compras", i.ComprasIVA);
    // The label carries the sign and the amount is written as positive: -3200 appears as 3200 in
    // favour. Zero goes under the VAT to pay.
    if (i.Diferencia >= 0)
      fila(sec, "Diferencia del mes: IVA a pagar (estimada: la confirma tu contador)",
           i.Diferencia);
    else
      fila(sec, "Diferencia del mes: saldo a favor (estimada: la confirma tu contador)",
           -i.Diferencia);
    fila(sec, "Ventas sin IVA menos costo sin IVA: ganancia sin IVA", i.GananciaNeta);
  }
  return e;
}

void vistaIVA(Vista& v, const IVAMes& i) {
  v.set("TipIVA",
        "Una estimación con el IVA de lo que vendiste y compraste este mes, según lo cargado en "
        "el sistema. La confirma tu contador.");
  v.setNum("VentasNeto", i.VentasNeto).setNum("VentasIVA", i.VentasIVA);
  v.setNum("ComprasNeto", i.ComprasNeto).setNum("ComprasIVA", i.ComprasIVA);
  // Title and amount follow the same rule as in contadorSet. The class differs at zero: the title
  // still says there is VAT to pay, but the figure is marked good because nothing is owed.
  bool aPagar = i.Diferencia >= 0;
  v.set("TitDif", aPagar ? "IVA a pagar" : "Saldo a favor");
  v.setNum("Dif", aPagar ? i.Diferencia : -i.Diferencia);
  v.set("ClaseDif", i.Diferencia > 0 ? "bad" : "good");
  v.setNum("GananciaNeta", i.GananciaNeta);
  std::vector<IVAFila> filas = i.Filas();
  // ConFilas is added only when there are rates to list, so an empty month gives the template no
  // table.
  if (filas.empty()) return;
  Vista& t = v.fila("ConFilas");
  for (const IVAFila& r : filas)
    t.fila("Fila")
        .set("Alic", r.Alic)
        .setNum("VNeto", r.VNeto)
        .setNum("VIVA", r.VIVA)
        .setNum("CNeto", r.CNeto)
        .setNum("CIVA", r.CIVA);
}

namespace {

// Takes the refund as a positive amount and puts the minus in front; no refunds show as a dash.
std::string devTxt(double dev) { return dev == 0 ? "—" : "-" + money(dev); }

void vistaContador(const ContadorData& c, Vista& v) {
  v.set("TipInforme",
        "El resumen del mes que te pide tu contador: lo vendido por medio de pago, lo que "
        "costó, los gastos, las compras, los cobros y los pagos. Bajalo en Excel o PDF y "
        "mandáselo.");
  v.set("Mes", c.Mes).set("MesLabel", c.MesLabel);
  v.set("LinkXlsx", "/contador/xlsx?mes=" + escaparQuery(c.Mes));
  v.set("LinkPdf", "/contador/pdf?mes=" + escaparQuery(c.Mes));
  for (const MesOpt& m : c.Meses) {
    Vista& o = v.fila("Meses").set("Val", m.Val).set("Label", m.Label);
    // A month outside the offered list is still reported, with no option marked.
    if (m.Val == c.Mes) o.si("Sel");
  }
  // The order of this table is the order of the tiles, and each id is also tested below to choose
  // the colour.
  struct Tile {
    const char* id;
    const char* label;
    double v;
    const char* tip;
  } tiles[] = {
      {"contador-neto", "Ventas (menos devoluciones)", c.TotNeto,
       "Todo lo vendido en el mes, por cualquier medio, menos lo que devolviste."},
      {"contador-costo", "Costo de lo vendido", c.Costo,
       "Lo que te costó la mercadería que vendiste, con el costo que tenía cada producto al "
       "venderlo."},
      {"contador-ganancia", "Ganancia bruta", c.Ganancia,
       "Ventas menos el costo de lo vendido, antes de los gastos."},
      {"contador-gastos", "Gastos", c.Gastos, "Los gastos cargados en el mes (no anulados)."},
      {"contador-resultado", "Resultado neto", c.Resultado,
       "La ganancia bruta menos los gastos: lo que te quedó en el mes."},
  };
  for (const Tile& t : tiles) {
    Vista& f =
        v.fila("Tile").set("Id", t.id).set("Label", t.label).setNum("V", t.v).set("Tip", t.tip);
    std::string clase;
    // Only the net result is coloured, and a result of zero counts as good.
    if (std::string_view(t.id) == "contador-resultado") clase = c.Resultado >= 0 ? " good" : " bad";
    f.set("Clase", clase);
  }
  for (const MedioVenta& m : c.Ventas)
    v.fila("Medio")
        .set("Clase", "")
        .set("Medio", m.Medio)
        .setNum("Ventas", m.Ventas)
        .set("DevTxt", devTxt(m.Dev))
        .setNum("Neto", m.Neto);
  // The totals use the same row template as the methods, with their own class; a month without any
  // method shows the empty notice in place of the totals.
  if (c.Ventas.empty())
    v.si("SinVentas");
  else
    v.fila("Medio")
        .set("Clase", "tot")
        .set("Medio", "TOTAL")
        .setNum("Ventas", c.TotV)
        .set("DevTxt", devTxt(c.TotDev))
        .setNum("Neto", c.TotNeto);
  struct Bloque {
    const char* id;
    const char* titulo;
    // Points into c, which outlives this table, so the lists are not copied.
    const std::vector<KV>* l;
    double tot;
    const char* vacio;
  } bloques[] = {
      {"contador-compras", "Compras por medio de pago", &c.Compras, c.TotCompras,
       "Sin compras en el mes."},
      {"contador-cobros", "Cobros a clientes", &c.Cobros, c.TotCobros, "Sin cobros en el mes."},
      {"contador-pagos", "Pagos a proveedores", &c.Pagos, c.TotPagos, "Sin pagos en el mes."},
      {"contador-gastoscat", "Gastos por categoría", &c.GastosCat, c.Gastos,
       "Sin gastos en el mes."},
  };
  for (const Bloque& b : bloques) {
    Vista& f = v.fila("Bloque").set("Id", b.id).set("Titulo", b.titulo);
    // The four lists share one included template, and each brings the text to show when it is
    // empty.
    kvt(f.incluir("KV", "kvtabla"), *b.l, b.tot, b.vacio);
  }
  if (c.IVA) vistaIVA(v.fila("ConIVA").incluir("IVAMES", "ivames"), *c.IVA);
}

}  // namespace

void contador(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  ContadorData c = contadorData(a.s, r.query.get("mes"));
  Vista v;
  vistaContador(c, v);
  PageOptions o{.tpl = "contador", .title = "Informe para el contador", .active = "contador"};
  if (!c.Aviso.empty()) o.avisos.push_back(c.Aviso);
  render(a, w, r, &u, o, v);
}

void contadorOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  std::string fmt = r.param("fmt");
  // The format is checked before the lock is taken, so a wrong address never waits for it or
  // computes the report.
  if (fmt != "xlsx" && fmt != "pdf") {
    noEsta(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  ContadorData c = contadorData(a.s, r.query.get("mes"));
  send(a, w, fmt, contadorSet(c, a.s.D.Config));
}

}  // namespace tarvelo
