// The record delete: POST /t/{table}/del removes one record.
//
// borrarRegistro is the decision over the store, without HTTP: the right to
// delete, the record's revision, the per-record right, the reason for an
// expense of an earlier day, and for variants and master records that
// nothing still depends on them; the change-log entry of an expense; the
// removal and the one save of the document. It holds the store's write lock
// from the first read to the removal, then gives it up for the file write
// (escribirCambio: readers and the next writer in; store/grupo.h), and names the parts it
// changed for the derived data (store/derivados.h).
//
// The row meant by an id is the first row of the table with it, the same
// rule as the record save. A failed file write puts the row (and the log
// entry) back, so the record is still there, as the file says.
#pragma once

#include <string>
#include <string_view>

#include "store/data.h"
#include "store/store.h"
#include "web/app.h"
#include "web/http.h"

namespace tarvelo {

// The answer: a 303 to url with ok or err.
struct SalidaBorrar {
  std::string url, ok, err;
};

// form: id, _rev, volver, motivo.
SalidaBorrar borrarRegistro(Store& s, const User& u, std::string_view tabla, const Campos& form);

// The handler of POST /t/{table}/del.
void del(App& a, Respuesta& w, Pedido& r, const User& u);

}  // namespace tarvelo
