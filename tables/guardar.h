// The record save: POST /t/{table}/save adds a record (no posted id) or edits
// one, for every table of the registry.
//
// guardarRegistro is the whole decision over the store, without HTTP: the
// right to add or edit, the record's revision, canonical names, validation,
// renames of master records, the change log and the one save of the
// document. What a table adds (fields a role may not change, confirmation
// round trips, variant labels, purchase cost, bag openings, carried balances,
// photo, categories, numbering) is registered by the table
// (tables/guardar_pasos.h). It takes the store's write lock once, from the
// first read to the applied change; for the file write escribirCambio gives it
// up (store/grupo.h), so readers read the new document meanwhile and the next
// writer changes it further. It never touches the App tables, so its
// answer says what draft to keep and the handler stores it after the lock is
// gone (the App mutex and the store lock are never held together). The save
// names the parts it changed (store/derivados.h), so derived data of the
// others is kept.
//
// A failed file write takes the write lock back and puts the document back as
// it was before the change (rows, other tables touched, settings, Seq and the
// change log), so the user's retry records the change once; readers see the
// old or the new document, each whole. A stored row is found by id with one
// rule everywhere: the first row of the table with that id.
//
// save (the handler) parses the body (multipart bodies capped at 17 MiB),
// stores an uploaded photo before the lock, calls guardarRegistro, keeps the
// draft and answers with a 303 redirect.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/data.h"
#include "store/registry.h"
#include "store/row.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

class Router;

// The largest multipart body of a record form, and what is kept in memory of it.
inline constexpr std::size_t kLimiteFormFoto = 17u << 20;

// The photo of a product form, worked out before the lock.
struct FotoForm {
  std::string id;       // the stored photo's id, "" when the request brings none
  bool nueva = false;   // this request wrote the photo's files
  bool quitar = false;  // the user asked to drop the product's photo
};

// The draft that a refused or unconfirmed save leaves (App::borr).
struct BorradorGuardar {
  std::string id;                           // the record id, "" for a new record
  std::map<std::string, std::string> vals;  // first posted value of each posted field
  std::vector<std::string> conf;            // lines to confirm
  std::string tit;                          // title of the confirmation box
  std::string err;                          // refusal shown in the dialog
};

// What the save decided.
struct SalidaGuardar {
  // Without a draft: a 303 to url with warn (first), ok and err.
  std::string url, ok, err, warn;
  // With a draft: store it, then answer direccionBorrador.
  std::optional<BorradorGuardar> borrador;
  std::string tabla;        // the table key, for the draft's address
  std::string volver;       // the posted volver, as posted
  bool fotoTomada = false;  // the photo id went into the saved row or into the draft
};

// The core of the save. form: the posted fields; foto: the photo the handler
// stored or found (ignored outside productos). Takes the store's write lock.
SalidaGuardar guardarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form,
                              const FotoForm& foto = {});

// The return address a form may ask for: only the variants page of a product
// (at least 23 bytes, beginning "/variantes/producto?id="), without line
// breaks; anything else gives "".
std::string volverOK(std::string_view v);

// The address of a draft answer once the draft has its token.
std::string direccionBorrador(const SalidaGuardar& r, std::string_view token);

// The handler of POST /t/{table}/save.
void guardarPost(App& a, Respuesta& w, Pedido& r, const User& u);

// Binds POST /t/{table}/save and POST /t/{table}/del on the router.
void registrarRutasGuardar(App& a, Router& r);

}  // namespace tarvelo
