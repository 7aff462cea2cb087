// Own account and shut-down: the page "Mi cuenta" where every logged-in user
// sees who they are and changes their own password, and POST /salir, with
// which an administrator stops the whole program.
//
// Locks: perfilPost checks and changes the password under the store's write
// lock and closes the user's other sessions after releasing it
// (cerrarSesiones takes smu itself). The shut-down ends the process from a
// task of its own, after taking the store's write lock, so a save that is
// running at that moment is finished, never cut in half.
#pragma once

#include <chrono>
#include <functional>

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

class Router;

// The wait between the shut-down page and the end of the process.
inline constexpr std::chrono::milliseconds kEsperaSalir{400};

// How the process ends after POST /salir, called on the shut-down task once
// the wait is over. The default takes the store's write lock (no save can be
// half written) and ends the process with status 0. Tests replace it; an
// empty function restores the default.
using FinPrograma = std::function<void(App&)>;
void ponerFinPrograma(FinPrograma f);

// Handlers: GET and POST /perfil (every logged-in user), POST /salir (page
// key "config": administrators only).
void perfilGet(App& a, Respuesta& w, Pedido& r, const User& u);
void perfilPost(App& a, Respuesta& w, Pedido& r, const User& u);
void salir(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds the three routes.
void registrarRutasCuenta(App& a, Router& r);

}  // namespace tarvelo
