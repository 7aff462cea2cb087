/*
 * Builds the exchange page in two stages: armarCambio turns the opened sale, its live lines and
 * the product list into a plain CambioData, and vistaCambio turns that into the template's model
 * and the JSON for the page script. The two cambioData forms differ only in where the lines and
 * the stock come from. cambioGet checks the right, the sale and whether it may be exchanged, in
 * that order, and holds the read lock to the end because the rows it uses are pointers into the
 * document.
 */
#include "sales/cambio_pagina.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "sales/cambio_lineas.h"
#include "sales/derechos_venta.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/pagos.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "store/variantes.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {

namespace {

// Drops the noise of binary fractions: with escala 1000, 0.30000000000000004 becomes 0.3.
double aDecimales(double v, double escala) { return std::round(v * escala) / escala; }

// The variants of every product at once, under the key variantesDe compares
// product names by, each list in the order variantesDe gives.
std::unordered_map<std::string, std::vector<const Row*>> variantesPorNombre(const Data& d) {
  std::unordered_map<std::string, std::vector<const Row*>> out;
  // Grouping once spares a pass over variantes for each product. The lists hold pointers into the
  // table, so the map must not outlive the caller's lock.
  for (const Row& v : d.rows(tabla::variantes))
    out[clavePlegada(recorta(v.get("producto")))].push_back(&v);
  for (auto& par : out)
    std::stable_sort(par.second.begin(), par.second.end(),
                     [](const Row* x, const Row* y) { return ordenVar(*x, *y); });
  return out;
}

std::vector<ProductoPagina> productosParaLlevar(const Data& d, const Agg& a) {
  const auto variantes = variantesPorNombre(d);
  std::vector<ProductoPagina> out;
  out.reserve(d.rows(tabla::productos).size());
  for (const Row& p : d.rows(tabla::productos)) {
    const std::string& nombre = p.get("nombre");
    const double precio = price(d.Config, p);
    auto it = variantes.find(clavePlegada(recorta(nombre)));
    if (it == variantes.end()) {
      out.push_back(ProductoPagina{.nombre = nombre,
                                   .base = nombre,
                                   .codigo = p.get("codigo"),
                                   .precio = precio,
                                   .stock = aDecimales(stock(a, p), 1000),
                                   .servicio = esServicio(p),
                                   .kg = esKg(p)});
      continue;
    }
    // A product with variants is offered only through them, not by its bare name as a separate
    // entry: the variant gives the code and the stock, the product gives the price. kg and
    // servicio keep their defaults here.
    for (const Row* v : it->second) {
      const std::string lab = varLabel(*v);
      out.push_back(ProductoPagina{.nombre = lab.empty() ? nombre : nombre + " · " + lab,
                                   .base = nombre,
                                   .codigo = v->get("codigo"),
                                   .precio = precio,
                                   .stock = aDecimales(stockVar(a, *v), 1000)});
    }
  }
  std::sort(out.begin(), out.end(), [](const ProductoPagina& x, const ProductoPagina& y) {
    return antes(x.nombre, y.nombre);
  });
  return out;
}

CambioData armarCambio(const Data& d, const Agg& a, const User& u, const Row& abierta,
                       std::string_view item, const std::vector<const Row*>& lineas) {
  CambioData c;
  const Config& cfg = d.Config;
  c.ID = abierta.get("id");
  c.Nro = abierta.get("nro");
  c.Fecha = dmy(abierta.get("fecha"));
  c.Cliente = abierta.get("cliente");
  c.Pago = medioTxt(abierta);
  c.CC = cfg.cuenta_corriente;
  c.Dias = diasCambio(cfg);
  c.Desc = num(abierta.get("descuento"));
  // The sale's own discount wins; the customer's is looked up only when the sale has none. A sale
  // at 5 keeps 5 even if the customer has 10 now.
  if (c.Desc == 0) c.Desc = descuentoCliente(d, c.Cliente);
  const bool jefe = u.Rol == rol::admin || u.Rol == rol::gerente;
  // For a sale of another day only an admin or gerente gets this set; on the sale's own day the
  // role does not matter.
  c.PlataOK = abierta.get("fecha") == today() || jefe;

  const bool sinCliente = recorta(c.Cliente).empty();
  // Without a customer there is nobody to owe the amount, so the current account is left out of
  // the choices.
  for (std::string& m : mediosOK(cfg))
    if (!(sinCliente && esCuentaCorriente(cfg, m))) c.Medios.push_back(std::move(m));
  // Chosen from the filtered list, so this has to come after the loop.
  c.MedioDef = canonMedio(c.Medios, abierta.get("medio"));

  const auto devuelto = devueltoPorLinea(d);
  for (const Row* l : lineas) {
    if (!vigente(*l)) continue;
    const std::string& id = l->get("id");
    auto it = devuelto.find(id);
    const double cant = num(l->get("cantidad"));
    // What was sold less what came back: 3 less 1 leaves 2. Rounding matters with kilos: 0.3 sold
    // with 0.1 and 0.2 returned would otherwise leave a tiny nonzero rest.
    const double disp = aDecimales(cant - (it == devuelto.end() ? 0 : it->second), 1e6);
    if (disp <= kCasiCero) continue;
    c.Trae.push_back(CambioTrae{.ID = id,
                                .Prod = prodTxt(*l),
                                .Base = l->get("producto"),
                                .Kg = lineaKg(*l),
                                .Disp = disp,
                                .Cant = cant,
                                .PU = num(l->get("precio_unit")),
                                .Desc = num(l->get("descuento")),
                                .Elegi = !item.empty() && id == item});
  }
  // With one line and exactly one unit left there is nothing to choose, so it is preselected even
  // without an item.
  if (c.Trae.size() == 1 && c.Trae.front().Disp == 1) c.Trae.front().Elegi = true;
  c.Prods = productosParaLlevar(d, a);
  return c;
}

}  // namespace

