/*
 * Works out one day's cash by payment method and turns it into the page's model. cajaData chooses
 * the document for the date's month, collects the matching rows of each table, sums them per
 * method and compares the drawer with the cash counted; vistaCaja only lays out that result. The
 * rows are held as pointers into the document, so the read lock and the month's source must last
 * until the sums are done. The finished CajaData holds no such pointers.
 */
#include "reports/caja.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

#include "exchange/archivo.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/rows.h"

namespace tarvelo {

namespace {

// The rows of one table that belong to the day and the user filter.
struct Filtro {
  // Both references borrow from the CajaData being filled, which must outlive the filter.
  const std::string& dia;
  const std::string& usuario;
  // The date must match as exact text, the user only ignoring case; an empty user lets everybody's
  // rows through.
  bool vale(const Row& r) const {
    return r.get("fecha") == dia && (usuario.empty() || igualPlegado(r.get("usuario"), usuario));
  }
};

std::vector<const Row*> delDia(const Data& d, std::string_view tabla, const Filtro& f,
                               bool soloVivas) {
  std::vector<const Row*> out;
  for (const Row& r : d.rows(tabla)) {
    if (f.vale(r) && (!soloVivas || vigente(r))) out.push_back(&r);
  }
  return out;
}

// The day's movements, gathered once.
struct Dia {
  std::vector<const Row*> ventas;  // live sale lines
  PagoLineas lineas;               // the same with split payments by leg
  std::unordered_map<std::string, double> ventasPorMedio;
  std::unordered_map<std::string, double> devPorMedio;
  std::vector<const Row*> cobros, gastos, compras, pagos;
};

// Sum of the rows' amount whose medio equals the method ignoring case.
template <class Monto>
double sumaMedio(const std::vector<const Row*>& filas, std::string_view medio, Monto monto) {
  double t = 0;
  for (const Row* r : filas) {
    if (igualPlegado(r->get("medio"), medio)) t += monto(*r);
  }
  return t;
}

double monto(const Row& r) { return num(r.get("monto")); }
// A purchase's amount is worked out from its quantity and unit cost: 12 at 350.50 give 4206.
double costoCompra(const Row& r) { return num(r.get("cantidad")) * num(r.get("costo_unit")); }

// A method's row. mismas: the spellings whose sales and refunds count for it
// (the configured name alone; every case variant for a method not configured).
CajaRow fila(const Dia& d, const std::string& medio, const std::vector<std::string>& mismas,
             bool cuentaCorriente) {
  CajaRow r;
  r.Medio = medio;
  // Sales and refunds are already summed by spelling, so this adds up the entries of the given
  // spellings, and one without an entry adds nothing. The other four sums scan the rows ignoring
  // case.
  auto exacto = [&mismas](const std::unordered_map<std::string, double>& m) {
    double t = 0;
    for (const auto& n : mismas) {
      auto it = m.find(n);
      if (it != m.end()) t += it->second;
    }
    return t;
  };
  // On the current account no money moves at the time of the sale or purchase, so V, G, Cp and Dv
  // stay 0. What was sold and bought that way is reported apart, in VCC and CCC.
  if (!cuentaCorriente) {
    r.V = exacto(d.ventasPorMedio);
    r.G = sumaMedio(d.gastos, medio, monto);
    r.Cp = sumaMedio(d.compras, medio, costoCompra);
    r.Dv = exacto(d.devPorMedio);
  }
  r.Co = sumaMedio(d.cobros, medio, monto);
  r.Pg = sumaMedio(d.pagos, medio, monto);
  // With Co 2000, V 10000, G 1500, Cp 3000, Pg 500 and Dv 1000 the net is 6000.
  r.Sal = r.Co + r.V - r.G - r.Cp - r.Pg - r.Dv;
  return r;
}

// Tests the six parts and not Sal: a method with 5000 in and 5000 out nets 0 but did have
// movements, and its row must stay.
bool todoCero(const CajaRow& r) {
  return r.V == 0 && r.Co == 0 && r.G == 0 && r.Cp == 0 && r.Pg == 0 && r.Dv == 0;
}

void sumar(CajaRow& t, const CajaRow& r) {
  t.V += r.V;
  t.Co += r.Co;
  t.G += r.G;
  t.Cp += r.Cp;
  t.Pg += r.Pg;
  t.Dv += r.Dv;
  t.Sal += r.Sal;
}

// The methods of the day's movements that match no configured method ignoring
// case, one per folded spelling (the first in byte order names it), in byte
// order, each with every spelling it stands for.
std::map<std::string, std::vector<std::string>> mediosSueltos(const Dia& d, const Config& c) {
  std::set<std::string> vistos;
  for (const auto& [m, v] : d.ventasPorMedio) vistos.insert(m);
  for (const auto& [m, v] : d.devPorMedio) vistos.insert(m);
  for (const auto* lista : {&d.cobros, &d.gastos, &d.compras, &d.pagos}) {
    for (const Row* r : *lista) vistos.insert(r->get("medio"));
  }
  std::map<std::string, std::vector<std::string>> porClave;  // folded -> spellings, sorted
  for (const std::string& m : vistos) {
    bool configurado = std::any_of(c.medios.begin(), c.medios.end(),
                                   [&m](const std::string& x) { return igualPlegado(x, m); });
    // vistos runs in byte order, so each group is sorted too. If "MP" and "mp" fold to one key,
    // "MP" comes first and names the row for both.
    if (!configurado) porClave[clavePlegada(m)].push_back(m);
  }
  std::map<std::string, std::vector<std::string>> out;
  // The name is copied before the vector is moved away, because a pair builds its first member
  // first.
  for (auto& [k, spellings] : porClave) out.emplace(spellings.front(), std::move(spellings));
  return out;
}

// A blank opening amount counts as 0 and a blank count leaves HasContado false. If neither amount
// can be read, only the message about the opening one is kept.
void leerMontos(CajaData& c, double& apertura) {
  std::string_view ap = recorta(c.Apertura);
  apertura = 0;
  if (!ap.empty()) {
    NumLeido n = leerNum(ap);
    if (n) {
      apertura = n.valor;
    } else {
      c.ErrArqueo = "Efectivo con el que abriste: \"" + std::string(ap) +
                    "\" no es un número. Escribilo así: 10.000 o 10.000,50.";
    }
  }
  std::string_view co = recorta(c.Contado);
  if (co.empty()) return;
  NumLeido n = leerNum(co);
  if (n) {
    c.HasContado = true;
    c.ContadoN = n.valor;
  } else if (c.ErrArqueo.empty()) {
    c.ErrArqueo = "Efectivo que contaste: \"" + std::string(co) +
                  "\" no es un número. Escribilo así: 150.000 o 150.000,50.";
  }
}

}  // namespace

CajaData cajaData(Store& s, const Campos& query) {
  s.mu.AssertReadHeld();
  CajaData c;
  const std::string fecha = query.get("fecha");
  // A date that fechaReal refuses becomes today's, so the month can be cut from c.Fecha below.
  c.Fecha = fechaReal(fecha) ? fecha : today();
  c.Usuario = query.get("usuario");
  c.Apertura = query.get("apertura");
  c.Contado = query.get("contado");
  for (const User& u : s.D.Users) c.Usuarios.push_back(u.Usuario);
  std::sort(c.Usuarios.begin(), c.Usuarios.end());
  double apertura = 0;
  leerMontos(c, apertura);

  const Config& cfg = s.D.Config;
  FuenteMes fuente = fuenteMes(s, std::string_view(c.Fecha).substr(0, 7));
  c.Aviso = avisoFuente(fuente);
  const Data& d = fuente.datos();
  const Filtro f{c.Fecha, c.Usuario};
  Dia dia;
  dia.ventas = delDia(d, "ventas", f, true);
  // Money is summed from these lines, where a split payment goes to each of its methods.
  // dia.ventas keeps the unsplit rows for counting sales.
  dia.lineas = pagoLineas(dia.ventas);
  dia.ventasPorMedio = sumByMedio(dia.lineas.filas);
  dia.devPorMedio = devPorMedio(delDia(d, "devoluciones", f, true));
  dia.cobros = delDia(d, "cobros", f, true);
  dia.gastos = delDia(d, "gastos", f, false);  // expenses are never voided
  dia.compras = delDia(d, "compras", f, true);
  dia.pagos = delDia(d, "pagos", f, true);

  auto esCC = [&cfg](std::string_view m) { return igualPlegado(m, cfg.cuenta_corriente); };
  bool primero = true;
  // The drawer's row is added even when all its parts are zero, because the expected cash comes
  // from it: an opening of 10000 and a net of 6000 give 16000. Other methods without movements get
  // no row.
  auto agregar = [&](const CajaRow& r, bool cajon) {
    if (cajon) {
      c.Ef = r.Medio;
      c.Flujo = r.Sal;
      c.Deberia = apertura + r.Sal;
    } else if (todoCero(r)) {
      return;
    }
    sumar(c.Tot, r);
    c.Rows.push_back(r);
  };
  // Only the first configured method is the drawer. With none configured, Ef stays empty and the
  // page is told there is no drawer.
  for (const std::string& m : cfg.medios) {
    agregar(fila(dia, m, {m}, esCC(m)), primero);
    primero = false;
  }
  for (const auto& [m, spellings] : mediosSueltos(dia, cfg)) {
    agregar(fila(dia, m, spellings, esCC(m)), false);
  }
  c.Tot.Medio = kTotalDelDia;

  // A sale has one row per line, so the distinct keys are counted: three lines with the same key
  // are one sale.
  std::unordered_set<std::string> claves;
  for (const Row* v : dia.ventas) claves.insert(ventaClave(*v));
  c.Nv = static_cast<int>(claves.size());
  c.VCC = sumMedioFold(dia.lineas.filas, cfg.cuenta_corriente);
  c.CCC = sumaMedio(dia.compras, cfg.cuenta_corriente, costoCompra);

  // An unreadable amount, the opening one included, cancels the verdict, since the expected cash
  // would rest on a figure nobody typed.
  if (c.HasContado && c.ErrArqueo.empty()) {
    // Rounding to the cent removes the residue of floating sums, so that vistaCaja can compare
    // with exactly zero.
    c.Dif = centavos(c.ContadoN - c.Deberia);
  } else {
    c.HasContado = false;
  }
  return c;
}

}  // namespace tarvelo

