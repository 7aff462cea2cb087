// Deleting the example business (POST /config/borrar-demo), and the example
// loader of the first-run setup.
//
// Locks: the deletion holds the store's write lock from the check of what is
// in use to its save.
#pragma once

#include <cstdint>

#include "platform/status.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/router.h"

namespace tarvelo {

// Tidies the categories after the example rows went: the example categories
// that the chosen kind of shop does not bring leave cat_prod unless still
// used, the subcategory lists of example categories that no product uses
// leave sub_cat, and rev moves on when there was any such category; cat_demo
// is emptied. The caller saves.
void ordenarCatsDemo(Data& d);

// The whole deletion: the in-use check, the "pre-borrado-demo" backup, the
// removal, the categories and the save; gives how many rows went, or the
// Spanish refusal (with nothing changed: a failed save puts the document
// back). Takes the write lock.
Result<int64_t> borrarDemoDatos(Store& s);

void borrarDemoPost(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds POST /config/borrar-demo and installs seedDemo as the first-run
// setup's example loader.
void registrarRutasDemo(App& a, Router& r);

}  // namespace tarvelo
