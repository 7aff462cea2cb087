/*
 * Picks the manual sections a role may see and builds the help page from them, with index and
 * sections in the same order.
 */
#include "web/ayuda.h"

#include "store/users.h"

namespace tarvelo {

std::vector<Sec> seccionesAyuda(std::string_view rol) {
  std::vector<Sec> out;
  for (const auto& s : manual())
    if (s.Key != "actualizar" || rol == rol::admin) out.push_back(s);
  return out;
}

void ayuda(App& a, Respuesta& w, Pedido& r, const User& u) {
  Vista v;
  bool primera = true;
  for (const auto& s : seccionesAyuda(u.Rol)) {
    v.fila("Indice").set("Key", s.Key).set("Title", s.Title);
    Vista& f = v.fila("Secs");
    f.set("Key", s.Key).set("Title", s.Title).set("Body", s.Body);
    // Abierta is true for the first section shown and false for the rest.
    f.si("Abierta", primera);
    primera = false;
  }
  render(a, w, r, &u, {.tpl = "ayuda", .title = "Ayuda y manuales", .active = "ayuda"}, v);
}

}  // namespace tarvelo
