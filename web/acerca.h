// The about page: what the product is, how to reach the maker, and the data
// of this installation (version, business, and for administrators the
// computer code that support asks for).
//
// Locks: the store's read lock only while copying the business name.
#pragma once

#include "store/data.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// GET /acerca: the template "acerca", page key "acerca", title "Acerca de".
void acerca(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
