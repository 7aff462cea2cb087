/*
 * Turns a request for the counter page into a record, the record into a template model, and the
 * model into the rendered page, for a sale or for a quote. The query is read into a plain struct,
 * then armarVenta fills the settings that depend on the user and lets one of the two modes adjust
 * them, loading an existing quote when the query names one. vistaVenta works from that finished
 * record alone, so choices about state and rights are already settled there. The page is built and
 * rendered under a single read lock, so the whole of it shows the same document.
 */
#include "sales/venta_pantalla.h"

#include <algorithm>
#include <cmath>

#include "sales/paga_con.h"
#include "sales/presu.h"
#include "sales/token_pagina.h"
#include "sales/venta_catalogo.h"
#include "store/candado.h"
#include "store/descuentos.h"
#include "store/dias.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/permisos.h"
#include "store/users.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {
namespace {

// Days a quote stays valid when the configured number is below 1.
constexpr int64_t kPresuDiasBase = 15;

// Must run before the mode functions: modoPresupuesto counts from the Hoy set here and clears Comp
// and Hecho, and both modes may replace the Err taken from the query.
void llenarAjustes(VentaData& v, const Config& c, const User& u, const ConsultaVenta& q) {
  const std::string& r = u.Rol;
  v.CanProd = can(r, "productos", accion::add);
  v.Medios = mediosOK(c);
  v.CC = c.cuenta_corriente;
  v.Comp = q.c;
  v.PrecioEditable = preciosLibres(c, r);
  v.CanFecha = r == rol::admin;
  v.Hoy = today();
  v.TicketOn = !c.ticket_ancho.empty();
  v.TicketAncho = c.ticket_ancho;
  v.TicketAuto = c.ticket_auto;
  v.Bloquear = c.bloquear_sin_stock;
  v.CanAbrir = can(r, "aperturas", accion::add);
  v.Usuario = u.Usuario;
  v.CanCrearCli = can(r, "clientes", accion::add);
  if (tokenValido(q.hecho)) v.Hecho = q.hecho;
  v.Billetes = billetesVuelto(c);
  v.Msg = q.ok.value_or("");
  v.Err = q.err;
  v.Avisos = q.warn;
  // Change is read only along with ok. A negative or NaN amount becomes 0, because std::max keeps
  // its first argument unless the second compares greater.
  if (q.ok) v.Vuelto = std::max(0.0, num(q.vu));
  v.DescMax = topeDescuento(c, r);
}

// The quote number of a query value, trimmed.
std::string numero(std::string_view s) { return std::string(recorta(s)); }

// The first row speaks for the whole quote. No rows also gives an empty state, so callers test
// filas.empty() to tell a missing quote from one with a blank estado.
std::string estadoDe(const std::vector<const Row*>& filas) {
  return filas.empty() ? "" : filas.front()->get("estado");
}

// Starts from a blank quote, then tries editar and, only when that is empty, copiar. A failed
// look-up leaves the blank form in place with Err explaining why.
void modoPresupuesto(VentaData& v, const Data& d, const ConsultaVenta& q) {
  v.Presu = true;
  v.Titulo = "Nuevo presupuesto";
  v.Comp.clear();
  v.Hecho.clear();
  // A setting of 0 or -3 gives 15 days; a setting of 1 or more is used as it is.
  int64_t dias = d.Config.presu_dias < 1 ? kPresuDiasBase : d.Config.presu_dias;
  v.Valido = sumarDias(v.Hoy, dias);
  if (std::string nro = numero(q.editar); !nro.empty()) {
    auto filas = presuRows(d, nro);
    std::string estado = estadoDe(filas);
    if (filas.empty()) {
      v.Err = "El presupuesto " + nro + " no existe.";
    } else if (estado == "Aceptado" || estado == "Rechazado") {
      v.Err = "El presupuesto " + nro + " ya está " + minusculas(estado) +
              ": no se puede cambiar. Para armar uno igual, tocá Copiar en el presupuesto.";
    } else if ((v.Carga = presuCarga(d, filas, "editar"))) {
      v.Titulo = "Editar presupuesto " + nro;
      const std::string& hasta = filas.front()->get("valido_hasta");
      // An earlier date gives way to the new default, and so does an empty one, which sorts before
      // any text. A quote that ends today keeps its date.
      v.Carga->Valido = hasta < v.Hoy ? v.Valido : hasta;
    }
  } else if (std::string nro = numero(q.copiar); !nro.empty()) {
    auto filas = presuRows(d, nro);
    if (filas.empty()) {
      v.Err = "El presupuesto " + nro + " no existe.";
    } else {
      v.Carga = presuCarga(d, filas, "copiar");
      // A copy is a new quote, so it takes the fresh validity and not the date of its source.
      if (v.Carga) v.Carga->Valido = v.Valido;
    }
  }
}

// Loads the quote's lines into the sale unless its state is Aceptado or Rechazado; any other state
// passes. The check for no rows comes first because the Aceptado message reads filas.front().
void presuAVenta(VentaData& v, const Data& d, const ConsultaVenta& q) {
  std::string nro = numero(q.presu);
  if (nro.empty()) return;
  auto filas = presuRows(d, nro);
  std::string estado = estadoDe(filas);
  if (filas.empty())
    v.Err = "Ese presupuesto no existe.";
  else if (estado == "Aceptado")
    v.Err = "El presupuesto " + nro + " ya pasó a venta (venta " + filas.front()->get("venta") +
            "): un presupuesto se cobra una sola vez.";
  else if (estado == "Rechazado")
    v.Err = "El presupuesto " + nro +
            " está rechazado: no se puede pasar a venta. Si el cliente cambió de idea, tocá "
            "Copiar en el presupuesto y armá uno nuevo.";
  else
    v.Carga = presuCarga(d, filas, "venta");
}

}  // namespace

