// Test builds only: the switches under /_prueba/ that the browser tests use
// to drive the server without going through the pages a person would: move
// the clock, add users, open a session, replace the maker's key, show any text
// through the real layout. In a release build (no TARVELO_TEST_HOOKS) the
// registration binds nothing, so none of these routes exists.
#pragma once

#include "web/app.h"
#include "web/router.h"

namespace tarvelo {

// POST /_prueba/reloj, POST /_prueba/usuario, POST /_prueba/tablas/entrar,
// POST /_prueba/recuperar/llave, POST /_prueba/actualizaciones, GET /_prueba/pagina, POST /_prueba/eco.
void registrarRutasPrueba(App& a, Router& r);

}  // namespace tarvelo
