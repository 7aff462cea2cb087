// The brand of printed documents: the company lines of a document's head, the
// credit line, and the company part of a PDF (brand).
//
// empresaLines and lineaCredito are pure. brand reads the live settings of
// the App's store: the caller holds the store's read lock (or the write lock).
// Nothing here fails: a logo text that is not base64 just leaves the logo out.
#pragma once

#include <string>
#include <vector>

#include "exchange/pdf.h"
#include "store/data.h"
#include "web/app.h"

namespace tarvelo {

// The company lines, in order, each left out when all its parts are empty,
// parts joined by " · ": the name (business name, else the legal name: this
// line is always there, maybe empty), the legal name when it differs ignoring
// case, "CUIT " and the VAT condition, the address, "Tel. " and "WhatsApp "
// (when it differs from the phone), e-mail and web. At least one line.
std::vector<std::string> empresaLines(const Config& c);

// "Tarvelo · " and the maker's contact address (a build setting), or
// "Tarvelo" alone when the build has none. The PDF footers, the ticket and the
// order catalogue print it.
std::string lineaCredito();

// Fills Encabezado, PieIzq, PieDer, PieEmpresa and, when the stored logo is
// standard base64, Logo, LogoW and LogoH; the other fields are left as they are.
void brand(const Config& c, pdfDoc& d);
// The same from the live settings; the caller holds the store's lock (asserted).
void brand(App& a, pdfDoc& d);

}  // namespace tarvelo
