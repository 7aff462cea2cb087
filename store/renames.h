// Renaming master rows and payment methods.
//
// Movements name products, customers, suppliers and payment methods by their
// text, so a rename rewrites every row that names the old text. A reference
// matches a name when its value, trimmed, equals the name under simple case
// folding (accents count); the name itself is used as given. Which fields
// refer to which master table is referencias() of the registry.
//
// Locking and saving: these functions change memory only. The caller holds
// the store's write lock (the read lock is enough for usos) around the whole
// change, and saves the document once afterwards. Rewritten rows keep their
// `_rev` and no change-log entry is written here: the caller logs the change
// of the master row itself.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/store.h"

namespace tarvelo {

// Method renames: lower-cased trimmed old name -> new name.
using RenombresMedios = std::map<std::string, std::string>;

// How many references to the master table name `nombre`, voided rows
// included. A product's `alimenta` is not a use. Other table keys give 0.
int usos(const Data& d, std::string_view tabla, std::string_view nombre);
// The same count from an index of names to uses kept for the revision in force
// of the referring tables (store/derivados.h): a look-up, not a scan. The
// caller holds s.mu; under the write lock the index is the document as the
// lock found it.
int usosVigentes(const Store& s, std::string_view tabla, std::string_view nombre);

// Rewrites every reference to `viejo` (and, for productos, every matching
// `alimenta`) to `nuevo`; rows of every state, quotes included. Returns the
// number of fields rewritten. Master rows of other tables are not touched.
int renombrar(Data& d, std::string_view tabla, std::string_view viejo, std::string_view nuevo);

// Renames payment methods in the live movements (and split-payment legs),
// folds the renames into Medios of every year close, and drops the cache of
// loaded archives so closed years show the new names. Returns the number of
// live rows changed; an empty lookup returns 0 and does nothing at all.
int renombrarMedios(Store& s, const RenombresMedios& r);

// The year-close upkeep of renombrarMedios: each close's Medios has its
// targets followed through r, then receives the entries of r whose old name
// it does not hold yet.
void renombrarMediosCierres(std::vector<Cierre>& cierres, const RenombresMedios& r);

}  // namespace tarvelo
