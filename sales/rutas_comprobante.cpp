/*
 * Binds the receipt and the ticket, both addressed by the sale's id; the handlers read it from the
 * path as the parameter "id".
 */
#include "sales/rutas_comprobante.h"

#include "sales/comprobante.h"
#include "sales/ticket.h"

namespace tarvelo {

void registrarRutasComprobante(App& a, Router& r) {
  r.manejar("GET", "/comprobante/{id}",
            [&a](Respuesta& w, Pedido& p, const User& u) { comprobante(a, w, p, u); });
  r.manejar("GET", "/ticket/{id}",
            [&a](Respuesta& w, Pedido& p, const User& u) { ticket(a, w, p, u); });
}

}  // namespace tarvelo
