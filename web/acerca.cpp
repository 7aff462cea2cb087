/*
 * Fills the about template with the version, the business name, the contact text and a computer
 * code left empty for anyone but an administrator, then passes it to render.
 */
#include "web/acerca.h"

#include "store/candado.h"
#include "store/users.h"
#include "web/equipo.h"
#include "web/formato_web.h"

namespace tarvelo {

void acerca(App& a, Respuesta& w, Pedido& r, const User& u) {
  std::string negocio;
  {
    // The block releases the lock before render, which takes the read lock again.
    LecturaGuard g(a.s.mu);
    negocio = a.s.D.Config.negocio;
  }
  // Only an administrator may be asked for the computer code by support.
  std::string mach = u.Rol == rol::admin ? codigoComputadora() : std::string();
  std::string contac = contacto();
  Vista v;
  v.set("Version", kVersion).set("Negocio", negocio).set("Mach", mach);
  v.set("Contacto", contac).si("ConContacto", !contac.empty()).si("SinContacto", contac.empty());
  v.si("ConMach", !mach.empty());
  render(a, w, r, &u, {.tpl = "acerca", .title = "Acerca de", .active = "acerca"}, v);
}

}  // namespace tarvelo
