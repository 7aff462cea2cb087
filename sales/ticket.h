// The printable ticket of a recorded sale: GET /ticket/{id}.
//
// A complete HTML page sized for a narrow thermal printer (58 or 80 mm) that
// opens the print dialog by itself 150 ms after it loads, so the sale screen
// can print it from a hidden frame: unlike every other page, it may be framed
// by pages of this same origin.
//
// Locks: ticket checks the right first, then holds the store's read lock until
// the page is written; paginaTicket expects the caller to hold it. Always the
// live store: archived sales have no ticket.
#pragma once

#include <string>

#include "sales/venta_lineas.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The whole page of the sale's lines, with the live document d (users, return
// rows) and its settings. Every text from the data goes in HTML-escaped.
std::string paginaTicket(const Data& d, const LineasVenta& v);

// GET /ticket/{id}: without ("ventas", "view") the 403 page "No tenés
// permiso" (before any lock); an unknown id the 404 page; else the page.
void ticket(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
