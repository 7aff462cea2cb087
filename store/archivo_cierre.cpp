/*
 * Builds the JSON text of a year-close archive in memory, names its file, and guards the cache of
 * loaded archives.
 */
#include "store/archivo_cierre.h"

#include "store/candado.h"
#include "store/json_writer.h"
#include "store/store.h"

namespace tarvelo {

namespace {

void writeMapa(JsonWriter& w, std::string_view k, const std::map<std::string, std::string>& m) {
  w.key(k);
  w.beginObject();
  for (const auto& [n, v] : m) w.member(n, v);
  w.endObject();
}

}  // namespace

std::string codificarArchivo(const ArchivoCierre& a) {
  std::string out;
  // The row count only sizes the buffer, to spare reallocations: 10 rows and 5 changes reserve
  // 4096 + 2560 + 800 = 7456 bytes. A low estimate costs time, not correctness.
  size_t filas = 0;
  for (const auto& [k, rows] : a.tables) filas += rows.size();
  out.reserve(4096 + filas * 256 + a.cambiosArchivados.size() * 160);
  JsonWriter w(out);
  w.beginObject();
  volcarCamposCierre(w, a.cierre);
  w.key("tables");
  w.beginObject();
  for (const auto& [k, rows] : a.tables) {
    w.key(k);
    w.beginArray();
    for (const Row& r : rows) writeRow(w, r);
    w.endArray();
  }
  w.endObject();
  if (!a.cambiosArchivados.empty()) {
    w.key("cambios_archivados");
    w.beginArray();
    for (const Cambio& c : a.cambiosArchivados) volcarCambio(w, c);
    w.endArray();
  }
  w.key("arrastre");
  w.beginObject();
  writeMapa(w, "clientes", a.arrastre.clientes);
  writeMapa(w, "productos", a.arrastre.productos);
  writeMapa(w, "proveedores", a.arrastre.proveedores);
  writeMapa(w, "variantes", a.arrastre.variantes);
  w.endObject();
  w.endObject();
  return out;
}

std::string nombreArchivoCierre(int64_t anio) { return "cierre-" + std::to_string(anio) + ".json"; }

// The mutex is taken in the initialiser list, so the mark is set only once cmu is really held.
CacheArchivos::CacheArchivos(Store& s, bool conCandado) : g_(s.cmu) {
  if (conCandado) s.mu.AssertReadHeld();
  marcarCacheArchivos(true);
}

// The body runs before g_ is destroyed, so the mark is cleared while the mutex is still held.
CacheArchivos::~CacheArchivos() { marcarCacheArchivos(false); }

void olvidarArchivos(Store& s) {
  CacheArchivos g(s, false);
  s.archivos.clear();
}

}  // namespace tarvelo
