// The record dialog's model: which fields of a table the add/edit dialog
// shows to a role, what each holds in form notation, which are fixed, which
// choices they offer and in which titled sections they stand; and the
// autocomplete lists (datalists) of the pages that pick names.
//
// The dialog carries form text, never machine numbers: amounts and numbers
// are shown (and posted back) in Argentine notation, and the save handler
// reads them again as typed input. valorForm is the same reverse formatting
// for fields a form did not post.
//
// Locks: none taken. formFor on the App reads the live store under the read
// lock its caller holds (asserted); formFor and dl on a Data read the
// document given. agrupar and valorForm touch only their arguments. Nothing here outlives the
// request.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/fotos.h"  // fotoIdValido, fotoURL
#include "store/registry.h"
#include "store/row.h"

namespace tarvelo {

struct App;

// One input of the dialog.
struct FormField {
  Field F;                           // the registry field
  std::string Value;                 // shown value, in form notation
  std::vector<std::string> Options;  // choices of a selection
  std::string FijoTxt;               // note under a fixed field ("" = the dialog's own)
  bool Fijo = false;                 // shown, not editable, not posted
  std::string Ph;                    // placeholder of an empty input
  std::string Vacio;                 // label of a meaningful empty choice
};

// One section of the dialog.
struct FormGrupo {
  std::string Titulo;  // "" for an untitled section
  std::string Clave;   // the section's id is "grupo-" + Clave
  bool Plegado = false;
  bool Abierto = false;
  std::vector<FormField> Fields;
};

// The dialog of one record, one per page request.
struct FormData {
  std::string Action;  // "/t/<key>/save"
  std::string ID;      // "" for a new record
  std::string Rev;
  std::string Title;  // set by the list page
  std::vector<FormField> Fields;
  std::vector<FormGrupo> Grupos;  // agrupar
  bool EsProducto = false;
  std::string StockActual;  // existing product: its stock as qtyU gives it
  int NVar = 0;
  std::string Foto;  // thumbnail address, "" when none
  double MargenGral = 0;
  bool MGOculto = false;
  std::string Hoy;  // YYYY-MM-DD
  // Set by the list page from the query and from a draft.
  bool BorraViejo = false;
  bool QuitarFoto = false;
  std::string FotoNueva;
  std::vector<std::string> Conf;
  std::string ConfTit;
  std::string Err;
  std::string Volver;
  double Redondeo = 1;
  bool RI = false;
  bool StockLock = false;
  bool SaldoLock = false;
  std::string Nombre;

  // Fills Grupos from Fields by the form-group table of the table key. Called
  // last, after any draft was merged into Fields.
  void agrupar(std::string_view tabla);
  // The field with that key, or nullptr.
  FormField* campo(std::string_view key);
  const FormField* campo(std::string_view key) const;
};

// The dialog model of a record of table t for a role: the stored row for an
// edit (id its id) or a new row, possibly pre-filled (id empty).
FormData formFor(const Data& d, const Table& t, const Row& rec, std::string_view id,
                 std::string_view rol);
FormData formFor(App& a, const Table& t, const Row& rec, std::string_view id, std::string_view rol);

// A stored value as form text: money through plataCampo, num and pct through
// campoAR, every other kind unchanged. Parses back to the stored number.
std::string valorForm(std::string_view stored, const Field& f);

// The datalist kinds that the dialog turns into picker inputs.
bool esKindSelector(Kind kind);

// The autocomplete lists by kind (prod, prodvar, prodkg, bolsa, var, cli,
// prov, pcat, psub, gcat), each sorted by bytes. pcat and gcat are always
// present; the other kinds only when they got an entry.
using Datalists = std::map<std::string, std::vector<std::string>>;
Datalists dl(const Data& d);

// The thumbnail address of a photo id ("" unless the id is valid).
inline std::string miniaturaFoto(std::string_view id) { return fotoURL(id, true); }

}  // namespace tarvelo