CambioData cambioData(const Data& d, const User& u, const Row& abierta, std::string_view item) {
  return armarCambio(d, agg(d), u, abierta, item, lineasDeVenta(d, abierta));
}

CambioData cambioData(const Store& s, const User& u, const Row& abierta, std::string_view item) {
  return armarCambio(s.D, *aggVigente(s), u, abierta, item, lineasDeVenta(s, abierta));
}

void escribirTrae(JsonWriter& w, const std::vector<CambioTrae>& trae) {
  w.beginArray();
  for (const CambioTrae& t : trae) {
    w.beginObject();
    w.member("id", t.ID);
    w.member("prod", t.Prod);
    w.member("base", t.Base);
    w.memberBool("kg", t.Kg);
    w.memberNum("disp", t.Disp);
    w.memberNum("cant", t.Cant);
    w.memberNum("pu", t.PU);
    w.memberNum("desc", t.Desc);
    w.memberBool("elegi", t.Elegi);
    w.endObject();
  }
  w.endArray();
}

void escribirCamProds(JsonWriter& w, const std::vector<ProductoPagina>& prods) {
  w.beginArray();
  for (const ProductoPagina& p : prods) {
    w.beginObject();
    w.member("n", p.nombre);
    w.member("b", p.base);
    w.member("c", p.codigo);
    w.memberNum("p", p.precio);
    // k and v are left out when false, so the reader must take a missing key as no.
    if (p.kg) w.memberBool("k", true);
    w.memberNum("s", p.stock);
    if (p.servicio) w.memberBool("v", true);
    w.endObject();
  }
  w.endArray();
}

void vistaCambio(const CambioData& c, Vista& v) {
  v.set("ID", c.ID);
  v.set("Nro", c.Nro);
  if (!c.Nro.empty()) v.fila("ConNro").set("Nro", c.Nro);
  v.set("Fecha", c.Fecha);
  if (!c.Cliente.empty()) v.fila("ConCliente").set("Cliente", c.Cliente);
  v.set("Pago", c.Pago);
  v.setInt("Dias", c.Dias);
  // With nothing left to bring back, the payment choices and the lists for the script are not
  // filled at all.
  if (c.Trae.empty()) {
    v.si("SinTrae");
    return;
  }
  Vista& f = v.fila("ConTrae");
  f.set("ID", c.ID);
  for (const std::string& m : c.Medios) {
    Vista& o = f.fila("Medio");
    o.set("M", m);
    o.si("Sel", m == c.MedioDef);
  }
  // These writers refer to c instead of copying it, so c must live as long as they can run; in
  // cambioGet it is declared before the view and outlives it.
  f.setJson("Trae", [&c](JsonWriter& w) { escribirTrae(w, c.Trae); });
  f.setJson("Prods", [&c](JsonWriter& w) { escribirCamProds(w, c.Prods); });
  f.setJson("Cfg", [&c](JsonWriter& w) {
    w.beginObject();
    w.memberNum("desc", c.Desc);
    w.memberBool("plata", c.PlataOK);
    w.member("cc", c.CC);
    w.memberBool("cli", !recorta(c.Cliente).empty());
    w.endObject();
  });
}

void cambioGet(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, tabla::ventas, accion::add)) return sinPermiso(a, w, r, &u);
  // Taken after the check of the right, which needs no data from the store.
  LecturaGuard g(a.s.mu);
  const Data& d = a.s.D;
  const Row* abierta = ventaPorId(a.s, r.query.get("id"));
  if (!abierta) return noEsta(a, w, r, &u);
  if (Status no = cambioNoSe(d.Config, u, *abierta); !no.ok())
    return redir(w, r, "/t/ventas", "", no.message());
  CambioData c = cambioData(a.s, u, *abierta, r.query.get("item"));
  Vista v;
  vistaCambio(c, v);
  const std::string titulo =
      c.Nro.empty() ? std::string("Cambio de una venta") : "Cambio de la venta " + c.Nro;
  render(a, w, r, &u, {.tpl = "cambio", .title = titulo, .active = tabla::ventas}, v);
}

}  // namespace tarvelo
