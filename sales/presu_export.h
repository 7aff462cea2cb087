// Quotes leaving the live data: the export set of all quotes (the table
// export uses it in place of the generic one for presupuestos, live or in a
// closed year) and the rule of which quotes a year close moves into the
// year's archive.
//
// Locks: neither takes one; both assert the lock of the store they are given:
// presuSet's caller holds its read lock (the export), presuArchivables's the
// write lock (the close) or the read lock (its count). Neither can fail.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "exchange/expset.h"
#include "store/registry.h"
#include "store/store.h"

namespace tarvelo {

// All quotes of the store, newest number first, one export row per quote
// row in table order; states computed against hoy (also in a closed year).
// pdf: the 10 columns of the PDF; else the 15 of the spreadsheet and CSV.
expSet presuSet(const Store& st, const Table& t, bool pdf, std::string_view hoy);
expSet presuSet(const Store& st, const Table& t, bool pdf);

// The numbers of the quotes a close up to hasta (YYYY-MM-DD) may archive:
// a quote goes as soon as one of its dated rows (fecha not after hasta)
// qualifies by its stored state: accepted into a sale dated hasta or earlier
// or into a sale that no longer exists; rejected; any other state when
// valido_hasta is set and hasta or earlier. A row without fecha never goes.
std::map<std::string, bool> presuArchivables(const Store& s, std::string_view hasta);

}  // namespace tarvelo
