/*
 * Both handlers test the add right first and then pass the work on: the GET to the shared sale
 * screen, the POST through a length check, parsing and the save. In the POST, the first stage that
 * fails ends the request with a redirect.
 */
#include "sales/presu.h"
#include "sales/presu_guardar.h"
#include "sales/textos_posteados.h"
#include "sales/venta_pantalla.h"
#include "store/permisos.h"
#include "web/errores.h"
#include "web/router.h"

namespace tarvelo {

void presuGet(App& a, Respuesta& w, const Pedido& r, const User& u) {
  if (!can(u.Rol, kTablaPresu, accion::add)) return sinPermiso(a, w, r, &u);
  pantallaVenta(a, w, r, u, true);
}

void presuPost(App& a, Respuesta& w, Pedido& r, const User& u) {
  if (!can(u.Rol, kTablaPresu, accion::add))
    return redir(w, r, "/t/presupuestos", "", "No tenés permiso para armar presupuestos.");
  const Campos& f = r.form();
  // Runs on the raw fields before parsing, so an overlong text ends the request before
  // guardarPresu can create a customer from it.
  if (Status m = textoLargo({{campoDe(kTablaPresu, "cliente"), f.get("cliente")},
                             {campoDe(tabla::clientes, "whatsapp"), f.get("cliente_wa")}});
      !m.ok())
    return redir(w, r, "/presupuesto", "", m.message());
  Result<PedidoPresu> p = leerPedidoPresu(f);
  if (!p.ok()) return redir(w, r, "/presupuesto", "", p.error());
  PresuGuardado g = guardarPresu(a.s, *p, u);
  if (!g.err.empty()) return redir(w, r, g.url, "", g.err);
  if (!g.warn.empty()) return redirAviso(w, r, g.url, "", g.warn);
  redir(w, r, g.url, g.ok, "");
}

}  // namespace tarvelo
