// The quick bag opening of the sale screen: POST /bolsa/abrir opens one bag
// of the named bag product into its loose product and answers JSON, which the
// cart uses to update the loose product's stock, price and revision in place.
//
// The route has no one-time token: every request that passes opens a bag, so
// two requests are two openings (the cart sends one per press). Each opening
// is checked against the bag stock left by those before it, because the whole
// check-change-save runs under the store's write lock.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The answer of /bolsa/abrir. A refusal has ok false, err and the zero values.
struct AbrirResp {
  bool ok = false;
  std::string msg;     // what to show on success, with the validator's warnings
  std::string err;     // the refusal
  std::string suelto;  // the loose product's name
  double s = 0;        // the loose product's stock after the opening
  double p = 0;        // its sale price after the opening
  std::string v;       // its _rev after the opening
  std::string fi;      // the price signature of the loose product at p
  std::string bolsa;   // the bag product's name
  double bs = 0;       // the bag product's stock after the opening
};

// The answer as one JSON object, keys in the order of the struct, empty msg,
// err, suelto and bolsa left out, followed by a newline.
std::string abrirRespJSON(const AbrirResp& r);

// Opens one bag of the product named `bolsa` (trimmed) for the user: builds
// the row (cantidad "1", today, the quick-opening note), validates it, re-costs
// the loose product (the cost sentence for roles that see costs), stamps and
// adds the row. Nothing is saved. On a refusal the document is unchanged.
// The caller holds the store's write lock and has checked the user's right.
AbrirResp abrirBolsa(Store& s, const User& u, std::string_view bolsa);

// The handler: the right first ("No tenés permiso para abrir bolsas.", no
// lock taken), then abrirBolsa and the save under the write lock. A failed
// save undoes the opening in memory (the row and the cost it moved) and
// answers "No se pudo guardar: ...". Always status 200 with the JSON answer.
void bolsaAbrir(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
