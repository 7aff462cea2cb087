/*
 * Looks a typed name up in a master table, adds it when allowed, and hands back a guard that owns
 * the undo. The guard holds a pointer to the document while the row is still provisional;
 * destroying it removes the row, and conservar or a move clears the pointer. The document must
 * therefore outlive an armed guard.
 */
#include "sales/crear_si_falta.h"

#include <algorithm>

#include "store/folding.h"
#include "store/permisos.h"
#include "store/registry.h"
#include "store/rows.h"
#include "store/validar.h"

namespace tarvelo {

CreadoAlVuelo::CreadoAlVuelo(Data& d, std::string tabla, std::string id)
    : d_(&d), tabla_(std::move(tabla)), id_(std::move(id)) {}

// The source loses its document pointer, so only one guard can remove the row.
CreadoAlVuelo::CreadoAlVuelo(CreadoAlVuelo&& o) noexcept
    : d_(std::exchange(o.d_, nullptr)), tabla_(std::move(o.tabla_)), id_(std::move(o.id_)) {}

CreadoAlVuelo& CreadoAlVuelo::operator=(CreadoAlVuelo&& o) noexcept {
  if (this != &o) {
    // The row this guard already held is removed before it takes over another; the self-assignment
    // check keeps that from deleting its own row.
    quitar();
    d_ = std::exchange(o.d_, nullptr);
    tabla_ = std::move(o.tabla_);
    id_ = std::move(o.id_);
  }
  return *this;
}

CreadoAlVuelo::~CreadoAlVuelo() { quitar(); }

void CreadoAlVuelo::quitar() {
  if (!d_ || id_.empty()) return;
  auto& filas = d_->rowsMut(tabla_);
  auto it =
      std::find_if(filas.begin(), filas.end(), [&](const Row& r) { return r.get("id") == id_; });
  if (it != filas.end()) filas.erase(it);
  // Disarms the guard, so the destructor does nothing after an explicit call.
  d_ = nullptr;
}

Result<CreadoAlVuelo> crearSiFalta(Data& d, std::string_view tabla, std::string_view nombre,
                                   std::string_view whatsapp, bool crear, const User& u) {
  if (nombre.empty()) return CreadoAlVuelo();
  for (const Row& r : d.rows(tabla))
    if (igualPlegado(r.get("nombre"), nombre)) return CreadoAlVuelo();
  if (!crear) return CreadoAlVuelo();
  const Table* t = findTable(tabla);
  if (!t)
    return Status::Invalid("No se pudo crear: no existe la tabla " + std::string(tabla) + ".");
  const std::string uno = "un " + t->Single;
  // Checked only after the name search, so a user without this right can still use a name already
  // stored.
  if (!can(u.Rol, tabla, accion::add))
    return Status::Denied("No tenés " + uno + " «" + std::string(nombre) +
                          "» y tu usuario no puede crear " + minusculas(t->Title) +
                          ". Elegí uno de la lista o pedile a un administrador que lo cargue: lo "
                          "que cargaste sigue ahí.");
  Row fila{{"nombre", std::string(nombre)}, {"whatsapp", std::string(whatsapp)}};
  // Validation runs before addRow, so a refusal leaves the table untouched.
  Validacion v = validarFila(d, *t, fila, {.rol = u.Rol});
  if (!v.ok())
    return v.estado.withPrefix("No se pudo crear " + uno + " «" + std::string(nombre) + "»: ");
  std::string id = addRow(d, tabla, std::move(fila)).get("id");
  return CreadoAlVuelo(d, std::string(tabla), std::move(id));
}

}  // namespace tarvelo
