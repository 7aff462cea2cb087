// Rows: identity, revisions, movement stamps, display order and column lists.
//
// Every new row and every change-log entry takes the next value of Data::Seq,
// so ids are unique across all tables and the log. A row's `_rev` starts at
// "1" and each change to it writes nextRev of the stored one; forms carry the
// `_rev` they showed, and a save whose `_rev` moved on is refused by the caller.
//
// Locking: addRow changes the document given (its Store form asserts the
// write lock); sortedRows reads the rows given and ordenVigente asserts the
// store lock. Nothing here saves: the caller saves once afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

struct Table;

// Takes the next Data::Seq, sets `id` to it and `_rev` to "1", and appends the
// row to the table (a missing table starts empty). Returns the stored row; the
// reference lasts until the table's list next changes.
Row& addRow(Data& d, std::string_view table, Row row);
inline Row& addRow(Store& s, std::string_view table, Row row) {
  s.mu.AssertWriteHeld();
  return addRow(s.D, table, std::move(row));
}

// The revision after rev: its integer plus one; a text that is not a decimal
// integer counts as 0, so "" and "x" give "1".
std::string nextRev(std::string_view rev);

// The local moment now as YYYY-MM-DD HH:MM:SS (stamps and the change log).
std::string momentoAhora();

// Marks who loaded a movement and when: `usuario` = the user's login,
// `cargado_en` = momentoAhora().
void stampMov(Row& row, const User& user);

// The next sale number ("000042", from Config::comp_sig, which an exchange's
// sale shares) and the next purchase number (Config::compra_sig), taken: the
// counter moves on. Take it after every check has passed, so a refusal leaves
// no gap.
std::string tomarNroVenta(Data& d);
std::string tomarNroCompra(Data& d);

// A movement that was not voided: its `anulada` is blank. The text form takes
// the field alone, for readers that hold only it.
bool vigente(const Row& movimiento);
bool vigente(std::string_view anulada);

// The rows in display order, as a new list of pointers into `rows` (the rows
// are shared with the document: read them while holding the lock). Stable:
// master tables by `nombre` with antes(); the others newest first, by `fecha`
// descending in byte order, then by `id` descending as a number.
std::vector<const Row*> sortedRows(const std::vector<Row>& rows, const Table& t);
// The same order with the table's kind given directly.
std::vector<const Row*> sortedRows(const std::vector<Row>& rows, bool master);
// Whether the movement a comes strictly before b in that order (by fecha and
// id alone: the stable sort puts rows of equal keys in their table order).
bool movAntes(const Row& a, const Row& b);
// The standard order of the table's rows in the store, kept for the revision in
// force of that table and shared (store/derivados.h). Rows appended to a
// movement table are put in their places in the kept order (as the stable sort
// puts them). The caller holds s.mu for as long as it reads the rows.
std::shared_ptr<const std::vector<const Row*>> ordenVigente(const Store& s, const Table& t);

// The columns of `cols`, in order, that equal no element of `drop` under
// simple Unicode case folding.
std::vector<std::string> dropCols(const std::vector<std::string>& cols,
                                  const std::vector<std::string>& drop);

}  // namespace tarvelo
