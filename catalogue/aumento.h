// The bulk price increase: the cost or the sale price of many products at
// once, by a percentage or by pesos, for all products or one category, first
// as a preview and then confirmed.
//
// A sale price is price() of store/agg.h: a manual price, else cost plus
// margin rounded up to the price step; so a change acts on one field of each
// product: costo, precio_manual or margen. The preview keeps no state: the
// confirmation posts the parameters again, the plan is rebuilt from current
// data, and the revisions the preview carried make it fail whole when any
// ticked product changed in between.
//
// Locks: planAumento reads under the caller's store lock (the read side at
// least); aplicarAumento changes the document under the caller's write lock
// and does not save. Both assert it. itemAumento reads only what it is given.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/deshacer.h"
#include "store/row.h"
#include "store/store.h"
#include "web/http.h"

namespace tarvelo {

// What to change.
struct AumentoParams {
  std::string Cat;               // the category, "" for all products
  std::string Afecta = "costo";  // "costo" or "precio"
  std::string Modo = "pct";      // "pct" or "monto"
  double Valor = 0;              // how much; negative lowers

  // The value after the change: plus Valor ("monto"), times 1 + Valor/100 ("pct").
  double aplicarCambio(double v) const;
  // "Subís el costo 10% de todos los productos." ("Subiste ..." with pasado).
  std::string descripcion(bool pasado) const;
};

// The parameters of a form or a query, with the first refusal (an empty,
// unreadable, zero or too large amount, or -100% or less). The fields are read
// even on a refusal, to fill the form again.
struct AumentoLeido {
  AumentoParams p;
  Status st;
};
AumentoLeido aumentoParams(const Campos& f);

// The planned change of one product.
struct AumentoItem {
  std::string ID, Rev, Nombre, Cat;
  double CostoAntes = 0, CostoDesp = 0, PrecioAntes = 0, PrecioDesp = 0;
  std::string Campo;  // "costo", "precio_manual" or "margen"; "" when nothing changes
  std::string Antes;  // that field's stored text
  std::string Nuevo;  // its new text (machine notation, at most 2 decimals)
  std::string Nota;
  bool Fuera = false;  // stays as it is; Nota says why
};

AumentoItem itemAumento(const Config& c, const AumentoParams& p, const Row& producto);
// One item per product of the category (all with Cat ""), in name order.
std::vector<AumentoItem> planAumento(const Store& s, const AumentoParams& p);

// Applies the plan rebuilt from current data to the ticked products whose
// revision still is the posted one: a change-log entry per field (" (aumento
// de precios)"), the field and the next _rev. Any ticked product changed since
// the preview fails all of it, changing nothing; so does nothing to change.
// Gives how many products changed; undo records every row it changes, so the
// caller can put them back when the save fails.
Result<int> aplicarAumento(Store& s, const AumentoParams& p,
                           const std::map<std::string, std::string>& revs, const User& u,
                           const std::set<std::string>& marcados, Deshacer& undo);

// The query of a preview: cat, afecta, modo, valor (fstr, with a decimal
// comma) and, when asked, ver=1, keys in alphabetical order.
std::string aumentoQS(const AumentoParams& p, bool conVista);

}  // namespace tarvelo
