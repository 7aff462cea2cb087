// The help page: the short manuals of every part of the system, built into
// the program (web/templates/manual.tpl), and which of them a role sees.
//
// The manual table is made on first use and only read afterwards; the page
// takes no store lock (the manual does not depend on the data).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// One manual section: Key is also its anchor on the page; Body is HTML.
struct Sec {
  std::string Key, Title, Body;
};

// Every section, in page order.
const std::vector<Sec>& manual();

// The sections the role sees: all but "actualizar" unless the role is "admin".
std::vector<Sec> seccionesAyuda(std::string_view rol);

// GET /ayuda: the template "ayuda", page key "ayuda", title "Ayuda y manuales".
void ayuda(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
