// What the receipt and the ticket of a sale both print beyond the rows
// themselves: the exchange summary, the total, the payment text, the void and
// VAT notes.
//
// Pure reads of the document d, with no lock of their own. The VAT condition
// and the current-account method come from the live settings vivo.
#pragma once

#include <optional>
#include <string>

#include "sales/cambio_resumen.h"
#include "sales/venta_lineas.h"
#include "store/data.h"

namespace tarvelo {

struct DatosVenta {
  std::optional<cambioRes> cambio;  // only for a sale an exchange created
  double total = 0;                 // sum of the lines' total
  bool anulada = false;             // the anchor's anulada is not blank
  bool conIVA = false;      // a line carries _iva and the company is "Responsable inscripto"
  double ivaContenido = 0;  // the VAT contained in the lines (when conIVA)
  std::string pago;         // the anchor's payment text, or "sin diferencia" for an even exchange
};

DatosVenta datosVenta(const Data& d, const Config& vivo, const LineasVenta& v);

// "VENTA ANULADA el 05/03/2025. " and the reason ("CAMBIO ANULADO" for an exchange).
std::string notaAnulada(const Row& ancla, bool cambio);
// "Precios con IVA incluido · IVA contenido $ 1.234,56".
std::string textoIVA(double iva);

}  // namespace tarvelo
