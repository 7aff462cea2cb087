// Storing a photo: placing each of its two files once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/clock.h"
#include "platform/error_archivo.h"
#include "platform/files.h"
#include "store/fotos.h"

namespace tarvelo {
namespace {

Status motivo(const char* que, const std::string& path, int err) {
  return platform::errorArchivo(que, path, err);
}

bool existe(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The file's time becomes the program's now: the clean-up's grace period
// counts from the last time this picture was stored.
void sellar(const std::string& path) {
  const auto t = platform::now().time_since_epoch();
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t).count();
  struct timespec ts[2];
  ts[0].tv_sec = ts[1].tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts[0].tv_nsec = ts[1].tv_nsec = static_cast<long>(ns % 1'000'000'000);
  ::utimensat(AT_FDCWD, path.c_str(), ts, 0);
}

void asentarCarpeta(const std::string& dir) {
  int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);
  ::close(d);
}

std::atomic<uint64_t> serie{0};
std::atomic<ProcesadorFoto> procesador{nullptr};

// Places bytes at path unless a file of that name exists. The durable write
// goes to a name of this write alone (ending in ".tmp", so a crash leaves
// only a temporary file), which is then linked to path: a link never replaces,
// so when another request placed the same picture first, its file stays and
// ours goes. Gives whether this call's file is the one in place.
Result<bool> colocar(const std::string& dir, const std::string& path, std::string_view bytes) {
  if (existe(path)) {
    sellar(path);
    return false;
  }
  const std::string propio =
      path + "." + std::to_string(::getpid()) + "-" + std::to_string(++serie) + ".tmp";
  if (Status e = platform::escribirDurable(propio, bytes, 0644); !e.ok()) return e;
  int err = ::link(propio.c_str(), path.c_str()) == 0 ? 0 : errno;
  ::unlink(propio.c_str());
  if (err == EEXIST) {
    sellar(path);
    return false;
  }
  if (err != 0) return motivo("no se pudo guardar", path, err);
  asentarCarpeta(dir);
  sellar(path);
  return true;
}

Status crearCarpeta(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0755) == 0) {
    ::chmod(dir.c_str(), 0755);  // the exact bits, whatever the umask
    return Status::Ok();
  }
  struct stat st {};
  if (errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::Ok();
  return motivo("no se pudo crear la carpeta", dir, errno == EEXIST ? ENOTDIR : errno);
}

}  // namespace

void instalarProcesadorFoto(ProcesadorFoto p) { procesador.store(p); }

Result<FotoGuardada> guardarFotoNueva(const Store& s, std::string_view bytes) {
  ProcesadorFoto procesar = procesador.load();
  if (procesar == nullptr) throw std::logic_error("no se instaló el procesador de fotos");
  auto f = procesar(bytes);
  if (!f.ok()) return f.status();
  const std::string dir = fotosDir(s);
  if (Status e = crearCarpeta(dir); !e.ok()) return e;

  // The large file first: a thumbnail in place means a complete photo.
  const std::string grande = fotoArchivo(s, f->id, false);
  Result<bool> grandeNuevo = colocar(dir, grande, f->grande);
  if (!grandeNuevo.ok()) return grandeNuevo.status();
  Result<bool> miniNueva = colocar(dir, fotoArchivo(s, f->id, true), f->miniatura);
  if (!miniNueva.ok()) {
    if (*grandeNuevo) ::unlink(grande.c_str());  // no one knows this id yet
    return miniNueva.status();
  }
  return FotoGuardada{f->id, *grandeNuevo || *miniNueva};
}

}  // namespace tarvelo
