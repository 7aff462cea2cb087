// Customers and suppliers created on the fly: the checkout, the quote save
// and the purchase page let the user type a name that is not stored yet and,
// once the page asked "¿Lo creo?", create it within the same post.
//
// Locks: none of its own; crearSiFalta changes the document given. On the live
// store its guard lives from crearSiFalta until the caller's save (or
// refusal) is done, and must go away before the write lock is released.
#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/data.h"

namespace tarvelo {

// The master row created on the fly, removed again when the guard goes away
// unless the caller kept it: every refusal after the creation, whatever the
// way out, takes the row back. The id drawn from Seq is not given back, so
// the next row gets a higher one. Empty (nothing to undo) when nothing was
// created.
class CreadoAlVuelo {
 public:
  CreadoAlVuelo() = default;
  CreadoAlVuelo(Data& d, std::string tabla, std::string id);
  CreadoAlVuelo(CreadoAlVuelo&& o) noexcept;
  CreadoAlVuelo& operator=(CreadoAlVuelo&& o) noexcept;
  CreadoAlVuelo(const CreadoAlVuelo&) = delete;
  CreadoAlVuelo& operator=(const CreadoAlVuelo&) = delete;
  ~CreadoAlVuelo();

  // The new row's id; "" when nothing was created.
  const std::string& id() const { return id_; }
  bool creado() const { return !id_.empty(); }
  // The caller's post went through (its save ran): the row stays.
  void conservar() { d_ = nullptr; }
  // Removes the row now (the first row of the table with that id), as the
  // guard would at its end.
  void quitar();

 private:
  Data* d_ = nullptr;
  std::string tabla_, id_;
};

// tabla is "clientes" or "proveedores". Creates nothing and answers no error
// for an empty name, a name the table already has (equal ignoring case) or
// crear off (the caller's validation then reports an unknown name). Without
// the right to add to the table: "No tenés un cliente «Ana» y tu usuario no
// puede crear clientes. Elegí uno de la lista o pedile a un administrador que
// lo cargue: lo que cargaste sigue ahí." (un proveedor / proveedores for
// suppliers). Otherwise a row with nombre and whatsapp is validated as a new
// row for the user's role and added (next id, _rev "1"); a refusal gives
// "No se pudo crear un cliente «Ana»: " + the validation's message.
Result<CreadoAlVuelo> crearSiFalta(Data& d, std::string_view tabla, std::string_view nombre,
                                   std::string_view whatsapp, bool crear, const User& u);

}  // namespace tarvelo
