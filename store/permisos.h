// Rights of the roles: `can` for an action on a table, `canPage` for a page.
//
// Both are pure decisions over the fixed role keys (store/users.h) and touch no
// shared data. Row-level limits on top of these (movements of other days, a
// cashier's own expenses) are in store/fechas.h.
#pragma once

#include <string_view>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// Actions of `can`.
namespace accion {
inline constexpr std::string_view view = "view";
inline constexpr std::string_view add = "add";
inline constexpr std::string_view edit = "edit";
inline constexpr std::string_view del = "del";
}  // namespace accion

// Page keys of `canPage`, as the router's guarded routes name them.
namespace pagina {
inline constexpr std::string_view caja = "caja";
inline constexpr std::string_view ayuda = "ayuda";
inline constexpr std::string_view precios = "precios";
inline constexpr std::string_view panel = "panel";
inline constexpr std::string_view merma = "merma";
inline constexpr std::string_view exportar = "export";
inline constexpr std::string_view aumento = "aumento";
inline constexpr std::string_view contador = "contador";
inline constexpr std::string_view config = "config";
inline constexpr std::string_view usuarios = "usuarios";
inline constexpr std::string_view cambios = "cambios";
inline constexpr std::string_view cierres = "cierres";
inline constexpr std::string_view actualizar = "actualizar";
}  // namespace pagina

// True when the role may do the action ("view", "add", "edit", "del") on the
// table. Unknown roles and actions are refused; an unknown table gets the
// role's general rule (admin and gerente all, contador and consulta view).
bool can(std::string_view rol, std::string_view tabla, std::string_view accion);

// True when the role may open the page. An unknown page key is for admin only.
bool canPage(std::string_view rol, std::string_view pagina);

// True when the role may import rows into the table from a spreadsheet: never
// presupuestos; otherwise the right to add rows to the table and the export
// page's right.
bool puedeImportar(std::string_view rol, std::string_view tabla);

// True when the role may type its own sale price at the counter and in quotes:
// administrators and managers, everyone when the settings allow it.
bool preciosLibres(const Config& c, std::string_view rol);
// The same for one product: a service's price is always typed.
bool precioLibre(const Config& c, std::string_view rol, const Row& producto);

}  // namespace tarvelo
