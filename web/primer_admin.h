// The first administrator: GET/POST /setup create the first administrator of a
// data document without users, then open its session and send it to the
// first-run wizard (the setup/ subsystem's, /asistente).
//
// Both are public routes; once a user exists they answer 303 to /login. The
// test for existing users and the creation happen under one hold of the
// store's write lock, so two setups posted at once make one administrator.
// The password hash is computed before the lock is taken; the extra copy's
// folder is tested before and the copy written after it (a slow or hung
// folder never holds the store). smu is taken only after the write lock is
// released (entrar).
#pragma once

#include <functional>
#include <string>

#include "platform/status.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// The data of the template "setup".
struct SetupData {
  std::string Negocio, Nombre, Usuario, Err;
  bool Ejemplo = false;
};

// Loads the example business into the document (the caller holds the store's
// write lock and saves afterwards); an error stops the setup with its message.
using CargaEjemplo = std::function<Status(Store&)>;
// The maintenance subsystem registers its loader here; until then the example
// option loads no rows and only keeps the category list for its later removal.
void fijarCargaEjemplo(CargaEjemplo f);

void setupGet(App& a, Respuesta& w, Pedido& r);
void setupPost(App& a, Respuesta& w, Pedido& r);

// Binds GET and POST /setup.
void registrarRutasPrimerAdmin(App& a, Router& r);

}  // namespace tarvelo
