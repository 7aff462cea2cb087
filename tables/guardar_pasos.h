// What one table adds to the generic record save (guardarRegistro).
//
// The generic save knows no table by name: it checks the right, reads the
// form, finds the stored row and checks its revision, merges the two, fills
// canonical names, validates, asks for confirmations, applies the change with
// its undo, writes the row, saves and answers. A table that needs more (its
// own refusals, a question before saving, numbering, a message after
// "Guardado.") registers PasosGuardado once, in one place; every step is
// optional and runs at its point of the generic sequence:
//
//   prepararFila  the posted row alone, before the stored row is merged in
//   completarFila after the merge and the default date: limits by role, rules
//                 that may refuse
//   validar       after the generic validation accepted the row
//   confirmar     unless the form says confirmo=1: a question, or none
//   aplicar       the change starts: what the table changes besides its row
//   aplicarEdicion / aplicarAlta  just before the row replaces the stored one
//                 or is appended (renames, numbering, cost of a purchase)
//   despues       the row is in: the message about balances
//
// Steps that refuse answer the refusal as a failed Status (Ok to go on); any
// settings they changed go back with the refusal. Steps that change the document record in
// the Deshacer what they touch first, so a failed file write undoes them.
//
// Locks: every step runs under the store's write lock held by the save.
// Registration happens at start-up, before requests are served.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"
#include "store/agg.h"
#include "store/data.h"
#include "store/deshacer.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"
#include "tables/guardar.h"

namespace tarvelo {

// What the steps of one save see and share.
struct GuardadoEnCurso {
  Store& s;
  Data& d;
  const User& u;
  const Table& t;
  const Campos& form;
  const std::string& id;  // the edited record's id; "" for a new record
  bool editando;
  bool ri;            // the business is VAT-registered
  const Agg& agg;     // the figures before this change
  Row& row;           // the row being saved
  const Row& stored;  // the stored version when editando, else an empty row
  FotoForm& foto;     // the product form's photo ({} for other tables)
  bool& fotoTomada;   // set when the photo id went into the saved row
  // The steps added to the settings' lists (a subcategory): their revision
  // moves when the change is applied.
  bool revisionConfig = false;
  std::string extra;    // said after "Guardado."
  int renombrados = 0;  // rows a rename rewrote, for the message
};

// A question the user must answer before the save goes on.
struct Confirmacion {
  std::vector<std::string> lineas;
  std::string titulo;  // "" for the dialog's usual title
};

struct PasosGuardado {
  // Not saved through the table pages: the refusal's text.
  std::string rechazo;
  // The form carries a product photo.
  bool conFoto = false;
  // A refusal goes back to the list (or the edit address) without a draft.
  bool sinBorrador = false;
  // A new row without a date takes today's, unless the user is the administrator.
  bool fechaDeHoy = false;
  // The opening balance or stock field that is kept once movements lock it.
  std::string campoInicial;
  // No step reads stock, debts or payments: the save takes no aggregate (the
  // validation makes one itself if a rule needs it) and g.agg is empty.
  bool sinCifras = false;

  std::function<Status(GuardadoEnCurso&)> prepararFila;
  std::function<Status(GuardadoEnCurso&)> completarFila;
  std::function<Status(GuardadoEnCurso&)> validar;
  std::function<std::optional<Confirmacion>(GuardadoEnCurso&)> confirmar;
  std::function<void(GuardadoEnCurso&, Deshacer&)> aplicar;
  std::function<void(GuardadoEnCurso&, Deshacer&)> aplicarEdicion;
  std::function<void(GuardadoEnCurso&, Deshacer&)> aplicarAlta;
  std::function<void(GuardadoEnCurso&)> despues;
};

// Registers (or replaces) the steps of the table's saves.
void registrarGuardado(std::string_view tabla, PasosGuardado pasos);

// The table's steps; none registered gives the plain save.
const PasosGuardado& pasosGuardado(std::string_view tabla);

// The steps of the tables the table pages own (products, customers and
// suppliers, variants, expenses, adjustments, payments, sales, purchases, bag
// openings, quotes), one entry per table. The registry starts with them.
std::vector<std::pair<std::string, PasosGuardado>> pasosPropios();

}  // namespace tarvelo
