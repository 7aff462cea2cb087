// The change-log page: who changed what, newest first, with a search that
// ignores accents and case (rows and matching come from cambiosFilas).
//
// Locks: the store's read lock from reading the log until the page has been
// written, so no entry can come in between.
#pragma once

#include "store/cambios.h"
#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The model of the template "cambios" for a page record.
void vistaCambios(const CambiosData& d, Vista& v);

// GET /cambios (administrators; the guard checks the page key "cambios").
void cambios(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
