/*
 * Connects the quotes to the rest of the program. instalarPresupuestos hands quote functions to
 * the year close, the list page, the export and the section hub, and registrarRutasPresupuestos
 * calls it before binding the quote addresses.
 */
#include "sales/rutas_presupuestos.h"

#include "exchange/cierre_servicios.h"
#include "exchange/tablas_export.h"
#include "sales/presu.h"
#include "sales/presu_export.h"
#include "sales/presu_guardar.h"
#include "sales/presu_lista.h"
#include "sales/presu_pdf.h"
#include "sales/presu_rechazar.h"
#include "sales/presu_ver.h"
#include "tables/lista.h"
#include "web/hubs.h"

namespace tarvelo {

void instalarPresupuestos() {
  serviciosCierre().presuArchivables = presuArchivables;
  serviciosLista().presupuestos = presuLista;
  fijarPresuSet([](const Store& s, const Table& t, bool pdf) { return presuSet(s, t, pdf); });
  // Goes by the computed state, so a quote whose validity has passed by hoy is not counted.
  // presuFilas yields one entry per quote, so a quote of five lines adds 1. The quotes are walked
  // again on each call.
  fijarPresupuestosAbiertos([](const Data& d, std::string_view hoy) {
    size_t n = 0;
    for (const PresuFila& f : presuFilas(d.rows(kTablaPresu), hoy))
      if (f.Estado == estadoPresu::pendiente) ++n;
    return n;
  });
}

void registrarRutasPresupuestos(App& a, Router& r) {
  instalarPresupuestos();
  r.manejar("GET", "/presupuesto",
            [&a](Respuesta& w, Pedido& p, const User& u) { presuGet(a, w, p, u); });
  r.manejar("POST", "/presupuesto/guardar",
            [&a](Respuesta& w, Pedido& p, const User& u) { presuPost(a, w, p, u); });
  r.manejar("GET", "/presupuestos/{nro}",
            [&a](Respuesta& w, Pedido& p, const User& u) { presuVer(a, w, p, u); });
  r.manejar("GET", "/presupuestos/{nro}/pdf",
            [&a](Respuesta& w, Pedido& p, const User& u) { presuPDF(a, w, p, u); });
  r.manejar("POST", "/presupuestos/rechazar",
            [&a](Respuesta& w, Pedido& p, const User& u) { presuRechazar(a, w, p, u); });
}

}  // namespace tarvelo
