// The downloads of the price list, GET /precios/{fmt}: the PDF and the
// spreadsheet of the selection (an export set), and the order catalogue, one
// HTML file with its data and our script that a customer opens offline on a
// phone, picks quantities and sends the order back by WhatsApp.
//
// Locks: preciosOut holds the store's read lock for its whole run, the
// reading of the photo files included. The builders need the caller's read
// lock; the texts they give are copies.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/precios.h"
#include "exchange/expset.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The export set of the selection: "lista_de_precios", with Código when codes
// are shown, and Subcategoría and Variantes only when some listed product has
// them. hoy is YYYY-MM-DD.
expSet preciosSet(const Store& s, const PFilter& f, std::string_view hoy);

// The catalogue's data record, as compact JSON with the record's keys in
// alphabetical order; each distinct photo's thumbnail is read once.
std::string catalogoDatos(const Store& s, const PFilter& f, std::string_view hoy);

// The catalogue's page with its three marks filled in one pass: the record
// as it is, the logo as a data address ("" without one) and the title
// HTML-escaped. What the filled texts hold is never read as a mark.
std::string catalogoPagina(std::string_view datos, std::string_view logo, std::string_view titulo);

// "data:image/jpeg;base64," + the stored logo when it is standard base64
// (the check the PDF brand makes); "" otherwise, so a restored document
// carrying markup there puts nothing in the page.
std::string logoCatalogo(const Config& c);

// "catalogo_" + safeName of the business name + ".html".
std::string archivoCatalogo(const Config& c);

// GET /precios/{fmt}: "pdf", "xlsx", "catalogo"; anything else the 404 page.
void preciosOut(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
