// The example business: the rows the first-run setup can load into a new shop,
// which of them real movements use, and their removal.
//
// Every example row is an ordinary row of its table that passed the row
// validator as a row typed by an administrator, marked with `_demo` "1"; the
// wizard, the settings page and the demo deletion tell example rows apart by
// that mark alone.
//
// Locks: seedDemo asserts the store's write lock; the functions taking Data
// work on the document they are given. None locks, logs or saves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/store.h"

namespace tarvelo {

// Eleven digits without dashes forming a valid CUIT: the prefix followed by
// the base (read as a decimal number, then moved on by one for each candidate
// whose check has remainder 1) written with at least eight digits, and the
// check digit. "" when 100 candidates in a row had remainder 1.
std::string mkCuit(std::string_view prefijo, std::string_view base);

// Adds the example business to the document, dated back from today: master
// rows, a week of movements, `sub_cat` and the two counters. A row that the
// validator refuses stops the seed with "seed <table>: <message>"; the rows
// added before it stay in memory. Write lock; the caller saves.
Status seedDemo(Store& s);

// The row is example data: its `_demo` is exactly "1".
bool esDemo(const Row& r);
// Some row of some table is example data.
bool hayDemo(const Data& d);

// The names (as stored in the movement) of the example products, customers
// and suppliers that real, live movements or quotes use, each once, in the
// order of the examined references; empty when none.
std::vector<std::string> demoEnUso(const Data& d);

// Removes from every table the example rows and the voided rows that name an
// example product, customer or supplier; gives how many rows went. The
// settings, the sequence, the change log and the closes stay.
int64_t borrarDatosDemo(Data& d);

}  // namespace tarvelo
