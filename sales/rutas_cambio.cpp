/*
 * Binds the exchange page and its post to one address, told apart by method; the App must outlive
 * the router's handlers.
 */
#include "sales/rutas_cambio.h"

#include "sales/cambio_pagina.h"
#include "sales/cambio_post.h"

namespace tarvelo {

void registrarRutasCambio(App& a, Router& r) {
  r.manejar("GET", "/ventas/cambiar",
            [&a](Respuesta& w, Pedido& p, const User& u) { cambioGet(a, w, p, u); });
  r.manejar("POST", "/ventas/cambiar",
            [&a](Respuesta& w, Pedido& p, const User& u) { cambioPost(a, w, p, u); });
}

}  // namespace tarvelo
