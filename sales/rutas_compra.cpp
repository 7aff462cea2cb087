/*
 * Binds the purchase page, its save and the bag opening to their handlers; each lambda holds the
 * App by reference, so the App must outlive the router.
 */
#include "sales/rutas_compra.h"

#include "sales/bolsa.h"
#include "sales/compra.h"

namespace tarvelo {

void registrarRutasCompra(App& a, Router& r) {
  r.manejar("GET", "/compra",
            [&a](Respuesta& w, Pedido& p, const User& u) { compraGet(a, w, p, u); });
  r.manejar("POST", "/compra/guardar",
            [&a](Respuesta& w, Pedido& p, const User& u) { compraPost(a, w, p, u); });
  r.manejar("POST", "/bolsa/abrir",
            [&a](Respuesta& w, Pedido& p, const User& u) { bolsaAbrir(a, w, p, u); });
}

}  // namespace tarvelo
