// The catalogue's routes: registrarRutasCatalogo binds them on the router
// (start-up calls it with the other subsystems' registrations) and installs
// the image pipeline as the photo store's processor (store/fotos.h).
//
// GET /foto/{id} (a valid session, no page key): the photo's large file, or
// the thumbnail with ?m=1, read under the store's read lock.
// GET /precios (page key "precios"): the price list (catalogue/precios.h).
// GET /precios/{fmt} (page key "precios"; the guard refuses downloads to the
// role consulta): its downloads (catalogue/precios_salida.h).
//
// registrarRutasVariantes: the page "Variantes y fotos" of a product (GET
// /variantes/producto) and its three POSTs (/variantes/generar, /variantes/foto
// with a 16 MiB body limit, /variantes/asignar), each needing only a session
// and checking its table rights itself (catalogue/variantes.h).
// registrarRutasAumento: GET and POST /productos/aumentar, the bulk price
// increase's form, preview and confirmation (page key "aumento";
// catalogue/aumento.h).
#pragma once

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

void fotoGet(App& a, Respuesta& w, Pedido& r, const User& u);

void registrarRutasCatalogo(App& a, Router& r);
void registrarRutasVariantes(App& a, Router& r);
void registrarRutasAumento(App& a, Router& r);

// The form and preview page of the bulk increase (for the benchmark).
void aumentoGet(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
