// The row import engine: an uploaded spreadsheet (XLSX or CSV) turned into
// rows of one table.
//
// importarArchivoConf reads the file, matches its heading row to the table's
// fields, fixes each cell into the text a form would have sent, adds new rows
// or updates master records found by name, validates every row through the
// store's validator and logs the changes, then ends through the store's one
// write path. A product update that moves a cost or price past half or double
// is asked about first: unconfirmed, the whole import is undone and only the
// changes come back.
//
// Locks: importarArchivoConf takes the store's write lock itself (the caller
// holds no store lock) and, after a good write, leaves it when it returns.
// norm, fixCell, esFilaEjemplo and columnasExtra touch no shared data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// The outcome of an import.
struct ImpRes {
  int Nuevos = 0;        // records added
  int Actualizados = 0;  // records updated
  int Saltados = 0;      // rows matching a stored record while updating was off
  // One line per refused row, at most kMaxLineasError, then kMasErrores.
  std::vector<std::string> Errores;
  // Large product changes awaiting confirmation (nothing was kept).
  std::vector<std::string> Grandes;
  // The token of the kept import draft (the import page fills it in).
  std::string Pend;
};

inline constexpr size_t kMaxLineasError = 200;
inline constexpr std::string_view kMasErrores = "... y más errores.";
// The mark under `nombre` by which the template's example row is skipped.
inline constexpr std::string_view kMarcaEjemplo = "Ejemplo (borrá esta fila)";
// The named backup every import writes first.
inline constexpr std::string_view kPrefijoBackupImport = "pre-import";

// An import column that is not a field of its table.
struct ColumnaExtra {
  std::string key, label;
};
// The table's extra import columns, in order (only ventas has them: its unit
// price and cost for the history).
const std::vector<ColumnaExtra>& columnasExtra(std::string_view tabla);

// The normal form under which headings are compared: trimmed, one trailing
// "*" dropped, lower case, accents and ñ plain, "_" "/" "-" as spaces,
// ". ( ) $ %" dropped, words joined by one space. "Costo ($)" is "costo".
std::string norm(std::string_view heading);

// The text a cell puts into a field, as a form would have sent it. esTexto:
// the cell was stored as text (every CSV cell is). Dates become YYYY-MM-DD
// from DD/MM/YY(YY) or a spreadsheet day serial; a number cell under a
// numeric field becomes decimal-comma text; text cells are kept as typed.
std::string fixCell(std::string_view cell, bool esTexto, const Field& f);

// The row is the template's example row (a value starts with kMarcaEjemplo).
bool esFilaEjemplo(const Row& row);

// What the import is asked to do.
struct OpcionesImport {
  bool actualizar = false;  // update the records found by name
  bool confirmado = false;  // the large product changes were seen and accepted
};

// Imports the file (its name decides the reader: ".xlsx" or else CSV) into
// table t as user u. A failure means nothing changed; its text is for the
// user. A result whose Grandes is not empty was undone and waits for the
// confirmed run. Takes the store's write lock (see above).
Result<ImpRes> importarArchivoConf(Store& s, const Table& t, std::string_view bytes,
                                   std::string_view nombre, OpcionesImport o, const User& u);

// The id of the draft that keeps a file awaiting confirmation: only its
// uploader's confirmation finds it.
std::string idBorradorImportacion(std::string_view tabla, int64_t uid);

}  // namespace tarvelo
