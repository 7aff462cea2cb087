/*
 * Serves the page of one quote in three steps. presuVer checks the right and finds the rows,
 * armarPresuVer works out the figures, the allowed actions and the message, and vistaPresuVer
 * turns that record into the template's model without reading the store. A new fact for the page
 * therefore goes into PresuVerData first and into the model second.
 */
#include "sales/presu_ver.h"

#include "sales/presu_texto.h"
#include "sales/token_pagina.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/json_writer.h"
#include "store/permisos.h"
#include "web/errores.h"
#include "web/whatsapp.h"

namespace tarvelo {

namespace {

// The customer's WhatsApp field: the first customer named like the quote's
// (ignoring case); "" without a customer.
std::string telefonoCliente(const Data& d, std::string_view cliente) {
  if (cliente.empty()) return {};
  for (const Row& c : d.rows("clientes"))
    if (igualPlegado(c.get("nombre"), cliente)) return c.get("whatsapp");
  return {};
}

}  // namespace

PresuVerData armarPresuVer(const Store& s, const User& u, const std::vector<const Row*>& rows,
                           std::string_view hoy, std::string_view hecho) {
  s.mu.AssertReadHeld();
  PresuVerData d;
  std::vector<PresuFila> fs = presuFilas(rows, hoy);
  // front() needs at least one row; presuVer answers 404 for an empty list before it gets here.
  d.F = std::move(fs.front());
  for (const Row* r : rows) d.Subtotal += num(r->get("cantidad")) * num(r->get("precio_unit"));
  // Lines adding up to 1000 with a total of 900 give 100; a total above the sum gives 0, not a
  // negative discount.
  d.DescMonto = std::max(0.0, d.Subtotal - d.F.Total);
  d.RI = presuConIVA(s.D.Config, rows);
  if (d.RI) d.IVA = ivaContenido(s.D, rows);
  // Tested on the stored state, not on d.F.Estado, which was worked out against hoy.
  const bool abierto = !presuCerrado(rows.front()->get("estado"));
  d.CanVender = abierto && can(u.Rol, "ventas", accion::add);
  d.CanEditar = abierto && can(u.Rol, kTablaPresu, accion::edit);
  d.CanCopiar = can(u.Rol, kTablaPresu, accion::add);
  d.CanVentas = can(u.Rol, "ventas", accion::view);
  d.Texto = textoPresu(s.D.Config, d.F);
  WALink wa = waLink(telefonoCliente(s.D, d.F.Cliente), d.Texto);
  d.WA = std::move(wa.URL);
  d.HasWA = wa.ConNumero;
  // Any other text in the query leaves Hecho empty, so it never reaches the page's data.
  if (tokenValido(hecho)) d.Hecho = std::string(hecho);
  d.Usuario = u.Usuario;
  return d;
}

void vistaPresuVer(const PresuVerData& d, Vista& v) {
  const PresuFila& f = d.F;
  // The number is a path segment here and a query value in the links below, hence the two
  // different escapes.
  const std::string ruta = "/presupuestos/" + escaparPorciento(f.Nro);
  v.set("Nro", f.Nro).set("Tag", f.Tag).set("Estado", f.Estado);
  v.set("Fecha", dmy(f.Fecha)).set("Valido", dmy(f.Valido)).set("Usuario", f.Usuario);
  if (!f.Cliente.empty()) v.fila("ConCliente").set("Cliente", f.Cliente);

  // At most one of these notes is set; a pending quote gets none.
  if (f.Estado == estadoPresu::aceptado) {
    Vista& a = v.fila("Aceptado");
    a.set("Venta", f.Venta);
    if (d.CanVentas) {
      Vista& l = a.fila("VerVenta");
      l.set("URL", "/t/ventas?q=" + escaparQuery(f.Venta));
      // The receipt is addressed by the sale's id, so a quote holding only the sale number gets
      // just the link to the list.
      if (!f.VentaID.empty())
        l.fila("Comprobante").set("URL", "/comprobante/" + escaparPorciento(f.VentaID));
    }
  } else if (f.Estado == estadoPresu::rechazado) {
    Vista& r = v.fila("Rechazado");
    if (!f.Motivo.empty()) r.fila("ConMotivo").set("Motivo", f.Motivo);
  } else if (f.Estado == estadoPresu::vencido) {
    v.si("Vencido");
  }

  v.set("PDF", ruta + "/pdf").set("WA", d.WA);
  if (d.CanVender) v.fila("Vender").set("URL", "/venta?presu=" + escaparQuery(f.Nro));
  if (d.CanEditar) v.fila("Editar").set("URL", "/presupuesto?editar=" + escaparQuery(f.Nro));
  if (d.CanCopiar) v.fila("Copiar").set("URL", "/presupuesto?copiar=" + escaparQuery(f.Nro));
  // Without a number the page tells two cases apart: the quote names no customer, or it names one
  // for whom no usable number was found.
  if (!d.HasWA) {
    if (f.Cliente.empty())
      v.si("SinWAniCliente");
    else
      v.fila("SinWA").set("Cliente", f.Cliente);
  }

  for (const PresuRenglon& l : f.Items) {
    Vista& lv = v.fila("Linea");
    lv.set("Prod", l.Prod).set("Cant", l.Cant).set("Precio", money(l.Precio));
    lv.set("Lista", money(l.Lista)).si("Kg", l.Kg);
  }
  // Subtotal is an unrounded sum, so a difference within the tolerance is not shown as a discount.
  if (d.DescMonto > kTolPlata) {
    Vista& s = v.fila("ConDesc");
    s.set("Subtotal", money(d.Subtotal)).set("Desc", qty(f.Desc));
    s.set("DescMonto", money(d.DescMonto));
  }
  v.set("Total", money(f.Total));
  if (d.RI) v.fila("RI").set("IVA", money(d.IVA));
  v.set("Texto", d.Texto);

  v.setJson("Datos", [&](JsonWriter& w) {
    w.beginObject();
    w.member("hecho", d.Hecho);
    w.member("usuario", d.Usuario);
    w.endObject();
  });
}

void presuVer(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kTablaPresu, accion::view)) {
    sinPermiso(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  const std::vector<const Row*> rows = presuRows(a.s.D, r.param("nro"));
  if (rows.empty()) {
    noEsta(a, w, r, &u);
    return;
  }
  PresuVerData d = armarPresuVer(a.s, u, rows, today(), r.query.get("hecho"));
  Vista v;
  vistaPresuVer(d, v);
  render(a, w, r, &u,
         {.tpl = "presupuesto", .title = "Presupuesto " + d.F.Nro, .active = "presupuestos"}, v);
}

}  // namespace tarvelo
