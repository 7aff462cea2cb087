/*
 * Makes the daily, named and extra copies of the data file and words the home page's warning about
 * the extra one. The extra copy goes through three steps: prepararCopiaExtra gathers bytes and
 * names under the store lock, escribir puts them in the user's folder, and registrarExtra stores
 * the outcome back in the store. Turn numbers handed out under extraMu decide which outcome stands
 * when records arrive out of order. backupExtraWarn looks at the stored outcome first and, if it
 * holds no error, examines the folder through a helper thread.
 */
#include "store/backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/bitacora.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "store/backup_io.h"
#include "store/folding.h"

namespace tarvelo {
namespace {

using namespace copias;

// Accepts "datos-20240131.json"; a leftover "datos-20240131.json.tmp" is longer and fails, so
// rotation neither counts nor deletes it.
bool esDiaria(std::string_view n) { return coincide(n, "datos-", "dddddddd", ".json"); }
bool esExtra(std::string_view n) { return coincide(n, "tarvelo-", "dddddddd", ".json"); }

// The size test comes first, so the substr and n[0] are in range even for an empty name. The
// ending is case-sensitive: "a.JPG" is not taken.
bool esFoto(std::string_view n) {
  return n.size() > 4 && n.substr(n.size() - 4) == ".jpg" && n[0] != '.';
}

// A plain file name: nothing in it can reach outside its folder.
bool nombreSimple(std::string_view n) {
  // "." and ".." would name a folder, and a NUL would cut the path short once it reaches a C call.
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos &&
         n.find('\0') == std::string_view::npos;
}

std::string backupsDir(const Store& s) { return unir(s.dir, "backups"); }

// The writer of files into the extra folder (a test seam).
std::mutex escritorMu;
// The static is built on first use, so it does not depend on initialisation order. Callers hold
// escritorMu while they use the reference.
EscritorExtra& escritor() {
  static EscritorExtra fn;
  return fn;
}
Status escribirEnExtra(const std::string& path, std::string_view bytes) {
  // Copied under the lock and called after releasing it, so a slow write does not keep a
  // ScopedEscritorExtra waiting on escritorMu.
  EscritorExtra fn;
  {
    std::lock_guard<std::mutex> g(escritorMu);
    fn = escritor();
  }
  return fn ? fn(path, bytes) : escribirDuradero(path, bytes);
}

// Extra copies run one at a time, whoever asks; their store lock is not involved.
std::mutex extraMu;
// Incremented before use: the first copy gets 1, and 0 means a copy that has not taken a turn.
uint64_t turnos = 0;  // guarded by extraMu

constexpr auto kEsperaCarpeta = std::chrono::seconds(2);

}  // namespace

// Without a data file there is neither a daily nor an extra copy. The first successful daily copy
// stays for the whole day, since later calls find its name taken.
std::optional<CopiaExtra> dailyBackup(Store& s) {
  s.mu.AssertWriteHeld();
  if (!existe(s.path)) return std::nullopt;
  std::string dia = fechaCompacta();
  std::string dir = backupsDir(s);
  std::string diaria = unir(dir, "datos-" + dia + ".json");
  if (!existe(diaria)) {
    // A failed read leaves the day's name free, so the next call tries again.
    Lectura l = leer(s.path);
    // No page waits on the daily copy: a failed one goes to the log.
    if (l.existe) {
      Status e = l.error.ok() ? escribirDuradero(diaria, l.bytes) : l.error;
      if (!e.ok()) platform::logLinea("copia diaria " + diaria + ": " + e.message());
    }
    // The names sort by date, so with 20 kept a 21st file pushes out the oldest.
    rotar(dir, esDiaria, kDiariasGuardadas);
  }
  if (recortaAscii(s.D.Config.backup_extra).empty()) return std::nullopt;
  CopiaExtra c = prepararCopiaExtra(s);
  c.soloSiFalta = true;
  return c;
}

void copiaPeriodica(Store& s) {
  std::optional<CopiaExtra> c;
  {
    // The scope must end before escribirExtra, which takes s.mu itself.
    EscrituraGuard g(s.mu);
    c = dailyBackup(s);
  }
  if (!c) return;
  // extraErr keeps the failure for the home page's warning; the log, its time.
  if (Status e = escribirExtra(s, *c); !e.ok()) platform::logLinea("copia extra: " + e.message());
}

// The prefix becomes part of a file name, so it is checked before any disk access. Rotation comes
// after a successful write, so a failed copy does not cost an older one.
Status backupNow(Store& s, std::string_view prefix) {
  s.mu.AssertWriteHeld();
  if (!nombreSimple(prefix))
    return Status::Invalid("nombre de copia no válido: " + std::string(prefix));
  Lectura l = leer(s.path);
  if (!l.existe) return Status::Ok();  // nothing saved yet: nothing to protect
  if (!l.error.ok())
    return Status::Io("no se pudo leer el archivo de datos para la copia de seguridad (" +
                      l.error.message() + ")");
  std::string dir = backupsDir(s);
  std::string nombre = std::string(prefix) + "-" + fechaHoraCompacta() + ".json";
  if (Status e = escribirDuradero(unir(dir, nombre), l.bytes); !e.ok())
    return Status::Io("no se pudo hacer la copia de seguridad " + nombre + " (" + e.message() +
                      ")");
  // The dash and the exact length keep prefixes apart: rotating "a" leaves
  // "a-b-20240131-154500.json" alone, because it is two characters too long.
  std::string pre = std::string(prefix) + "-";
  rotar(
      dir, [&](std::string_view n) { return coincide(n, pre, "dddddddd-dddddd", ".json"); },
      kNombradasGuardadas);
  return Status::Ok();
}

CopiaExtra prepararCopiaExtra(Store& s) {
  s.mu.AssertReadHeld();
  CopiaExtra c;
  c.carpeta = std::string(recortaAscii(s.D.Config.backup_extra));
  if (c.carpeta.empty()) return c;
  c.dirDatos = s.dir;
  c.dia = fechaCompacta();
  Lectura l = leer(s.path);
  if (!l.existe) {
    // The read error travels inside the copy, so escribir returns it after taking a turn and
    // registrarExtra can store it.
    c.lectura = Status::NotFound("no existe el archivo de datos " + s.path);
  } else if (!l.error.ok()) {
    c.lectura = l.error;
  } else {
    c.datos = std::move(l.bytes);
  }
  // Just the names are taken here; escribir reads the photos later and skips one that has gone by
  // then.
  c.fotos = listar(unir(s.dir, "fotos"), esFoto);
  // These names are joined to both the data folder and the extra folder, so empty ones and ones
  // with a slash are dropped.
  for (const auto& ci : s.D.Cierres)
    if (nombreSimple(ci.Archivo)) c.archivos.push_back(ci.Archivo);
  return c;
}

Status CopiaExtra::escribir() {
  std::lock_guard<std::mutex> g(extraMu);
  hecha_ = false;
  if (carpeta.empty()) return Status::Ok();
  std::string diaria = unir(carpeta, "tarvelo-" + dia + ".json");
  if (soloSiFalta && existe(diaria)) return Status::Ok();
  // Set before the first possible failure: a copy that fails from here on still counts as made, so
  // its error gets recorded.
  hecha_ = true;
  // Taken while extraMu is held, so a higher number belongs to a copy that ran later.
  turno_ = ++turnos;
  if (!lectura.ok()) return lectura;
  // Asked before crearCarpetas, which could otherwise create the folder on the disk beneath an
  // absent drive.
  if (platform::unidadDesconectada(carpeta))
    return Status::NotFound(
        "no se encuentra el pendrive o disco de esa carpeta: no está conectado");
  if (Status e = crearCarpetas(carpeta); !e.ok()) return e;
  if (Status e = escribirEnExtra(diaria, datos); !e.ok()) return e;
  // Reached once the day's file is written, so a failed write removes no older copy.
  rotar(carpeta, esExtra, kExtraGuardadas);

  if (!fotos.empty()) {
    std::string destino = unir(carpeta, "fotos");
    if (crearCarpetas(destino).ok()) {
      std::string origen = unir(dirDatos, "fotos");
      for (const auto& f : fotos) {
        std::string a = unir(destino, f);
        // Photos are matched by name alone. One that failed to copy is still absent next time and
        // is tried again then.
        if (existe(a)) continue;
        Lectura l = leer(unir(origen, f));
        if (l.existe && l.error.ok()) (void)escribirEnExtra(a, l.bytes);
      }
    }
  }
  for (const auto& ar : archivos) {
    std::string a = unir(carpeta, ar);
    // With the pair ("a.json", "a-1.json"), an "a.json" already in the folder is moved to
    // "a-1.json" and the new one written in its place. If the move fails, the old file stays
    // untouched.
    auto renovado = std::find_if(renovados.begin(), renovados.end(),
                                 [&ar](const auto& r) { return r.first == ar; });
    if (existe(a)) {
      if (renovado == renovados.end()) continue;
      // Never overwritten: the superseded archive keeps its rows under the other name.
      if (!platform::moverArchivo(a, unir(carpeta, renovado->second)).ok()) continue;
    }
    Lectura l = leer(unir(dirDatos, ar));
    if (l.existe && l.error.ok()) (void)escribirEnExtra(a, l.bytes);
  }
  return Status::Ok();
}

// If turn 7 is recorded and turn 6 arrives late, 6 <= 7 and the older outcome is dropped.
void registrarExtra(Store& s, const CopiaExtra& c, const Status& e) {
  s.mu.AssertWriteHeld();
  if (!c.hecha_) return;
  if (c.turno_ <= s.extraTurno) return;  // a newer copy was already recorded
  s.extraTurno = c.turno_;
  s.extraErr = e.message();
}

Status escribirExtra(Store& s, CopiaExtra& c) {
  Status e = c.escribir();
  // A skipped copy has nothing to record, so the write lock is not taken for it.
  if (c.hecha_) {
    EscrituraGuard g(s.mu);
    registrarExtra(s, c, e);
  }
  return e;
}

Status copiarExtra(Store& s) {
  s.mu.AssertWriteHeld();
  CopiaExtra c = prepararCopiaExtra(s);
  return c.escribir();
}

Status copiarExtraYRegistrar(Store& s) {
  s.mu.AssertWriteHeld();
  CopiaExtra c = prepararCopiaExtra(s);
  Status e = c.escribir();
  // Called directly because the caller already holds the write lock that escribirExtra would take.
  registrarExtra(s, c, e);
  return e;
}

// ---- The home page's warning ----

namespace {

struct Revision {
  bool carpetaOk = false;  // the folder can be examined
  std::string ultima;      // greatest "tarvelo-" name, "" when none
  bool ultimaOk = false;   // it can be examined
  // Meaningful only when ultimaOk is true.
  platform::TimePoint modificada{};
};

Revision revisar(const std::string& carpeta) {
  Revision r;
  struct stat st {};
  r.carpetaOk = ::stat(carpeta.c_str(), &st) == 0;
  auto nombres = listar(carpeta, esExtra);
  if (nombres.empty()) return r;
  // listar sorts the names and they carry YYYYMMDD, so the last is the latest day.
  r.ultima = nombres.back();
  if (::stat(unir(carpeta, r.ultima).c_str(), &st) == 0) {
    r.ultimaOk = true;
    r.modificada = platform::TimePoint(std::chrono::duration_cast<platform::TimePoint::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  }
  return r;
}

// A look at the folder on a helper thread: a hung folder must not keep the
// caller (who holds the read lock) waiting.
struct Sondeo {
  // Guards listo and r. The map and the helper thread share ownership of the object, so a thread
  // that ends after the time limit still writes into live memory.
  std::mutex mu;
  std::condition_variable cv;
  bool listo = false;
  Revision r;
};

std::mutex sondeosMu;
std::map<std::string, std::shared_ptr<Sondeo>>& sondeos() {
  static std::map<std::string, std::shared_ptr<Sondeo>> m;
  return m;
}

std::optional<Revision> revisarConLimite(const std::string& carpeta) {
  std::shared_ptr<Sondeo> sd;
  {
    std::lock_guard<std::mutex> g(sondeosMu);
    // A folder not seen before gets an empty pointer here, hence the test below.
    auto& slot = sondeos()[carpeta];
    if (slot) {
      std::lock_guard<std::mutex> g2(slot->mu);
      // Returning before a new thread starts means a hung folder ties up one helper, not one more
      // per page view.
      if (!slot->listo) return std::nullopt;  // the last look is still stuck
    }
    slot = std::make_shared<Sondeo>();
    sd = slot;
  }
  // Both captures are copies because the detached thread can outlive this call.
  std::thread([sd, carpeta] {
    Revision r = revisar(carpeta);
    std::lock_guard<std::mutex> g(sd->mu);
    sd->r = std::move(r);
    sd->listo = true;
    sd->cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> g(sd->mu);
  // The predicate covers a look that finishes before the wait begins, as well as spurious wakeups.
  if (!sd->cv.wait_for(g, kEsperaCarpeta, [&] { return sd->listo; })) return std::nullopt;
  return sd->r;
}

std::string ddmmyyyy(platform::TimePoint t) {
  auto l = platform::toLocal(t);
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", l.day, l.month, l.year);
  return b;
}

}  // namespace

std::string backupExtraWarn(const Store& s) {
  s.mu.AssertReadHeld();
  std::string carpeta(recortaAscii(s.D.Config.backup_extra));
  if (carpeta.empty()) return {};
  // A recorded failure answers at once, without touching the folder.
  if (!s.extraErr.empty())
    return "La última copia extra salió mal (" + s.extraErr +
           "). Revisá que el pendrive o la carpeta (" + carpeta +
           ") estén conectados: el sistema vuelve a probar solo.";
  std::optional<Revision> r = revisarConLimite(carpeta);
  if (!r || (r->ultima.empty() && !r->carpetaOk))
    return "No se pudo acceder a la carpeta de copia extra (" + carpeta +
           "). Revisá que el pendrive o la carpeta estén conectados.";
  if (r->ultima.empty())
    return "Todavía no se hizo ninguna copia en la carpeta extra que configuraste.";
  if (!r->ultimaOk) return "No se pudo revisar la copia extra.";
  // Counts from the file's modification time, not the date in its name: 47 hours old passes, 49
  // hours warns.
  if (platform::now() - r->modificada > std::chrono::hours(48))
    return "La copia extra tiene más de 2 días (la última es del " + ddmmyyyy(r->modificada) +
           "). Revisá que el pendrive o la carpeta (" + carpeta + ") estén conectados.";
  return {};
}

ScopedEscritorExtra::ScopedEscritorExtra(EscritorExtra fn) {
  std::lock_guard<std::mutex> g(escritorMu);
  escritor() = std::move(fn);
}

ScopedEscritorExtra::~ScopedEscritorExtra() {
  std::lock_guard<std::mutex> g(escritorMu);
  // Goes back to the default writer, not to an earlier replacement, so nested objects do not
  // restore the outer one.
  escritor() = nullptr;
}

}  // namespace tarvelo
