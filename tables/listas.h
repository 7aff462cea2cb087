// The pickers' name lists (the datalists of dl()) served once per revision as
// a script at its own address instead of inside every page: a list page with
// a dialog carries <script src="/listas/<etag>.js">, which adds the same
// <datalist id="dl-<kind>"> elements where it stands, before the page's own
// scripts run. The etag is a hash of the script, so the address changes
// exactly when a name does; the browser keeps the script for as long as its
// address is the one in force (immutable), and asks again with If-None-Match
// otherwise.
//
// The names reach the script through the compact JsonWriter (<, >, &, U+2028
// and U+2029 escaped), as every value for a page script does.
//
// Locks: listasVigentes and direccionListas need the store lock held by the
// caller, in any mode, and assert it (they read productos, variantes, clientes, proveedores
// and the settings); listasGet takes the read lock itself.
#pragma once

#include <memory>
#include <string>

#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

struct ListasScript {
  std::string etag;  // hex digits
  std::string js;
  std::string gz;  // js, gzip-compressed
};

// The script of the names of d, worked out afresh.
std::string scriptListas(const Data& d);

// The script of the names in force, kept for the revision of what it reads.
std::shared_ptr<const ListasScript> listasVigentes(const Store& s);

// "/listas/<etag>.js" for the names in force.
std::string direccionListas(const Store& s);

// GET /listas/{archivo}: the script (every logged-in user). The address in
// force gets a year's cache; any other (a page older than the names) the
// current names without cache; a matching If-None-Match gets 304.
void listasGet(App& a, Respuesta& w, Pedido& p, const User& u);

}  // namespace tarvelo
