/*
 * Binds the catalogue's three GET routes to their handlers and answers the photo one itself; the
 * handlers hold a by reference, so it must outlive the router.
 */
#include "catalogue/rutas.h"

#include "catalogue/imagen.h"
#include "catalogue/precios.h"
#include "catalogue/precios_salida.h"
#include "store/candado.h"
#include "store/fotos.h"

namespace tarvelo {

void fotoGet(App& a, Respuesta& w, Pedido& r, const User&) {
  RespuestaFoto f;
  {
    // The reply is built under the lock and sent after its release, which is why f lives outside
    // the block.
    LecturaGuard g(a.s.mu);
    f = fotoRespuesta(a.s, r.param("id"), r.query.get("m"));
  }
  if (f.status != 200) {
    w.texto(404, "text/plain; charset=utf-8", kNoEncontrada);
    return;
  }
  w.set("Cache-Control", kFotoCache);
  w.texto(200, kFotoTipo, f.cuerpo);
}

void registrarRutasCatalogo(App& a, Router& r) {
  instalarProcesadorFoto(procesarFoto);
  r.manejar("GET", "/foto/{id}",
            [&a](Respuesta& w, Pedido& p, const User& u) { fotoGet(a, w, p, u); });
  r.manejar("GET", "/precios",
            [&a](Respuesta& w, Pedido& p, const User& u) { preciosGet(a, w, p, u); });
  r.manejar("GET", "/precios/{fmt}",
            [&a](Respuesta& w, Pedido& p, const User& u) { preciosOut(a, w, p, u); });
}

}  // namespace tarvelo
