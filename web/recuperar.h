// Administrator password recovery: the page /olvide, which prepares the mail
// that asks the maker for an unlock code, and its form, which checks the code
// and sets the new password.
//
// Both routes are public (no guard, no user) and work before the first user
// exists. The computer code is the value start-up keeps (web/equipo.h); the maker's key is
// read at each use (web/recuperar_llave.h). A build without the key shows the
// page without the mail and the form, and refuses every post.
//
// Locks: olvideGet takes the store's read lock to copy the business name.
// olvidePost runs its whole check-and-change under one hold of the write lock
// (so one code cannot serve two simultaneous posts), releases it, and only then
// takes smu to lift the block and close the administrator's sessions.
#pragma once

#include <string>
#include <string_view>

#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// The refusals of the form, as the page shows them.
inline constexpr std::string_view kErrFaltan = "Escribí tu usuario y el código de desbloqueo.";
inline constexpr std::string_view kErrDistintas = "Las dos claves nuevas no son iguales.";
inline constexpr std::string_view kErrNoAdmin =
    "El código de desbloqueo es solo para un administrador. Si sos empleado, pedile al "
    "administrador que te cambie la clave desde Usuarios.";
inline constexpr std::string_view kErrNoSirve =
    "Ese código de desbloqueo no sirve: tiene que ser el que te pasamos hoy para esta computadora. "
    "Revisá que esté completo, o pedí uno nuevo.";
inline constexpr std::string_view kErrUsado =
    "Ese código de desbloqueo ya se usó. Cada código sirve una sola vez: pedí uno nuevo.";
inline constexpr std::string_view kErrSinLlave =
    "Esta instalación no tiene activada la recuperación con código de desbloqueo.";
inline constexpr std::string_view kOkRecuperada = "Listo: ya podés entrar con tu clave nueva.";
inline constexpr std::string_view kAvisoRecuperada =
    "Se cambió la clave de este usuario. Ingresá con la nueva.";

void olvideGet(App& a, Respuesta& w, Pedido& r);
void olvidePost(App& a, Respuesta& w, Pedido& r);

// Binds GET and POST /olvide.
void registrarRutasRecuperar(App& a, Router& r);

}  // namespace tarvelo
