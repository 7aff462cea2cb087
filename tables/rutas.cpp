#include "tables/rutas.h"

#include <mutex>

#include "tables/dialogo.h"
#include "tables/lista.h"
#include "tables/listas.h"
#include "tables/ventas_agrupadas.h"
#include "web/sesiones.h"

namespace tarvelo {

void registrarRutasTablas(App& a, Router& r) {
  // The lists the page hands work to; set before serving, read-only afterwards.
  instalarDialogos();
  instalarVentasAgrupadas();
  r.manejar("GET", "/t/{table}",
            [&a](Respuesta& w, Pedido& p, const User& u) { list(a, w, p, u); });
  r.guardada("GET", "/listas/{archivo}", "",
             [&a](Respuesta& w, Pedido& p, const User& u) { listasGet(a, w, p, u); });
}

}  // namespace tarvelo
