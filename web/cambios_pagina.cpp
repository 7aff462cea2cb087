/*
 * Filters the change log by the query text q and copies the result into the template model row by
 * row. The handler keeps the read guard in scope until render returns.
 */
#include "web/cambios_pagina.h"

#include "store/candado.h"

namespace tarvelo {

void vistaCambios(const CambiosData& d, Vista& v) {
  v.set("Q", d.Q).set("Accion", "/cambios");
  v.set("Ayuda",
        "Quién cambió qué en productos, clientes, proveedores o la configuración, con el campo, "
        "la hora y los valores de antes y después. También cada anulación de una venta, compra, "
        "cobro o pago, con quién, cuánto y por qué, y la plata cargada con fecha de otro día.");
  for (const auto& c : d.Rows) {
    Vista& f = v.fila("Rows");
    f.set("Cuando", c.Cuando).set("Usuario", c.Usuario).set("Tabla", c.Tabla);
    f.set("Registro", c.Registro).set("Campo", c.Campo).set("Antes", c.Antes);
    f.set("Despues", c.Despues);
  }
  // An empty table has two explanations: a search for "pan" without rows sets SinCoincidencias,
  // and no rows without a search sets Vacio.
  v.si("SinCoincidencias", d.Rows.empty() && !d.Q.empty());
  v.si("Vacio", d.Rows.empty() && d.Q.empty());
}

void cambios(App& a, Respuesta& w, Pedido& r, const User& u) {
  LecturaGuard g(a.s.mu);
  Vista v;
  vistaCambios(cambiosFilas(a.s.D.Cambios, r.query.get("q")), v);
  render(a, w, r, &u, {.tpl = "cambios", .title = "Registro de cambios", .active = "cambios"}, v);
}

}  // namespace tarvelo
