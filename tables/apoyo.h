// Small rules of other subsystems that the list page needs and that are not in
// the tree yet, kept here until their owners publish them: the kilo set of
// products, the void right, the return-address filter (the record save and
// delete use these three too), the product categories offered, the import
// right, date arithmetic, the products about to expire, and the base of
// WhatsApp click-to-chat links.
//
// Locks: the functions taking Data read the document; their callers hold the
// store's read lock. The rest are pure.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "store/agg.h"
#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// The lower-cased nombre of every product sold by the kilo.
using KgSet = std::unordered_set<std::string>;
KgSet kgSet(const Data& d);
// A movement row is in kilos: its unidad is exactly "kg", or the lower-cased
// producto or suelto is in the set.
bool filaKg(const Row& mov, const KgSet& kilos);

// The row counts as today's: its fecha is today, or its cargado_en begins with today.
bool deHoy(const Row& r);
// May the user void this row of the table (admin always; purchases for a
// manager, else only today's; other money tables only today's, and for
// sellers and cashiers only their own).
bool puedeAnular(const User& u, std::string_view tabla, const Row& r);

// The return address when it is at least 23 bytes, begins with
// "/variantes/producto?id=" and holds no CR or LF; else "".
std::string volverOK(std::string_view v);

// The configured product categories, then every category a product uses that
// is missing from them (trimmed, ignoring case), in product order.
std::vector<std::string> catsProd(const Data& d);

// The import right of a role on a table.
bool puedeImportar(std::string_view rol, std::string_view tabla);

// date moved by days (YYYY-MM-DD); a text that does not parse comes back unchanged.
std::string sumarDias(std::string_view fecha, int dias);

// Names of the products in stock (not services) whose vence falls on or
// before today + dias, expired ones included, earliest first.
std::vector<std::string> porVencerNombres(const Data& d, const Agg& a, int dias,
                                          std::string_view hoy);

// The base address of WhatsApp click-to-chat links; the digits go after it.
std::string_view waBase();

}  // namespace tarvelo
