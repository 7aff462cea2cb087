// Reading closed years back: the archive of a close, with its cache, and the
// store a month is read from.
//
// archivo loads the file a close wrote (store/archivo_cierre.h) once per year
// between drops of the cache (olvidarArchivos), applying on load the method
// renames made after the close and then the configured spellings of the
// methods; the file itself is never rewritten.
//
// Only the name a close writes, "cierre-" + year + ".json" in the data
// folder, is ever read: any other name that a restored or edited document
// carries counts as a missing file, so nothing outside the folder is read.
// A file whose year or moment of close differs from the close's belongs to
// another close of that year (a later close rewrote it) and is refused.
//
// Locks: the caller holds the store lock (any mode) for the call and for as
// long as it reads what it got; archivo takes the cache mutex inside it
// (store lock, then cmu). A loaded archive is shared and never changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "store/archivo_cierre.h"
#include "store/data.h"
#include "store/store.h"

namespace tarvelo {

// The archive of the close c, from the cache or from its file. Errors:
// "no se encontró el archivo %s en la carpeta de datos" (missing, unreadable
// or not the close's own name), "el archivo %s está dañado" (not a valid
// archive) and "el archivo %s es de otro cierre del año %d". Nothing is
// cached on an error.
Result<std::shared_ptr<const ArchivoCierre>> archivo(Store& s, const Cierre& c);

// How many archive files archivo has read and decoded in this process.
uint64_t archivosLeidos();

// Where a month's data is read from: the live store, or a view of the closed
// year that holds the month. The view holds the live settings, users and
// master lists (productos, clientes, proveedores) and, borrowed from the
// cached archive, its tables (which take the keys over) and its change log;
// it has no variants, no closes, no sequence and is never saved. It lasts
// while the store lock the caller held for fuenteMes is held.
class FuenteMes {
 public:
  explicit FuenteMes(const Store& vivo) : vivo_(&vivo) {}
  FuenteMes(FuenteMes&&) = default;
  FuenteMes& operator=(FuenteMes&&) = default;

  const Store& store() const { return vista_ ? *vista_ : *vivo_; }
  const Data& datos() const { return store().D; }
  // Read from an archive (false: the live store).
  bool archivada() const { return vista_ != nullptr; }
  // When the month lies in a closed year whose archive could not be loaded
  // (the live store answers instead): the year and the error; else 0 and "".
  int64_t anioFallido = 0;
  std::string errorArchivo;

 private:
  friend FuenteMes fuenteMes(Store& s, std::string_view mes);
  const Store* vivo_;
  std::shared_ptr<const ArchivoCierre> archivo_;
  std::unique_ptr<Store> vista_;
};

// The source of the month mes (YYYY-MM): the view of the earliest close whose
// `hasta` is not before mes + "-01", when its archive loads; else the live
// store, with the failure kept in the result.
FuenteMes fuenteMes(Store& s, std::string_view mes);

// The view store of a loaded archive over the live store s, as fuenteMes
// makes it: it borrows s's master lists and a's tables, so both must outlive
// it (the caller holds s's lock and a reference to a).
std::unique_ptr<Store> vistaDeArchivo(const Store& s, const ArchivoCierre& a);

// The warning a page shows when a month of a closed year fell back to the
// live store: "No se pudo abrir el año cerrado 2024 (error): las cifras de
// ese día pueden faltar."; "" when nothing failed.
std::string avisoFuente(const FuenteMes& f);

}  // namespace tarvelo
