// Store: the single data store of the process and its document operations.
//
// One Store exists from openStore() until the process ends. It owns the data
// document D for its whole life; every reader of D holds mu for reading, every
// writer (and every caller of save, migrar or the backups) holds mu for writing,
// or its save hold; escribirCambio writes with no lock held (store/grupo.h).
//
// Lock order: README.md, "Locks". cmu is a separate plain mutex that guards
// only the year-archive cache and may be taken while mu is held; the derived
// data's own mutex is taken inside any of them and takes none.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/status.h"
#include "store/candado.h"
#include "store/data.h"
#include "store/derivados.h"
#include "store/json_reader.h"  // decodeData, decodeDataInto
#include "store/json_writer.h"  // encodeData

namespace tarvelo {

struct ArchivoCierre;   // a loaded year-close archive (year close unit)
struct ArchivoEscrito;  // where the last save put each table's rows (store.cpp)
class CopiaExtra;       // an extra copy prepared under the lock (store/backup.h)
struct ColaEscritura;   // the writers waiting for the file (store/grupo.h)

struct Store {
  std::string extraErr;  // text of the last failed extra copy; "" after a good one
  // The turn of the copy that extraErr tells of: copies finish out of order,
  // and an older one never overwrites a newer one's outcome. Guarded by mu.
  uint64_t extraTurno = 0;
  candado mu;
  std::string dir;   // the data folder
  std::string path;  // dir + "/datos.json"
  Data D;
  // Values worked out from D, per revision of the parts they read; a write
  // hold of mu that ends moves the revisions (store/derivados.h).
  mutable Derivados derivados;
  std::mutex cmu;
  std::map<int, std::shared_ptr<ArchivoCierre>> archivos;  // guarded by cmu

  // Advisory lock on the data folder, held for the store's life (-1 when none,
  // as in view stores of closed years).
  int lockFd = -1;

  // The day's extra copy that openStore prepared but did not write: the extra
  // folder may be slow or hung, so the start-up writes it in the background
  // (escribirExtra) once the server is up. Empty when there is none to make.
  std::unique_ptr<CopiaExtra> extraPendiente;

  // Where the last write of datos.json put each table's rows, with the
  // revision of each table then: the next group write copies the bytes of
  // the tables that did not change (and of those only appended to, their old
  // rows) from the file instead of encoding them. Touched only by the holder
  // of the file's turn (store/grupo.h).
  std::unique_ptr<ArchivoEscrito> escrito;

  // The changes in memory on their way to the file, written in groups.
  std::unique_ptr<ColaEscritura> cola;

  Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  ~Store();
};

// Opens the data folder of dataDir(): moves the former program's data in when
// needed, makes backups/, takes the folder's lock, loads datos.json over the
// defaults, migrates, saves when migrated and makes the daily backup. Runs
// before any other task exists. Errors are Spanish texts for the start-up:
// the system's text when backups/ cannot be made, "el archivo de datos está
// dañado: ..." when datos.json exists but cannot be read or decoded (the file
// is then left untouched), and kCarpetaEnUso... when another process holds
// the folder.
Result<std::unique_ptr<Store>> openStore();
// The same on a given folder (openStore() is openStoreAt(dataDir()) plus the
// move of the former folder). Tests and tools open folders with it. While
// another copy holds the folder it waits up to esperaCandado for it to end
// (an update starts the new program while the old one is still closing).
Result<std::unique_ptr<Store>> openStoreAt(
    const std::string& dir, std::chrono::milliseconds esperaCandado = std::chrono::seconds(5));

// Start of the message when another running copy of the program holds the folder.
inline constexpr const char* kCarpetaEnUso =
    "la carpeta de datos ya está en uso por otro programa abierto";

// Writes the whole document durably (temp file, fsync, rename, fsync of the
// folder). The caller holds mu for writing, or its save hold. On failure
// datos.json is untouched and the error is returned; the in-memory document
// keeps the change. Once the rename is done the write counts as done: a
// failed flush of the folder is tried again, then logged, never returned
// (the file holds the change, and a restart reads it). Handlers end a change with escribirCambio
// (store/escribir.h), which writes in groups (store/grupo.h) and does not
// call it. Under the write lock it first waits for the group write in
// progress and undoes a failed one; the changes still queued go to the file
// with this write, and get its outcome (a failure undoes them, so call it
// before changing anything yourself while writers may be queued). In the save
// hold, which is for callers that run with no queue, the tables that did not
// change since the last group write are copied from the file (the bytes are
// those a full encoding writes).
Status save(Store& s);

// The write of a group (store/grupo.h): the caller holds the read lock and the
// file's turn; the bytes of the document as it stands are taken (only what
// changed since the last such write is encoded; the rest is copied from the
// file at write time), the read lock is released, and they are written
// durably. Without a layout of the file to copy from, the document is encoded
// while it is written and the read lock released after.
Status escribirDesdeLectura(Store& s);

// Once, after the start (in the background; the caller holds no lock): when
// no write of this process has told where each table sits in datos.json, the
// document is encoded under the read lock against the file's bytes, and when
// they are the same the places are kept. The first group write then copies
// what did not change instead of encoding the whole document while every
// writer waits. Holds the file's turn meanwhile (store/grupo.h).
void conocerArchivo(Store& s);

// Brings the document to the current data version; true when it changed
// anything. The caller holds mu for writing (or runs before the server).
bool migrar(Store& s);

// The data folder: KELVO_DATA, else $ProgramData/Tarvelo, else the user's
// configuration folder (or ".") joined with Tarvelo.
std::string dataDir();
// The former program's data folder.
std::string carpetaAntigua();
// What bringing the former folder over did.
struct MigracionAntigua {
  bool copiado = false;  // the former data (datos.json with the rest) are now in dir
  // What was left out and why, for the user (Spanish); "" when nothing was.
  std::string falta;
};
// Copies the former folder into dir when dir has no datos.json and the former
// one has, through a staging folder beside dir (platform/arbol.h): a copy cut
// short leaves dir without datos.json and is tried again next time.
MigracionAntigua migrarCarpetaAntigua(const std::string& dir);

}  // namespace tarvelo
