/*
 * Gives the daily cash as an xlsx or PDF file. cajaOut turns away other formats before taking the
 * lock, then works the day out again with cajaData from the query, and cajaSet lays it out as one
 * table: the methods, their total, a blank row and the drawer count.
 */
#include "exchange/enviar.h"
#include "reports/caja.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/formats.h"
#include "web/errores.h"

namespace tarvelo {

expSet cajaSet(const Config& c, const CajaData& d) {
  expSet x;
  x.Archivo = "caja_" + d.Fecha;
  const std::string dia = dmy(d.Fecha);
  x.Titulo = "Caja del " + dia + " - " + c.negocio;
  x.Sub = "Ventas del día: " + std::to_string(d.Nv);
  if (!d.Usuario.empty()) x.Sub = "Solo lo que cargó " + d.Usuario + " · " + x.Sub;
  x.Preambulo = {c.negocio, "Caja del " + dia, x.Sub};
  x.Cols = {"Medio de pago", "Ventas cobradas", "Cobros de cuenta corriente",
            "Gastos",        "Compras contado", "Pagos a proveedores",
            "Devoluciones",  "Neto del día"};
  // Types, titles and the cells written by fila match by position, so a new column must be added
  // to all three in the same place.
  x.Tipos = {"text", "money", "money", "money", "money", "money", "money", "money"};
  auto fila = [&x](const CajaRow& r) {
    x.Filas.push_back({r.Medio, r.V, r.Co, r.G, r.Cp, r.Pg, r.Dv, r.Sal});
  };
  for (const CajaRow& r : d.Rows) fila(r);
  fila(d.Tot);
  x.Filas.emplace_back();
  x.Filas.push_back({"Arqueo de " + minusculas(d.Ef)});
  if (const std::string_view ap = recorta(d.Apertura); !ap.empty())
    x.Filas.push_back({"Con cuánto abriste la caja", leerNum(ap).valor});
  x.Filas.push_back({"En el cajón debería haber", d.Deberia});
  if (d.HasContado) {
    x.Filas.push_back({"Efectivo contado", d.ContadoN});
    // Dif is already rounded to the cent, so 0.004 lies below the smallest real difference: 0.01
    // is reported.
    if (d.Dif < -0.004)
      x.Filas.push_back({"Faltan", -d.Dif});
    else if (d.Dif > 0.004)
      x.Filas.push_back({"Sobran", d.Dif});
    else
      x.Filas.push_back({"Cerró justo"});
  }
  return x;
}

void cajaOut(App& a, Respuesta& w, Pedido& r, const User& u) {
  const std::string fmt = r.param("fmt");
  if (fmt != "xlsx" && fmt != "pdf") {
    noEsta(a, w, r, &u);
    return;
  }
  LecturaGuard g(a.s.mu);
  const CajaData d = cajaData(a.s, r.query);
  send(a, w, fmt, cajaSet(a.s.D.Config, d));
}

}  // namespace tarvelo
