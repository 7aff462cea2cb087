// Backups of datos.json: the daily copy, named copies before destructive
// operations, and the extra copy into a folder the user chose (a pen drive,
// another disk, a network or cloud folder), which also carries the photos and
// the year-close archives.
//
// Every file is written durably (temporary file, fsync, rename, fsync of the
// folder) with permission bits 0644. The backups/ folder is made by openStore;
// nothing here creates it.
//
// Who holds what:
// - dailyBackup, backupNow, prepararCopiaExtra, copiarExtra and copiarExtraYRegistrar: the
//   caller holds the store's write lock (openStore apart, which runs alone).
// - backupExtraWarn: the caller holds at least the read lock.
// - CopiaExtra::escribir: no store lock needed; it touches no Store, only the
//   prepared copy and the folders. Extra copies are serialised among themselves
//   by a mutex of their own, never by the store lock.
// - escribirExtra and copiaPeriodica: the caller holds NO store lock; they take
//   the write lock themselves, only for the short parts (preparing, recording
//   extraErr), never while the extra folder is being written.
//
// The extra folder can be slow or hung (an unplugged pen drive, a network
// folder that stopped answering). Writing it while holding the write lock would
// freeze every request, so the copy is split: prepararCopiaExtra takes under
// the lock what must be copied (the bytes of datos.json, the photo and archive
// names, the folder) and escribir writes it outside. Request handlers (the
// settings page, the first-run wizard and setup, the year close) do:
//
//   CopiaExtra c;
//   { EscrituraGuard g(s.mu); ...change, save...; c = prepararCopiaExtra(s); }
//   Status e = escribirExtra(s, c);  // lock released; records extraErr
//
// copiarExtraYRegistrar (prepare + write + record, all under the caller's write lock) is
// for callers that run alone or in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"
#include "store/store.h"

namespace tarvelo {

// Numbers of copies kept.
inline constexpr int kDiariasGuardadas = 20;   // backups/datos-YYYYMMDD.json
inline constexpr int kNombradasGuardadas = 5;  // backups/<prefix>-YYYYMMDD-HHMMSS.json, per prefix
inline constexpr int kExtraGuardadas = 30;     // <extra>/tarvelo-YYYYMMDD.json

// What an extra copy will write, taken from the store under its lock.
struct CopiaExtra {
  std::string carpeta;             // trimmed backup_extra as the user wrote it; "" = nothing to do
  std::string dirDatos;            // the data folder: photos and archives are read from here
  std::string dia;                 // local date YYYYMMDD of the copy's file name
  std::string datos;               // the bytes of datos.json
  Status lectura;                  // datos.json could not be read: the copy fails with this
  std::vector<std::string> fotos;  // names of the *.jpg files in <dirDatos>/fotos
  std::vector<std::string> archivos;  // the archivo of every closed year, in order
  // Archives a year close wrote after setting an earlier file of that name
  // aside (archivo, the set-aside name): written even when the extra folder
  // has a file of that name, which is set aside there under the same name
  // first, so the folder never keeps a superseded archive as the current one.
  std::vector<std::pair<std::string, std::string>> renovados;
  // The daily task's form: skip everything when the day's file is already in
  // the folder (the check itself touches the folder, so it is made here).
  bool soloSiFalta = false;

  // Writes the copy into the extra folder. No store lock is needed. Gives the
  // copy's error (a missing datos.json, a folder that cannot be created or
  // reached, the day's file that cannot be written); photos and archives that
  // fail are skipped without a word.
  Status escribir();
  // False when nothing was written: no folder configured, or soloSiFalta and
  // the day's file was already there. Only a made copy changes extraErr.
  bool hecha() const { return hecha_; }

 private:
  friend void registrarExtra(Store& s, const CopiaExtra& c, const Status& e);
  friend Status escribirExtra(Store& s, CopiaExtra& c);
  bool hecha_ = false;
  uint64_t turno_ = 0;  // order in which copies finished; a late record never undoes a newer one
};

// The day's copy backups/datos-YYYYMMDD.json (once a day, newest 20 kept).
// Then, when an extra folder is configured, gives the extra copy to make: the
// caller writes it after releasing the lock (escribirExtra), which makes it
// only when the day's "tarvelo-" file is missing there. Caller holds the write
// lock (openStore: runs alone). Failures of the daily file are ignored.
// openStore and the six-hourly task:
//   std::optional<CopiaExtra> c;
//   { EscrituraGuard g(s.mu); c = dailyBackup(s); }
//   if (c) escribirExtra(s, *c);
// (copiaPeriodica does exactly that.)
[[nodiscard]] std::optional<CopiaExtra> dailyBackup(Store& s);

// The six-hourly task's whole run: the daily file under the write lock, the
// extra copy with no lock held. The caller holds no store lock.
void copiaPeriodica(Store& s);

// Copies datos.json as it is on disk to backups/<prefix>-YYYYMMDD-HHMMSS.json
// (newest 5 per prefix kept; the same second replaces). No datos.json yet is
// success. A failed copy is reported with its Spanish text: callers about to
// destroy data must not go on. Caller holds the write lock.
Status backupNow(Store& s, std::string_view prefix);

// Takes what the extra copy needs from the store. Caller holds the store lock
// in any mode (it only reads, as after escribirCambio, whose change is then in
// the file).
CopiaExtra prepararCopiaExtra(Store& s);

// Records the outcome of a written copy in extraErr ("" after a good one).
// Caller holds the write lock.
void registrarExtra(Store& s, const CopiaExtra& c, const Status& e);

// c.escribir() with no store lock held, then the write lock taken briefly to
// record the outcome in extraErr. Caller holds NO store lock. Gives the error.
Status escribirExtra(Store& s, CopiaExtra& c);

// The copy itself, prepared and written under the caller's write lock; gives
// the error, records nothing.
Status copiarExtra(Store& s);

// copiarExtra, recording its outcome in extraErr. Holds the caller's write lock
// for the whole write: only for callers that run alone (or tests).
Status copiarExtraYRegistrar(Store& s);

// The home page's warning about the extra copy, or "" when there is nothing to
// warn about. Caller holds at least the read lock. The folder is examined on a
// helper thread with a time limit, so a hung folder gives the "No se pudo
// acceder" warning instead of holding the read lock.
std::string backupExtraWarn(const Store& s);

// Test seam: replaces the function that writes each file into the extra folder
// (the day's copy, photos, archives) until the object goes away. The default
// writes durably.
using EscritorExtra = std::function<Status(const std::string& path, std::string_view bytes)>;
class ScopedEscritorExtra {
 public:
  explicit ScopedEscritorExtra(EscritorExtra fn);
  ~ScopedEscritorExtra();
  ScopedEscritorExtra(const ScopedEscritorExtra&) = delete;
  ScopedEscritorExtra& operator=(const ScopedEscritorExtra&) = delete;
};

}  // namespace tarvelo
