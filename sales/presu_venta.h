// The quote a sale comes from, as the checkout prices it: the record
// presuDeVenta attaches to one checkout, aceptar once its rows are written,
// and the two small rules the checkout shares with the quote save (the quote
// key of a line and the comparison of a typed discount with a stored one).
//
// A quote is charged once: the checkout attaches an open quote ("Pendiente"
// or "Vencido"), writes the sale and then marks the quote "Aceptado" pointing
// to it; a void of that sale sends it back.
//
// Locks: presuDeVenta and aceptar run under the store's write lock held by the
// checkout; the record points into the document and lives for that request.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// The quote key of a line: the product name trimmed and lower-cased, "|", and
// normLabel of the variant label.
std::string presuClave(std::string_view producto, std::string_view variante);

// Whether a typed number (trimmed, read with leerNum) and a stored one
// (trimmed, written as form text with campoAR, read with leerNum) differ by
// less than 0.000000001; an unreadable text counts as 0.
bool mismoNum(std::string_view tipeado, std::string_view guardado);

// The quote attached to one checkout.
struct PresuVenta {
  std::string nro{};                       // the number as posted, trimmed
  std::vector<Row*> rows{};                // its stored rows, in table order
  bool vigente = false;                    // in force: its prices are charged as quoted
  std::map<std::string, double> precio{};  // quote key -> quoted unit price (the last row's)
  std::map<std::string, double> cant{};    // quote key -> quoted quantity (summed)

  // The quote's own discount: the first row's descuento.
  const std::string& descuento() const;

  // Marks every row accepted and pointing to the sale (estado, venta,
  // venta_id, aceptado_por, _rev raised). No change-log entry.
  void aceptar(std::string_view venta, std::string_view ventaId, const User& u);
};

// The quote of the posted number (trimmed): none and ok for an empty number
// (an ordinary sale); refused (kNotFound) "El presupuesto N ya no existe.
// Tocá Vaciar y armá la venta de nuevo." when no row has it; refused
// (kConflict) when its first row is stored "Aceptado" (the text names the
// sale) or "Rechazado"; otherwise the record: vigente when it is "Pendiente"
// today, the price of each quote key from its last row, the quantities summed.
Result<std::optional<PresuVenta>> presuDeVenta(Store& s, std::string_view nro);

}  // namespace tarvelo
