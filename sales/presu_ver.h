// The page of one quote, GET /presupuestos/{nro}: its lines and totals, the
// state's note, the WhatsApp message and link, the PDF, and the actions its
// state and the user's rights allow (sell, edit, copy, reject).
//
// Only live quotes are served: a number archived by a year close is 404.
//
// Locks: armarPresuVer reads the store given and needs the caller's read
// lock; presuVer takes the read lock itself, after the right check, and keeps
// it until the page is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sales/presu.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"
#include "web/vista.h"

namespace tarvelo {

// The record of the template "presupuesto".
struct PresuVerData {
  PresuFila F;
  double Subtotal = 0;   // sum of quantity × price, not rounded
  double DescMonto = 0;  // Subtotal − Total, at least 0
  double IVA = 0;        // VAT contained, when RI
  bool RI = false;
  bool CanVender = false, CanEditar = false, CanCopiar = false, CanVentas = false;
  std::string WA, Texto;
  bool HasWA = false;
  std::string Hecho;    // the query hecho when it is a valid save token
  std::string Usuario;  // the viewer's login, for the browser's storage key
};

// Builds the record of the quote made of rows (at least one) against hoy.
PresuVerData armarPresuVer(const Store& s, const User& u, const std::vector<const Row*>& rows,
                           std::string_view hoy, std::string_view hecho);
// Fills the model of the template "presupuesto".
void vistaPresuVer(const PresuVerData& d, Vista& v);
// GET /presupuestos/{nro}: 403 without the right to view quotes, 404 for a
// number with no rows.
void presuVer(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
