/*
 * Binds three GET pages to lambdas that keep the App by reference, so the App must outlive the
 * router that holds them.
 */
#include "web/ayuda_rutas.h"

#include "web/acerca.h"
#include "web/ayuda.h"
#include "web/cambios_pagina.h"

namespace tarvelo {

void registrarRutasAyuda(App& a, Router& r) {
  r.manejar("GET", "/ayuda", [&a](Respuesta& w, Pedido& p, const User& u) { ayuda(a, w, p, u); });
  r.manejar("GET", "/acerca", [&a](Respuesta& w, Pedido& p, const User& u) { acerca(a, w, p, u); });
  r.manejar("GET", "/cambios",
            [&a](Respuesta& w, Pedido& p, const User& u) { cambios(a, w, p, u); });
}

}  // namespace tarvelo
