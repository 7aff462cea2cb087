/*
 * Gives read access to the years already closed, whose rows live in files beside the live store.
 * For a month, fuenteMes picks the close that covers it, archivo takes that year from the store's
 * cache or reads and repairs the file, and vistaDeArchivo wraps the tables in a Store. A file that
 * can't be used is reported inside the result, and avisoFuente turns that into a notice.
 */
#include "exchange/archivo.h"

#include <fmt/format.h>

#include <atomic>
#include <cstdio>

#include "store/folding.h"
#include "store/medios.h"

namespace tarvelo {

namespace {

// Counts files opened and handed to the decoder, damaged ones included; cache hits and failed
// opens don't count.
std::atomic<uint64_t> leidos{0};

std::string noEncontrado(const Cierre& c) {
  return fmt::format("no se encontró el archivo {} en la carpeta de datos", c.Archivo);
}

// Reads and decodes the close's file, checking it is the close's own.
Result<std::shared_ptr<ArchivoCierre>> leerArchivo(const Store& s, const Cierre& c) {
  // The only name a close writes; anything else could point outside the folder.
  if (c.Archivo != nombreArchivoCierre(c.Anio)) return Status::NotFound(noEncontrado(c));
  const std::string path = s.dir + "/" + c.Archivo;
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return Status::NotFound(noEncontrado(c));
  auto a = std::make_shared<ArchivoCierre>();
  Status e = decodificarArchivoAbierto(f, *a);
  // Closed before the status is looked at, so the error returns below can't leak it.
  std::fclose(f);
  leidos.fetch_add(1, std::memory_order_relaxed);
  if (!e.ok()) return Status::Invalid(fmt::format("el archivo {} está dañado", c.Archivo));
  // A readable file may still belong to another close of the same year; the moment of closing
  // tells them apart.
  if (a->cierre.Anio != c.Anio || a->cierre.Cuando != c.Cuando) {
    return Status::Invalid(
        fmt::format("el archivo {} es de otro cierre del año {}", c.Archivo, c.Anio));
  }
  return a;
}

// The renames made after the close, then the configured spellings.
void repararMedios(ArchivoCierre& a, const Cierre& c, const Config& cfg) {
  if (!c.Medios.empty()) {
    cambiarMedios(a.tables, [&c](std::string_view m) -> std::string {
      // The map is searched by the trimmed, lower-case name.
      auto it = c.Medios.find(minusculas(recorta(m)));
      return it != c.Medios.end() ? it->second : std::string();
    });
  }
  cambiarMedios(a.tables, [&cfg](std::string_view m) { return corregirMedios(cfg, m); });
}

}  // namespace

uint64_t archivosLeidos() { return leidos.load(std::memory_order_relaxed); }

Result<std::shared_ptr<const ArchivoCierre>> archivo(Store& s, const Cierre& c) {
  CacheArchivos g(s, true);
  auto it = s.archivos.find(static_cast<int>(c.Anio));
  // The year alone is not enough for a hit: a year closed again has another Cuando and is read
  // anew.
  if (it != s.archivos.end() && it->second && it->second->cierre.Archivo == c.Archivo &&
      it->second->cierre.Cuando == c.Cuando) {
    return std::shared_ptr<const ArchivoCierre>(it->second);
  }
  // A failure is not cached, so the next call tries the file again.
  auto a = leerArchivo(s, c);
  if (!a.ok()) return a.status();
  std::shared_ptr<ArchivoCierre> arch = std::move(*a);
  repararMedios(*arch, c, s.D.Config);
  s.archivos[static_cast<int>(c.Anio)] = arch;
  return std::shared_ptr<const ArchivoCierre>(arch);
}

FuenteMes fuenteMes(Store& s, std::string_view mes) {
  s.mu.AssertReadHeld();
  FuenteMes f(s);
  const std::string dia1 = std::string(mes) + "-01";
  const Cierre* elegido = nullptr;
  for (const Cierre& c : s.D.Cierres) {
    // Dates compare as text. For 2023-05, a close up to 2022-12-31 is skipped; of those up to
    // 2023-12-31 and 2024-12-31, the earlier year is taken.
    if (c.Hasta < dia1) continue;
    if (!elegido || c.Anio < elegido->Anio) elegido = &c;
  }
  if (!elegido) return f;
  auto a = archivo(s, *elegido);
  if (!a.ok()) {
    f.anioFallido = elegido->Anio;
    f.errorArchivo = a.status().message();
    return f;
  }
  f.archivo_ = std::move(*a);
  f.vista_ = vistaDeArchivo(s, *f.archivo_);
  return f;
}

// The view borrows the rows by pointer: a must outlive it, and the caller's read lock must last as
// long as it is used.
std::unique_ptr<Store> vistaDeArchivo(const Store& s, const ArchivoCierre& a) {
  s.mu.AssertReadHeld();
  auto v = std::make_unique<Store>();
  v->dir = s.dir;
  v->path = s.path;
  v->D.Config = s.D.Config;
  v->D.Users = s.D.Users;
  for (const char* t : {"productos", "clientes", "proveedores"}) v->D.Prestadas[t] = &s.D.rows(t);
  for (const auto& [k, rows] : a.tables) v->D.Prestadas[k] = &rows;
  v->D.Cambios = a.cambiosArchivados;
  return v;
}

std::string avisoFuente(const FuenteMes& f) {
  if (f.anioFallido == 0) return "";
  return fmt::format(
      "No se pudo abrir el año cerrado {} ({}): las cifras de ese día pueden faltar.",
      f.anioFallido, f.errorArchivo);
}

}  // namespace tarvelo
