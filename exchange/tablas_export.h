// The downloads of the registry's tables: the plain export set of any table,
// the PDF layouts of sales and products, the choice of set by format, and the
// route GET /t/{table}/{fmt}.
//
// Locks: the builders read the store they are given and change nothing; the
// caller holds the live store's read lock (a closed year's view is read under
// the live lock too). tableOut takes the read lock itself and holds it from
// before the set is built until the body is written.
#pragma once

#include <functional>
#include <string_view>

#include "exchange/expset.h"
#include "store/registry.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The quote set of the sales counter (its PDF form with pdf), installed by
// sales/ before serving (exchange/ does not include the counter); empty:
// quotes export as a plain set.
using PresuSetFn = std::function<expSet(const Store&, const Table&, bool pdf)>;
void fijarPresuSet(PresuSetFn f);

// The plain set: ("Nº de venta" for sales,) the fields of fieldsOf, the
// table's extra columns, "Usuario" and "Cargado" on the seven movement tables,
// price and stock of products, stock of variants; rows in the standard order.
expSet tableSet(const Store& s, const Table& t);
// The 9-column layout of sales, the 6-column one of products, else tableSet.
expSet tablePDF(const Store& s, const Table& t);
// The set of a format: quotes through the counter's set, "pdf" through
// tablePDF, anything else tableSet.
expSet tableFmt(const Store& s, const Table& t, std::string_view fmt);

// GET /t/{table}/{fmt}: 404 for an unknown table or format (and the template
// of quotes), 403 without the export right, else the download.
void tableOut(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
