// The figures and notes shared by a sale's receipt and ticket.
#include "sales/documento_venta.h"

#include <cmath>

#include "store/folding.h"
#include "store/formats.h"
#include "store/iva.h"
#include "store/pagos.h"
#include "store/rows.h"

namespace tarvelo {

namespace {}  // namespace

DatosVenta datosVenta(const Data& d, const Config& vivo, const LineasVenta& v) {
  DatosVenta r;
  const Row& a = *v.ancla;
  // Filled before pago, which reads its difference further down.
  r.cambio = cambioResumen(d, a, v.lineas);
  for (const Row* l : v.lineas) r.total += num(l->get("total"));
  r.anulada = !vigente(a);
  bool estampada = false;
  // One line with _iva is enough, so a sale that mixes lines with and without it still counts as
  // stamped.
  for (const Row* l : v.lineas) estampada = estampada || !blanco(l->get("_iva"));
  r.conIVA = estampada && vivo.empresa.esRI();
  if (r.conIVA) r.ivaContenido = ivaContenido(d, v.lineas);
  // Half a cent is the margin for an even exchange: a difference of 0.004 or -0.004 reads as none,
  // while 0.01 gets the anchor's payment text.
  r.pago = r.cambio && std::fabs(r.cambio->Dif) < 0.005 ? "sin diferencia" : pagoResumen(a);
  return r;
}

std::string notaAnulada(const Row& ancla, bool cambio) {
  return std::string(cambio ? "CAMBIO ANULADO el " : "VENTA ANULADA el ") +
         dmy(ancla.get("anulada")) + ". " + ancla.get("motivo_anula");
}

std::string textoIVA(double iva) {
  return "Precios con IVA incluido · IVA contenido " + money(iva);
}

}  // namespace tarvelo
