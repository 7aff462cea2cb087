/*
 * Reads, writes, moves, removes and locks files through raw system calls, turning errno failures
 * into a Status. A durable write runs in a fixed order: create the temporary file, write, fsync,
 * close, rename, fsync the folder; flushing before the rename is what keeps path from naming bytes
 * not yet on the disk. Its steps ask fallaInyectada first, which reads the one global hook that
 * ScopedFallaArchivos sets under fallaMu. idArchivo and leerTramo form a pair: one takes a file's
 * identity, the other reads a range only while that identity still holds.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/error_archivo.h"

namespace tarvelo::platform {
namespace {

std::mutex fallaMu;
std::function<int(PasoArchivo, const std::string&)>* falla = nullptr;  // guarded by fallaMu

// The hook runs with fallaMu held, so it must not write, move or remove files through these
// functions itself: that would lock the mutex twice in one thread.
int fallaInyectada(PasoArchivo paso, const std::string& path) {
  std::lock_guard<std::mutex> g(fallaMu);
  return falla ? (*falla)(paso, path) : 0;
}

Status motivo(const char* que, const std::string& path, int err) {
  return errorArchivo(que, path, err);
}

// "datos.json" gives ".", "/datos.json" gives "/" and "/a/b" gives "/a", so the folder to flush is
// never an empty name.
std::string carpetaDe(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Runs the step unless a failure is injected; gives the errno of the failure or 0.
template <class F>
int paso(PasoArchivo p, const std::string& path, F&& f) {
  // An injected errno skips f, so the real call has no effect at all. When f gives false it must
  // leave its cause in errno, since a 0 there would read as success.
  if (int e = fallaInyectada(p, path)) return e;
  return f() ? 0 : errno;
}

bool escribirTodo(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an EINTR
    // means nothing was taken and the same bytes are tried again.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ScopedFallaArchivos::ScopedFallaArchivos(std::function<int(PasoArchivo, const std::string&)> fn) {
  std::lock_guard<std::mutex> g(fallaMu);
  falla = new std::function<int(PasoArchivo, const std::string&)>(std::move(fn));
}

ScopedFallaArchivos::~ScopedFallaArchivos() {
  std::lock_guard<std::mutex> g(fallaMu);
  delete falla;
  falla = nullptr;
}

Status escribirDurable(const std::string& path, std::string_view bytes, mode_t mode) {
  return escribirDurablePorPartes(
      path,
      [&](const Emisor& emit) {
        // The answer of emit can be dropped here: a failed write stays in errEscritura, which is
        // checked before the Ok returned below.
        emit(bytes);
        return Status::Ok();
      },
      mode);
}

Status escribirDurablePorPartes(const std::string& path,
                                const std::function<Status(const Emisor&)>& produce, mode_t mode) {
  // The temporary file sits beside path because rename cannot cross file systems.
  const std::string tmp = path + ".tmp";
  int fd = -1;
  if (int e = paso(PasoArchivo::abrir, tmp, [&] {
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        return fd >= 0;
      })) {
    return motivo("no se pudo crear", tmp, e);
  }
  auto fallar = [&](const char* que, int e) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());  // a cut temporary file is of no use to anyone
    return motivo(que, tmp, e);
  };
  ::fchmod(fd, mode);  // the exact bits, whatever the umask
  int errEscritura = 0;
  // The hook is asked once per file, not once per piece; when it injects an error, produce is not
  // called.
  const bool inyectada = [&] {
    errEscritura = fallaInyectada(PasoArchivo::escribir, tmp);
    return errEscritura != 0;
  }();
  // A big file's pages start going to the disk while the rest is produced, so
  // the final flush has little left to do. Only a hint: the flush is what counts.
  constexpr off_t kTramo = 8 << 20;
  off_t escritos = 0, enviados = 0;
  Emisor emit = [&](std::string_view piece) {
    // After one failure nothing more is written, even if produce ignores the false and goes on
    // emitting.
    if (errEscritura) return false;
    if (!escribirTodo(fd, piece)) {
      // Must end up non-zero, because 0 in errEscritura means that the writing went well.
      errEscritura = errno ? errno : EIO;
      return false;
    }
    escritos += static_cast<off_t>(piece.size());
    // With pieces of 5 MiB, nothing is sent at 5; at 10 the range 0 to 10 goes out, and the next
    // one goes at 20.
    if (escritos - enviados >= kTramo) {
      ::sync_file_range(fd, enviados, escritos - enviados, SYNC_FILE_RANGE_WRITE);
      enviados = escritos;
    }
    return true;
  };
  Status propio = inyectada ? Status::Ok() : produce(emit);
  if (errEscritura) return fallar("no se pudo escribir", errEscritura);
  if (!propio.ok()) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return propio;
  }
  if (int e = paso(PasoArchivo::sincronizar, tmp, [&] { return ::fsync(fd) == 0; })) {
    return fallar("no se pudo asentar en el disco", e);
  }
  const int cerrado = ::close(fd);
  // Cleared before the result is checked: fallar closes any fd that is not negative, and once
  // closed the number may already belong to another thread's file.
  fd = -1;
  if (cerrado != 0) return fallar("no se pudo cerrar", errno);
  if (int e = paso(PasoArchivo::renombrar, path,
                   [&] { return ::rename(tmp.c_str(), path.c_str()) == 0; })) {
    ::unlink(tmp.c_str());
    return motivo("no se pudo reemplazar", path, e);
  }
  return sincronizarCarpetaDe(path);
}

Status sincronizarCarpetaDe(const std::string& path) {
  const std::string dir = carpetaDe(path);
  if (int e = paso(PasoArchivo::sincronizarCarpeta, dir, [&] {
        int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (d < 0) return false;
        int r = ::fsync(d);
        // close may change errno, which paso reads after this lambda returns, so the result of
        // fsync is kept and put back.
        int saved = errno;
        ::close(d);
        errno = saved;
        // Some file systems cannot flush a folder; the rename stands there anyway.
        return r == 0 || saved == EINVAL || saved == ENOTSUP;
      })) {
    return motivo("no se pudo asentar en el disco la carpeta", dir, e);
  }
  return Status::Ok();
}

Status moverArchivo(const std::string& from, const std::string& to) {
  if (int e =
          paso(PasoArchivo::mover, from, [&] { return ::rename(from.c_str(), to.c_str()) == 0; })) {
    return motivo("no se pudo mover", from, e);
  }
  return Status::Ok();
}

Status borrarArchivo(const std::string& path) {
  if (int e = paso(PasoArchivo::borrar, path,
                   [&] { return ::unlink(path.c_str()) == 0 || errno == ENOENT; })) {
    return motivo("no se pudo borrar", path, e);
  }
  return Status::Ok();
}

Status leerArchivo(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A file not there yet is an answer to many callers, not a fault to log.
    const int e = errno;
    return errorArchivo("no se pudo abrir", path, e, e != ENOENT);
  }
  struct stat st {};
  // Opening a folder for reading succeeds, so it is caught here, before the read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return motivo("no se pudo leer", path, EISDIR);
  }
  // The size only saves reallocations. The loop reads until the end, so a file that grows or
  // reports size 0, as those in /proc do, is still read.
  if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      ::close(fd);
      out.clear();
      return motivo("no se pudo leer", path, e);
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return Status::Ok();
}

namespace {
IdArchivo idDe(const struct stat& st) {
  // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2000000005.
  return IdArchivo{.ino = static_cast<uint64_t>(st.st_ino),
                   .tam = static_cast<uint64_t>(st.st_size),
                   .cambio = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                             static_cast<int64_t>(st.st_mtim.tv_nsec)};
}
}  // namespace

IdArchivo idArchivo(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return idDe(st);
}

Status leerTramo(const std::string& path, const IdArchivo& id, uint64_t desde, uint64_t largo,
                 const Emisor& emit) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errorArchivo("no se pudo abrir", path, errno);
  struct stat st {};
  // The check is made on the open descriptor, not on the path: if a durable write replaces the
  // file later, this descriptor stays on the old version and the pieces do not mix.
  if (::fstat(fd, &st) != 0 || !(idDe(st) == id) || desde + largo > id.tam) {
    ::close(fd);
    return Status::Io("el archivo " + path + " cambió mientras se guardaba");
  }
  std::string buf(std::min<uint64_t>(largo, 1 << 20), '\0');
  while (largo > 0) {
    const size_t pedir = static_cast<size_t>(std::min<uint64_t>(largo, buf.size()));
    ssize_t n = ::pread(fd, buf.data(), pedir, static_cast<off_t>(desde));
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes inside the checked range means that the file was cut meanwhile; errno says
    // nothing then, so EIO stands in.
    if (n <= 0) {
      const int e = n < 0 ? errno : EIO;
      ::close(fd);
      return motivo("no se pudo leer", path, e);
    }
    // A stop asked by emit still ends in Ok, so the caller has to remember that it stopped.
    if (!emit(std::string_view(buf.data(), static_cast<size_t>(n)))) break;
    desde += static_cast<uint64_t>(n);
    largo -= static_cast<uint64_t>(n);
  }
  ::close(fd);
  return Status::Ok();
}

Result<int> bloquearCarpeta(const std::string& dir, const std::string& name,
                            std::chrono::milliseconds espera) {
  const std::string path = dir + "/" + name;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return motivo("no se pudo abrir", path, errno);
  // A steady clock keeps the wait right when the system's time is changed.
  const auto hasta = std::chrono::steady_clock::now() + espera;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    int e = errno;
    if (e == EINTR) continue;
    if (e != EWOULDBLOCK) {
      ::close(fd);
      return motivo("no se pudo bloquear", path, e);
    }
    // The limit is checked after a failed try, so there is at least one try even with espera 0.
    // With 120 ms the tries come at about 0, 50, 100 and 150 ms, the last one past the limit.
    if (std::chrono::steady_clock::now() >= hasta) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::close(fd);
  return Status::Busy("la carpeta está en uso: " + path);
}

}  // namespace tarvelo::platform
