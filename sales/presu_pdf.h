// The PDF of one quote, GET /presupuestos/{nro}/pdf: five columns, A4
// portrait, the note of its computed state (with the VAT sentence in front
// for a registered VAT payer), the company brand; sent inline as
// "presupuesto_" + safeName(nro) + ".pdf".
//
// Locks: presuDocDe and presuPDFDe read the live store and need the caller's
// read lock; presuPDF checks the right, then holds the read lock from the
// row search until the answer is written. The guard already refuses the
// route to read-only users (it is a download).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/pdf.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The document of the quote made of rows (at least one) against hoy, with
// the VAT sentence and the brand of the live store.
pdfDoc presuDocDe(const Store& vivo, const std::vector<const Row*>& rows, std::string_view hoy);
// Its bytes, against today.
std::string presuPDFDe(const Store& vivo, const std::vector<const Row*>& rows);
// The file name: "presupuesto_" + safeName(nro) + ".pdf".
std::string archivoPresu(std::string_view nro);

void presuPDF(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