namespace tarvelo {

namespace {

// The typed amounts are not stored anywhere, so the links must carry them with the date and the
// user for the file to show the same count as the page.
std::string enlaceDescarga(const CajaData& c, std::string_view fmt) {
  return "/caja/" + std::string(fmt) + "?fecha=" + escaparQuery(c.Fecha) +
         "&usuario=" + escaparQuery(c.Usuario) + "&apertura=" + escaparQuery(c.Apertura) +
         "&contado=" + escaparQuery(c.Contado);
}

void vistaFila(Vista& f, const CajaRow& r, const char* clase) {
  f.set("Clase", clase).set("Medio", r.Medio);
  f.setNum("V", r.V).setNum("Co", r.Co).setNum("G", r.G).setNum("Cp", r.Cp);
  f.setNum("Pg", r.Pg).setNum("Dv", r.Dv).setNum("Sal", r.Sal);
}

}  // namespace

void vistaCaja(const CajaData& c, Vista& v) {
  v.setJson("Datos", [&c](JsonWriter& w) {
    w.beginObject();
    w.memberNum("flujo", c.Flujo);
    w.memberBool("hayCajon", !c.Ef.empty());
    w.endObject();
  });
  v.set("LinkXlsx", enlaceDescarga(c, "xlsx")).set("LinkPdf", enlaceDescarga(c, "pdf"));
  v.set("Fecha", c.Fecha);
  for (const std::string& u : c.Usuarios) {
    Vista& o = v.fila("Usu");
    o.set("U", u);
    o.si("Sel", u == c.Usuario);
  }
  v.setNum("Deberia", c.Deberia).set("Ef", c.Ef);
  v.set("ErrArqueo", c.ErrArqueo).si("SinErr", c.ErrArqueo.empty());
  v.set("Apertura", c.Apertura).set("Contado", c.Contado);
  if (c.HasContado) {
    Vista& x = v.fila("Veredicto");
    // Dif is counted minus expected: 15500 counted against 16000 gives -500, shown as 500 missing.
    if (c.Dif < 0) {
      x.set("Clase", "falta").set("Texto", "Faltan " + money(-c.Dif));
    } else if (c.Dif > 0) {
      x.set("Clase", "sobra")
          .set("Texto", "Sobran " + money(c.Dif) + " (puede ser una venta sin cargar)");
    } else {
      x.set("Clase", "justo").set("Texto", "Cerró justo.");
    }
  } else {
    v.si("SinVeredicto");
  }
  v.setInt("Nv", c.Nv).setNum("VCC", c.VCC).setNum("CCC", c.CCC);
  for (const CajaRow& r : c.Rows) vistaFila(v.fila("Fila"), r, "");
  // The totals go last through the same row template, told apart by their class.
  vistaFila(v.fila("Fila"), c.Tot, "tot");
}

void caja(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  CajaData c = cajaData(a.s, r.query);
  Vista v;
  vistaCaja(c, v);
  PageOptions o{.tpl = "caja", .title = "Caja", .active = "caja"};
  if (!c.Aviso.empty()) o.avisos.push_back(c.Aviso);
  render(a, w, r, &u, o, v);
}

}  // namespace tarvelo
