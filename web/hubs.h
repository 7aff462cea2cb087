// Section hubs: GET /s/{sec}, the page of a section entered without choosing
// a screen, with its live figures and one big button per screen the role may
// use. The navigation tables and itemsDe live in web/nav.h.
//
// Locks: hub holds the store's read lock only while datosDe runs and renders
// after releasing it. datosDe reads the document given, with no lock of its
// own; it changes nothing. The figures are worked out on every visit from
// the rows (one aggregate pass plus a pass per figure); nothing is cached.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"
#include "web/nav.h"

namespace tarvelo {

class Router;

// One hub button: a screen of the section with its one-line description.
struct HubItem {
  std::string Key, Label, URL, Icon, Desc;
};
// One hub figure, already formatted, with the help text of its question mark.
struct HubDato {
  std::string Label, Valor, Tip;
  bool operator==(const HubDato&) const = default;
};
// The record of the template "hub".
struct HubData {
  Seccion Sec;
  std::vector<HubItem> Items;
  std::vector<HubDato> Datos;
};

// The figures of a section for a role, in their order; none for "inicio" and
// for a key that is no section. Missing or unreadable numbers count as 0.
std::vector<HubDato> datosDe(const Data& d, std::string_view sec, std::string_view rol);

// GET /s/{sec}: no such section or "inicio" -> 303 to "/"; a section with no
// screen for the role -> "/" with "No tenés permiso para entrar ahí.".
void hub(App& a, Respuesta& w, Pedido& r, const User& u);

// The count of open quotes (computed state "Pendiente") for the figure of
// the "vender" hub, installed by the sales subsystem before serving and only
// read afterwards; without it the figure is 0.
using ContarPresupuestos = std::function<size_t(const Data&, std::string_view hoy)>;
void fijarPresupuestosAbiertos(ContarPresupuestos f);

// Binds GET /s/{sec} (no page key: any logged-in user reaches it).
void registrarRutasSecciones(App& a, Router& r);

}  // namespace tarvelo
