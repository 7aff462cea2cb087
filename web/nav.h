// Navigation: the six sections of the top bar, the screens of each section
// that a role may use, and the values the layout needs to draw both bars.
//
// The tables are built on first use and only read afterwards; itemsDe and nav
// depend on the role alone and take no lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/app.h"

namespace tarvelo {

struct Seccion {
  std::string Key, Label, Icon, Sub;
};

// The sections in top-bar order: inicio vender comprar stock dinero sistema.
const std::vector<Seccion>& secciones();
const Seccion* buscarSeccionNav(std::string_view key);
// The screen icon of a page key ("" when none).
std::string iconoDe(std::string_view pagina);
// The section of a page key ("" when none).
std::string seccionDe(std::string_view pagina);
// The hub description of a page key ("" when none).
std::string descripcionDe(std::string_view pagina);

// The screens of a section that the role may use, in bar order; empty for
// "inicio" and for a key that is no section.
std::vector<NavItem> itemsDe(std::string_view rol, std::string_view sec);

// Fills Secs, SecKey, SecLabel and Sub of the page for the role.
void nav(Page& p, std::string_view rol);

}  // namespace tarvelo
