// Whole-file reads and durable writes, and the advisory lock of a folder.
//
// escribirDurable is how every file the shop cannot afford to lose is written
// (datos.json, backups, copies): the bytes go to path + ".tmp", are flushed to
// the disk, the temporary file is renamed over path and the folder itself is
// flushed, so after a power cut path holds either the old or the new complete
// version, never an empty or cut one. Failures come back as a Status whose
// text is the system's reason after the file involved; a failure before the
// rename leaves path untouched.
//
// Tests inject failures through ScopedFallaArchivos (the OS seam: a test runs
// as root, where permissions stop nothing). Thread-safe.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace tarvelo::platform {

// Writes bytes to path durably as described above, with the given permission
// bits (exactly, whatever the umask).
Status escribirDurable(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// The same with the bytes produced piece by piece, for big files: produce calls
// emit with each piece (emit returns false once writing failed, and the error
// is then the write's) and may return an error of its own, which stops the
// write and is returned; path is then untouched.
using Emisor = std::function<bool(std::string_view)>;
Status escribirDurablePorPartes(const std::string& path,
                                const std::function<Status(const Emisor&)>& produce,
                                mode_t mode = 0644);

// The last step of those writes again: flushes the folder that holds path, so
// that a rename in it stays after a power cut (same test seam). A write whose
// error came from this step has replaced the file already.
Status sincronizarCarpetaDe(const std::string& path);

// Reads the whole file into out. A missing file fails with isNotFound().
Status leerArchivo(const std::string& path, std::string& out);

// What tells one version of a file from another: its inode, size and last
// change (a durable write replaces the file by a new one). All 0 when it
// cannot be read.
struct IdArchivo {
  uint64_t ino = 0, tam = 0;
  int64_t cambio = 0;  // nanoseconds
  friend bool operator==(const IdArchivo&, const IdArchivo&) = default;
};
IdArchivo idArchivo(const std::string& path);

// Hands the bytes [desde, desde + largo) of the file at path, opened while it
// is the version id, to emit in pieces. Fails when the file is another version
// by then, is shorter, or cannot be read; stops when emit returns false.
Status leerTramo(const std::string& path, const IdArchivo& id, uint64_t desde, uint64_t largo,
                 const Emisor& emit);

// Takes an exclusive advisory lock (flock) on dir + "/" + name, creating the
// file, and gives its descriptor (close it to release). It conflicts with any
// other holder, in another process or through another open in this one.
// Waits up to `espera` for a holder to go (a copy that is ending); then fails
// with isBusy(). Other failures carry the system's reason.
Result<int> bloquearCarpeta(const std::string& dir, const std::string& name,
                            std::chrono::milliseconds espera);

// Moves the file from over to (rename(2): replaces to when it exists). A
// failure leaves both names as they were.
Status moverArchivo(const std::string& from, const std::string& to);
// Removes the file; a missing file is success.
Status borrarArchivo(const std::string& path);

// --- Test seam ---------------------------------------------------------------

// The steps of a durable write where a failure can be injected, and the
// moves and removals above (mover is asked with the source path).
enum class PasoArchivo {
  abrir,
  escribir,
  sincronizar,
  renombrar,
  sincronizarCarpeta,
  mover,
  borrar
};

// While alive, fn is asked before each step of every escribirDurable and of
// every moverArchivo and borrarArchivo; a non-zero errno it returns makes that
// step fail with that error. A test may also stop the process there (a crash
// test raises SIGKILL at the k-th step).
class ScopedFallaArchivos {
 public:
  explicit ScopedFallaArchivos(std::function<int(PasoArchivo, const std::string& path)> fn);
  ~ScopedFallaArchivos();
  ScopedFallaArchivos(const ScopedFallaArchivos&) = delete;
  ScopedFallaArchivos& operator=(const ScopedFallaArchivos&) = delete;
};

}  // namespace tarvelo::platform
