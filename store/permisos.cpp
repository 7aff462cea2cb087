/*
 * Decides what a role may do from fixed rules written in code. can first rejects unknown actions,
 * then applies the refusals that bind every role, and only then asks porRol, which lets admin and
 * gerente through for whatever reaches it; a refusal moved after that call would not bind them.
 * canPage is a separate set of rules, and puedeImportar needs a yes from both. The price functions
 * also look at the settings and the product.
 */
#include "store/permisos.h"

#include <algorithm>
#include <array>

#include "store/agg.h"
#include "store/registry.h"
#include "store/users.h"

namespace tarvelo {
namespace {

using Lista = std::initializer_list<std::string_view>;

// Exact, case-sensitive match. A Lista only points at values that live until the end of the
// calling expression, so it must not be stored.
bool hay(Lista l, std::string_view x) { return std::find(l.begin(), l.end(), x) != l.end(); }

// The general rule of each role, before the table-wide refusals.
bool porRol(std::string_view r, std::string_view t, std::string_view a) {
  if (r == rol::admin || r == rol::gerente) return true;
  // Equal on tables; the two roles differ in canPage, where contador also opens merma, exportar
  // and contador.
  if (r == rol::contador || r == rol::consulta) return a == accion::view;
  if (r == rol::vendedor) {
    if (a == accion::view)
      return hay(
          {"ventas", "devoluciones", "cobros", "clientes", "productos", "aperturas", "variantes"},
          t);
    if (a == accion::add) return hay({"ventas", "cobros", "clientes", "aperturas"}, t);
    if (a == accion::edit) return t == tabla::clientes;
    return false;
  }
  // Unlike vendedor, this role sees customers but can't add or edit them. Its right to delete
  // gastos is the only delete right below gerente.
  if (r == rol::cajero) {
    if (a == accion::view)
      return hay({"ventas", "devoluciones", "cobros", "clientes", "productos", "gastos",
                  "aperturas", "variantes"},
                 t);
    if (a == accion::add) return hay({"ventas", "cobros", "gastos", "aperturas"}, t);
    if (a == accion::edit || a == accion::del) return t == tabla::gastos;
    return false;
  }
  if (r == rol::deposito) {
    if (a == accion::view)
      return hay({"productos", "compras", "proveedores", "ajustes", "aperturas", "variantes"}, t);
    if (a == accion::add)
      return hay({"compras", "ajustes", "productos", "proveedores", "aperturas", "variantes"}, t);
    if (a == accion::edit) return hay({"productos", "proveedores", "variantes"}, t);
    return false;
  }
  return false;
}

// A new action must be added here too, or can refuses it to every role.
bool esAccion(std::string_view a) {
  return a == accion::view || a == accion::add || a == accion::edit || a == accion::del;
}

}  // namespace

bool can(std::string_view r, std::string_view t, std::string_view a) {
  // Unknown actions are refused even for admin: a typo must not grant a right.
  if (!esAccion(a)) return false;
  if (t == tabla::devoluciones && a != accion::view) return false;
  if ((a == accion::edit || a == accion::del) && hay({"ventas", "compras", "cobros", "pagos"}, t))
    return false;
  // Deleting passes on to porRol, where only admin and gerente are granted it.
  if (t == tabla::aperturas && a == accion::edit) return false;
  if (t == tabla::presupuestos) {
    if (a == accion::view) return can(r, "ventas", accion::view);
    // Editing a quote asks for the right to add sales, since editing ventas is refused to everyone
    // above: a vendedor may edit quotes, a deposito may not.
    if (a == accion::add || a == accion::edit) return can(r, "ventas", accion::add);
    return false;
  }
  return porRol(r, t, a);
}

bool canPage(std::string_view r, std::string_view p) {
  if (p == pagina::ayuda || p == pagina::precios) return findRole(r) != nullptr;
  // findRole is needed here: without it an unknown role would pass just by not being deposito.
  if (p == pagina::caja) return findRole(r) != nullptr && r != rol::deposito;
  if (p == pagina::panel) return hay({rol::admin, rol::gerente, rol::contador, rol::consulta}, r);
  if (p == pagina::merma || p == pagina::exportar)
    return hay({rol::admin, rol::gerente, rol::contador}, r);
  if (p == pagina::aumento) return hay({rol::admin, rol::gerente}, r);
  if (p == pagina::contador) return hay({rol::admin, rol::contador}, r);
  return r == rol::admin;
}

bool puedeImportar(std::string_view r, std::string_view t) {
  // Must be checked apart, because can grants adding quotes to whoever may add sales. Of the roles
  // with the export page, contador has no add right, so only admin and gerente can import.
  if (t == tabla::presupuestos) return false;
  if (!can(r, t, accion::add)) return false;
  return canPage(r, pagina::exportar);
}

// The parameter hides the namespace of the same name, yet rol::admin still resolves: before ::
// only namespaces and types are looked up. With the setting on, the role isn't checked, so this
// does not replace can.
bool preciosLibres(const Config& c, std::string_view rol) {
  return rol == rol::admin || rol == rol::gerente || c.permitir_precio_venta;
}

bool precioLibre(const Config& c, std::string_view rol, const Row& producto) {
  return preciosLibres(c, rol) || esServicio(producto);
}

}  // namespace tarvelo
