/*
 * Builds the page of one section from its figures and its screens. hub settles the section and the
 * role's screens first, so a refused visit never reads the document; datosDe then turns the rows
 * into formatted strings, which hub copies into the view for the template. datosDe branches on the
 * section key and leaves figures out by role, so two users can see different figures in the same
 * section. The open-quote count comes from a function installed from outside.
 */
#include "web/hubs.h"

#include <set>

#include "store/agg.h"
#include "store/ajustes.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/users.h"
#include "web/router.h"

namespace tarvelo {

namespace {

// Roles that never see costs.
bool sinCostos(std::string_view rolKey) {
  return rolKey == rol::vendedor || rolKey == rol::cajero || rolKey == rol::deposito;
}

// The static sits inside the function, so it exists from the first call on, even one made during
// static initialisation. No lock guards the reference handed out, hence the setter must be done
// before requests read it.
ContarPresupuestos& contarPresupuestos() {
  static ContarPresupuestos f;
  return f;
}

// Calling an empty std::function throws std::bad_function_call; the test gives 0 instead when no
// counter was installed.
size_t presupuestosAbiertos(const Data& d, std::string_view hoy) {
  const ContarPresupuestos& f = contarPresupuestos();
  return f ? f(d, hoy) : 0;
}

}  // namespace

void fijarPresupuestosAbiertos(ContarPresupuestos f) { contarPresupuestos() = std::move(f); }

std::vector<HubDato> datosDe(const Data& d, std::string_view sec, std::string_view rolKey) {
  std::vector<HubDato> out;
  auto dato = [&](std::string label, std::string valor, std::string tip) {
    out.push_back(HubDato{std::move(label), std::move(valor), std::move(tip)});
  };
  const std::string T = today();
  // Months are matched as text: with T "2024-03-09", M is "2024-03", so M + "-01" is the first day
  // and a date that starts with M falls in this month.
  const std::string M = T.substr(0, 7);
  auto cuenta = [](size_t n) { return fstr(static_cast<double>(n)); };

  if (sec == "vender") {
    Agg ag = agg(d);
    // A sale of three products has three rows under one ventaClave; the set folds them into one,
    // so sales are counted and not rows.
    std::set<std::string> ventasHoy;
    for (const Row* v : vivas(d))
      if (v->get("fecha") == T) ventasHoy.insert(ventaClave(*v));
    dato("Vendido hoy", money(ventasNetas(d, T, T)),
         "Suma de las ventas de hoy, en todos los medios de pago, menos lo devuelto.");
    dato("Ventas de hoy", cuenta(ventasHoy.size()),
         "Cuántas ventas se hicieron hoy (una venta con varios productos cuenta una).");
    dato("Vendido este mes", money(ventasNetas(d, M + "-01", M + "-31")),
         "Desde el día 1 del mes hasta hoy.");
    dato("Me deben", money(saldosPositivos(d, "clientes", ag.CliDeuda, ag.CliCob)),
         "Lo que te deben tus clientes por ventas en cuenta corriente.");
    if (can(rolKey, "presupuestos", accion::view))
      dato("Presupuestos pendientes", cuenta(presupuestosAbiertos(d, T)),
           "Presupuestos vigentes que todavía no pasaron a venta ni se rechazaron.");
  } else if (sec == "comprar") {
    Agg ag = agg(d);
    // For these roles the figure is left out altogether, not shown as 0.
    if (!sinCostos(rolKey)) {
      double comprado = 0;
      for (const Row& c : d.rows("compras"))
        if (c.get("fecha").starts_with(M) && vigente(c))
          comprado += num(c.get("cantidad")) * num(c.get("costo_unit"));
      dato("Comprado este mes", money(comprado),
           "Mercadería que te entró este mes, a lo que te costó.");
    }
    dato("Les debo", money(saldosPositivos(d, "proveedores", ag.ProvDeuda, ag.ProvPag)),
         "Lo que les debés a tus proveedores por compras en cuenta corriente.");
    dato("Proveedores", cuenta(d.rows("proveedores").size()),
         "Cuántos proveedores tenés cargados.");
  } else if (sec == "stock") {
    Agg ag = agg(d);
    size_t reponer = 0;
    double valor = 0;
    for (const Row& p : d.rows("productos")) {
      if (estado(d.Config, ag, p) != "OK") ++reponer;
      if (esServicio(p)) continue;
      double st = stock(ag, p);
      // Negative stock adds nothing: -3 units at a cost of 100 would otherwise take 300 off the
      // value of the other products.
      if (st > 0) valor += num(p.get("costo")) * st;
    }
    dato("Productos", cuenta(d.rows("productos").size()),
         "Cuántos productos tenés en el catálogo.");
    dato("A reponer", cuenta(reponer), "Productos sin stock o en el mínimo.");
    if (!sinCostos(rolKey))
      dato("Valor del stock", money(valor),
           "Cuánta plata tenés parada en mercadería, a lo que te costó.");
    if (canPage(rolKey, pagina::merma))
      dato("Merma del mes", money(mermaEntre(d, M + "-01", T)),
           "Lo que perdiste en mercadería este mes (mermas, roturas, vencimientos y faltantes), "
           "a lo que te costó.");
  } else if (sec == "dinero") {
    // These pointers aim at rows inside d, so they hold only while d stays unchanged, which hub's
    // read lock ensures.
    std::vector<const Row*> hoy;
    for (const Row* v : vivas(d))
      if (v->get("fecha") == T) hoy.push_back(v);
    double entro = 0;
    PagoLineas pl = pagoLineas(hoy);
    // Lines on account bring no money in today. A sale of 1000 paid 400 in cash and 600 on account
    // adds 400 here; the 600 enters through cobros on the day it is collected.
    for (const Row* l : pl.filas)
      if (!esCuentaCorriente(d.Config, l->get("medio"))) entro += num(l->get("total"));
    for (const Row& c : d.rows("cobros"))
      if (c.get("fecha") == T && vigente(c)) entro += num(c.get("monto"));
    double salio = 0, mes = 0;
    for (const Row& g : d.rows("gastos")) {
      // An expense of today goes into both sums, since T itself starts with M.
      const std::string& f = g.get("fecha");
      if (f == T) salio += num(g.get("monto"));
      if (f.starts_with(M)) mes += num(g.get("monto"));
    }
    dato("Entró hoy", money(entro),
         "Ventas cobradas y cobros de cuenta corriente de hoy, en todos los medios.");
    dato("Salió hoy", money(salio), "Gastos cargados hoy.");
    dato("Gastos del mes", money(mes), "Todo lo cargado en Gastos desde el día 1.");
  } else if (sec == "sistema") {
    size_t activos = 0;
    for (const auto& u : d.Users)
      if (u.Activo) ++activos;
    dato("Usuarios activos", cuenta(activos), "Personas que pueden entrar al sistema.");
    dato("Versión", std::string(kVersion),
         "El número del programa instalado. Cambia con cada actualización.");
  }
  return out;
}

void hub(App& a, Respuesta& w, Pedido& r, const User& u) {
  std::string key = r.param("sec");
  const Seccion* s = buscarSeccionNav(key);
  if (!s || s->Key == "inicio") return w.redirigir(303, "/");
  std::vector<NavItem> items = itemsDe(u.Rol, s->Key);
  if (items.empty()) return redir(w, r, "/", "", "No tenés permiso para entrar ahí.");
  HubData h;
  h.Sec = *s;
  for (auto& it : items)
    h.Items.push_back(HubItem{it.Key, it.Label, it.URL, it.Icon, descripcionDe(it.Key)});
  {
    // The figures leave this scope as finished strings, so the view can be filled and rendered
    // while others write to the store.
    LecturaGuard g(a.s.mu);
    h.Datos = datosDe(a.s.D, s->Key, u.Rol);
  }
  Vista v;
  v.set("Icon", h.Sec.Icon).set("Label", h.Sec.Label).set("Sub", h.Sec.Sub);
  if (!h.Datos.empty()) {
    Vista& c = v.fila("ConDatos");
    for (const auto& d : h.Datos)
      c.fila("Datos").set("Label", d.Label).set("Valor", d.Valor).set("Tip", d.Tip);
  }
  for (const auto& it : h.Items)
    v.fila("Items")
        .set("URL", it.URL)
        .set("Icon", it.Icon)
        .set("Label", it.Label)
        .set("Desc", it.Desc);
  render(a, w, r, &u, {.tpl = "hub", .title = s->Label, .active = s->Key}, v);
}

void registrarRutasSecciones(App& a, Router& r) {
  // The handler keeps a reference to a, so the App must outlive the router.
  r.manejar("GET", "/s/{sec}", [&a](Respuesta& w, Pedido& p, const User& u) { hub(a, w, p, u); });
}

}  // namespace tarvelo
