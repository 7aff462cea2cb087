// The PDF receipt of a recorded sale: GET /comprobante/{id}.
//
// A read-only view of the sale's ventas rows (and, for a sale an exchange
// created, its return rows): title, date, payment, customer, one table row
// per line, the total or the exchange's difference, the void or non-fiscal
// note, and the brand of the live settings.
//
// Locks: comprobante checks the right first, then holds the store's read lock
// until the answer is written. comprobanteDe asserts the live store's read
// lock; armarComprobante reads the document and settings given. The rows may
// come from another store (a closed year's view), the settings always come
// from the live one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/pdf.h"
#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The document and its file name ("comprobante_000123.pdf").
struct Comprobante {
  pdfDoc doc;
  std::string archivo;
};

// The receipt of the sale line id, read from d with the live settings vivo;
// none when no ventas row of d has that id.
std::optional<Comprobante> armarComprobante(const Data& d, const Config& vivo, std::string_view id);

// Writes the whole answer: the PDF inline, or the 404 page "No encontramos eso".
// The caller has checked the right and holds the read lock (asserted).
void comprobanteDe(App& a, Respuesta& w, const Pedido& r, const User& u, const Store& s,
                   std::string_view id);

// GET /comprobante/{id}: without ("ventas", "view") the 403 page "No tenés
// permiso" (before any lock); else the receipt from the live store.
void comprobante(App& a, Respuesta& w, Pedido& r, const User& u);

// The note of every receipt and ticket that is not voided.
inline constexpr std::string_view kNoFiscal = "Comprobante no fiscal. No válido como factura.";

}  // namespace tarvelo