ConsultaVenta consultaVenta(const Pedido& r) {
  ConsultaVenta q;
  q.c = r.query.get("c");
  q.hecho = r.query.get("hecho");
  // Presence is kept apart from the text because llenarAjustes reads the change whenever ok is in
  // the query, even with an empty value.
  if (r.query.has("ok")) q.ok = r.query.get("ok");
  q.err = r.query.get("err");
  q.warn = r.query.all("warn");
  q.vu = r.query.get("vu");
  q.presu = r.query.get("presu");
  q.editar = r.query.get("editar");
  q.copiar = r.query.get("copiar");
  return q;
}

VentaData armarVenta(const Data& d, const User& u, const ConsultaVenta& q, bool presu,
                     const Store* s) {
  VentaData v;
  llenarAjustes(v, d.Config, u, q);
  if (presu)
    modoPresupuesto(v, d, q);
  else
    presuAVenta(v, d, q);
  ResumenCatalogo r = s ? resumenCatalogo(*s) : resumenCatalogo(d);
  v.Cats = std::move(r.cats);
  v.SinProds = r.vacio;
  // Without a store both addresses stay empty, and vistaVenta then leaves out the two script rows.
  if (s) {
    v.CatalogoURL = direccionCatalogo(*s, !rolSinCostos(u.Rol));
    v.StockURL = direccionStock(*s);
  }
  return v;
}

namespace {

// What the page's script reads that is per request, as one JSON record; the
// catalogue's script adds Prods and CliDesc to it, the stock script Stock and
// Top.
void escribirDatos(JsonWriter& w, const VentaData& v) {
  w.beginObject();
  w.memberBool("PrecioEditable", v.PrecioEditable);
  w.memberBool("Bloquear", v.Bloquear);
  w.memberBool("CanAbrir", v.CanAbrir);
  w.stringList("Medios", v.Medios);
  w.key("Billetes");
  w.beginArray();
  // JSON has no form for infinity or NaN, so such a value is written as 0.
  for (double b : v.Billetes) w.number(std::isfinite(b) ? b : 0);
  w.endArray();
  w.member("CC", v.CC);
  w.memberNum("DescMax", v.DescMax);
  w.memberBool("Presu", v.Presu);
  // The key is written in both cases, with null for no loaded quote, so the script finds it every
  // time.
  w.key("Carga");
  if (v.Carga)
    escribirCarga(w, *v.Carga);
  else
    w.null();
  w.member("Valido", v.Valido);
  w.member("Usuario", v.Usuario);
  w.memberBool("CanCrearCli", v.CanCrearCli);
  w.member("Hecho", v.Hecho);
  w.member("Hoy", v.Hoy);
  w.memberBool("CanFecha", v.CanFecha);
  w.memberBool("ConError", !v.Err.empty() || !v.Avisos.empty());
  w.endObject();
}

}  // namespace

