// What one table adds to the generic record delete (borrarRegistro).
//
// The generic delete knows no table by name: it checks the right, finds the
// stored row and checks its revision and the per-record right, asks the
// reason for a dated record of an earlier day, runs the table's refusals,
// logs, removes the row with its undo, saves and answers. A table whose
// records others depend on registers PasosBorrado once, in one place:
//
//   bloqueos  the rows of other tables whose field names this record: while
//             one does, the record stays ("tiene movimientos cargados")
//   impide    the table's own refusals (variants, an opening balance), run
//             before the rows of bloqueos are looked at
//
// Refusals are Status values with the text the user reads. They go back to
// the page the user came from, or to the table's list with rechazoALista.
//
// Locks: every step runs under the store's write lock held by the delete.
// Registration happens at start-up, before requests are served.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"

namespace tarvelo {

// What the steps of one delete see.
struct BorradoEnCurso {
  Store& s;
  const User& u;
  const Table& t;
  const Row& stored;  // the row about to go
};

// A field of another table that names this table's records by `nombre`.
struct Bloqueo {
  std::string tabla, campo;
};

struct PasosBorrado {
  std::vector<Bloqueo> bloqueos;
  std::function<Status(BorradoEnCurso&)> impide;
  // A refusal goes to the table's list rather than back where the user was.
  bool rechazoALista = false;
  // Today's delete is logged too (an earlier day's always is).
  bool registraHoy = false;
};

// Registers (or replaces) the steps of the table's deletes.
void registrarBorrado(std::string_view tabla, PasosBorrado pasos);

// The table's steps; none registered gives the plain delete.
const PasosBorrado& pasosBorrado(std::string_view tabla);

// The steps of the tables the table pages own (products, customers,
// suppliers, variants, expenses). The registry starts with them.
std::vector<std::pair<std::string, PasosBorrado>> pasosBorradoPropios();

}  // namespace tarvelo
