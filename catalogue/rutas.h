// The catalogue's routes: registrarRutasCatalogo binds them on the router
// (start-up calls it with the other subsystems' registrations).
//
// GET /foto/{id} (a valid session, no page key): the photo's large file, or
// the thumbnail with ?m=1, read under the store's read lock.
// GET /precios (page key "precios"): the price list (catalogue/precios.h).
// GET /precios/{fmt} (page key "precios"; the guard refuses downloads to the
// role consulta): its downloads (catalogue/precios_salida.h).
#pragma once

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

void fotoGet(App& a, Respuesta& w, Pedido& r, const User& u);

void registrarRutasCatalogo(App& a, Router& r);

}  // namespace tarvelo