void vistaVenta(const VentaData& v, Vista& out) {
  out.setJson("Datos", [&](JsonWriter& w) { escribirDatos(w, v); });
  const bool mensajes = !v.Msg.empty() || !v.Err.empty() || !v.Avisos.empty();
  if (mensajes) {
    Vista& m = out.fila("Mensajes");
    // Fijo is off only for a plain success message: an error, a warning or change to hand back
    // turns it on.
    m.si("Fijo", !v.Err.empty() || !v.Avisos.empty() || v.Vuelto > 0);
    if (!v.Err.empty()) m.fila("Err").set("Err", v.Err);
    if (!v.Msg.empty()) {
      Vista& ok = m.fila("Ok");
      ok.set("Msg", v.Msg);
      if (v.Vuelto > 0) ok.fila("ConVuelto").setNum("Vuelto", v.Vuelto);
    }
    for (const auto& a : v.Avisos) m.fila("Aviso").set("Aviso", a);
    if (!v.Comp.empty() && !v.Msg.empty()) {
      Vista& c = m.fila("Comp");
      c.set("Comp", v.Comp);
      if (v.TicketOn) c.fila("Ticket").set("Comp", v.Comp).set("Ancho", v.TicketAncho);
    }
  }
  // Stands outside the message block, so it depends on Comp and the ticket settings but not on
  // Msg. In quote mode Comp was cleared, so it does not appear there.
  if (!v.Comp.empty() && v.TicketOn && v.TicketAuto) out.fila("TicketAuto").set("Comp", v.Comp);
  if (!v.CatalogoURL.empty()) out.fila("Catalogo").set("URL", v.CatalogoURL);
  if (!v.StockURL.empty()) out.fila("Stock").set("URL", v.StockURL);
  if (v.SinProds) {
    Vista& s = out.fila("SinProds").incluir("SINPRODS", "sinprods");
    s.si("CanProd", v.CanProd).si("SinCanProd", !v.CanProd);
  }
  if (v.Presu) {
    out.fila("Presu").set("Titulo", v.Titulo);
  } else {
    out.si("Venta");
  }
  for (const auto& c : v.Cats) out.fila("Cat").set("Cat", c);
  if (v.Presu) {
    out.fila("FormPresu").set("Valido", v.Valido);
  } else {
    Vista& f = out.fila("FormVenta");
    if (v.CanFecha) f.fila("Fecha").set("Hoy", v.Hoy);
  }
}

// The caller checks the user's right first, as ventaGet does; here the user only shapes what the
// page offers.
void pantallaVenta(App& a, Respuesta& w, const Pedido& r, const User& u, bool presu) {
  LecturaGuard g(a.s.mu);
  const Data& d = a.s.D;
  VentaData v = armarVenta(d, u, consultaVenta(r), presu, &a.s);
  Vista vista;
  vistaVenta(v, vista);
  if (presu)
    render(a, w, r, &u,
           {.tpl = "venta", .title = v.Titulo, .active = "presupuestos", .mensajesPropios = true},
           vista);
  else
    render(a, w, r, &u,
           {.tpl = "venta", .title = "Venta rápida", .active = "venta", .mensajesPropios = true},
           vista);
}

void ventaGet(App& a, Respuesta& w, const Pedido& r, const User& u) {
  // Decided before any lock is taken or any part of the page is built.
  if (!can(u.Rol, "ventas", accion::add)) {
    redir(w, r, "/", "", "No tenés permiso para cargar ventas.");
    return;
  }
  pantallaVenta(a, w, r, u, false);
}

}  // namespace tarvelo
