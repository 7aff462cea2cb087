// The users of a test shop, added straight into the document: active, with
// user name and name alike, numbered in the order they come, and without a
// password hash (these tests open their sessions directly, never through the
// login page).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/data.h"
#include "store/users.h"

namespace tarvelo::prueba {

inline const User& agregarUsuario(Data& d, std::string_view nombre, std::string_view rol) {
  User u;
  u.ID = static_cast<int64_t>(d.Users.size()) + 1;
  u.Usuario = u.Nombre = std::string(nombre);
  u.Rol = std::string(rol);
  u.Activo = true;
  d.Users.push_back(u);
  return d.Users.back();
}

// The first user of the role; throws when the shop has none.
inline const User& usuarioDeRol(const Data& d, std::string_view rol) {
  for (const User& u : d.Users)
    if (u.Rol == rol) return u;
  throw std::runtime_error("no such role");
}

}  // namespace tarvelo::prueba
