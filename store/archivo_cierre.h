// The year-close archive file and the store's cache of loaded archives.
//
// A closed year's movements, quote lines and change-log entries leave the data
// document for a file "cierre-<year>.json" in the data folder, written once by
// the close and never changed by the program afterwards. Its bytes follow the
// writer of datos.json (store/json_writer.h): indented, keys of maps in byte
// order, the members of records in this order:
//   anio, hasta, archivo, cuando, usuario, nombre, registros, por_tabla,
//   cambios, medios (left out when empty) — the close's own fields —, then
//   tables, cambios_archivados (left out when empty) and arrastre (always its
//   four maps).
// The reader is the data file's strict one (store/json_reader.h): unknown keys
// are skipped, missing ones read as empty, a value of the wrong type is damage.
//
// The cache (Store::archivos under Store::cmu) is filled by the year close and
// by archivo() (exchange/archivo.h); olvidarArchivos empties it. An archive in
// the cache is shared by every request that reads its year and never changes.
//
// cmu comes after the store lock and the session mutex (README.md, "Locks"). A
// guard of cmu (CacheArchivos) asserts in debug builds that no lock of the
// store is asked for while it is held.
#pragma once

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/data.h"
#include "store/json_reader.h"

namespace tarvelo {

struct Store;

// What a close carried into the new year, by name: product and variant stock
// as machine text to 9 decimals, customer and supplier balances to 2.
// Variants are keyed "product · label" (the product alone for a blank label).
struct Arrastre {
  std::map<std::string, std::string> clientes, productos, proveedores, variantes;
  bool operator==(const Arrastre&) const = default;
};

struct ArchivoCierre {
  Cierre cierre;                          // the close as it was when it wrote the file
  Tables tables;                          // archived rows, by table (only non-empty ones)
  std::vector<Cambio> cambiosArchivados;  // archived change-log entries, in log order
  Arrastre arrastre;
  bool operator==(const ArchivoCierre&) const = default;
};

// The file's bytes.
std::string codificarArchivo(const ArchivoCierre& a);

// Decodes the file's text over a (which should start empty). The error tells
// where the text is damaged, as for datos.json.
Status decodificarArchivo(std::string_view text, ArchivoCierre& a);
// The same from an open file, read in chunks and, for a big one, on several
// threads as openStore reads datos.json.
Status decodificarArchivoAbierto(std::FILE* f, ArchivoCierre& a, const LecturaParalela& par = {});

// The only file name a close writes for the year: "cierre-<anio>.json".
std::string nombreArchivoCierre(int64_t anio);

// Holds s.cmu for its scope. conCandado: the caller says it holds the store
// lock (in any mode), which debug builds check. While it is held the store
// lock must not be asked for by this thread: debug builds end the process
// with "candado: pedido con la caché de archivos tomada" (store/candado.h).
class CacheArchivos {
 public:
  CacheArchivos(Store& s, bool conCandado);
  ~CacheArchivos();
  CacheArchivos(const CacheArchivos&) = delete;
  CacheArchivos& operator=(const CacheArchivos&) = delete;

 private:
  std::lock_guard<std::mutex> g_;
};

// Empties the archive cache, so the next view of a closed year reads its
// file again (after a restore or a rename of payment methods). Takes cmu
// alone; may be called with the store lock held in any mode, or without it.
void olvidarArchivos(Store& s);

}  // namespace tarvelo
