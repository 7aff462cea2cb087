// What the exchange page and its posting share: the sale found by the id in
// the address, its lines and what was already returned of each (who may
// exchange it is in sales/derechos_venta.h).
//
// Pure reads of the document: the caller holds the store's lock (the read lock
// is enough). The pointers point into the document and last while that lock is
// held and the tables are not changed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// The first ventas row whose id is the given one; nullptr when none.
const Row* ventaPorId(const Data& d, std::string_view id);

// The lines of the sale of the row: every ventas row with its id or, when the
// row has a grupo, with that grupo; in table order, voided ones included.
std::vector<const Row*> lineasDeVenta(const Data& d, const Row& abierta);

// The same two through the index kept per revision of ventas
// (sales/venta_lineas.h; the caller holds s.mu).
const Row* ventaPorId(const Store& s, std::string_view id);
std::vector<const Row*> lineasDeVenta(const Store& s, const Row& abierta);

// What live returns (exchanges' included) took back, by venta_id.
std::map<std::string, double, std::less<>> devueltoPorLinea(const Data& d);

// The line is sold by the kilo: its unidad is exactly "kg".
inline bool lineaKg(const Row& linea) { return linea.get("unidad") == "kg"; }

}  // namespace tarvelo
