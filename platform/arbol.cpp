/*
 * Brings a tree over in two halves: copiarArbol writes and flushes a full copy in the staging
 * folder, and Mudanza then renames its entries into the destination. Each step returns false with
 * a message in error, and the first failure ends the whole operation. An entry that clashes with
 * one in the destination is not a failure: it is noted in apartados and the move goes on.
 */
#include "platform/arbol.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/error_archivo.h"
#include "platform/files.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;

std::string texto(std::string_view que, const fs::path& p, const std::error_code& ec) {
  return std::string(que) + " " + p.string() + ": " + causaArchivo(ec.value());
}

// The entries of a folder in name order; false with the error when it can't be read.
bool listar(const fs::path& dir, std::vector<fs::directory_entry>& out, std::string& error) {
  std::error_code ec;
  // With ec the iterator reports errors instead of throwing. The test after the loop catches both
  // a folder that can't be opened and one that fails halfway, so a partial list is not taken for a
  // full one.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(*it);
  if (ec) {
    error = texto("no se pudo leer la carpeta", dir, ec);
    return false;
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.path().filename().string() < b.path().filename().string();
  });
  return true;
}

// One regular file into a new file, flushed; its bits as the former copy kept them.
bool copiarArchivo(const fs::path& src, const fs::path& dst, fs::perms bits, std::string& error) {
  std::string bytes;
  if (Status s = leerArchivo(src.string(), bytes); !s.ok()) {
    error = s.message();
    return false;
  }
  const mode_t mode = static_cast<mode_t>(bits) | 0666;
  // O_EXCL makes an existing file an error instead of writing over it; the staging folder was
  // emptied first, so each name should be new.
  int fd = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = errorArchivo("no se pudo crear", dst.string(), errno).message();
    return false;
  }
  ::fchmod(fd, mode);
  const char* p = bytes.data();
  size_t left = bytes.size();
  int err = 0;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so EIO stands in for it; with err at 0 the short file
      // would pass as complete.
      err = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The first error is the one reported. close runs in every case, and its own failure counts too,
  // since it can bring a late write error.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) error = errorArchivo("no se pudo escribir", dst.string(), err).message();
  return err == 0;
}

// dst must already exist: copiarPorEtapa creates the top one and each level creates the next
// before going into it.
bool copiarArbol(const fs::path& src, const fs::path& dst, std::string& error) {
  std::vector<fs::directory_entry> entradas;
  if (!listar(src, entradas, error)) return false;
  for (const auto& e : entradas) {
    const fs::path to = dst / e.path().filename();
    std::error_code ec;
    // Looks at the entry itself, not at what it points to, so a link to a folder reaches the last
    // branch and is refused instead of followed.
    auto st = e.symlink_status(ec);
    if (ec) {
      error = texto("no se pudo leer", e.path(), ec);
      return false;
    }
    if (fs::is_directory(st)) {
      if (!fs::create_directory(to, ec) && ec) {
        error = texto("no se pudo crear la carpeta", to, ec);
        return false;
      }
      if (!copiarArbol(e.path(), to, error)) return false;
    } else if (fs::is_regular_file(st)) {
      if (!copiarArchivo(e.path(), to, st.permissions(), error)) return false;
    } else {
      error = e.path().string() + " no es un archivo ni una carpeta";
      return false;
    }
  }
  return true;
}

// Sizes are compared first to save reading files that can't match. file_size gives the same value
// for any failure, so ec1 and ec2 are needed to keep two failures from looking equal. A file that
// can't be read counts as different, so both versions are kept.
bool iguales(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  if (fs::file_size(a, ec1) != fs::file_size(b, ec2) || ec1 || ec2) return false;
  std::string x, y;
  return leerArchivo(a.string(), x).ok() && leerArchivo(b.string(), y).ok() && x == y;
}

class Mudanza {
 public:
  Mudanza(const fs::path& etapa, CopiaPorEtapa& r) : etapa_(etapa), r_(r) {}

  // Moves one staged entry onto its place; false stops the move.
  bool mover(const fs::path& desde, const fs::path& hacia) {
    std::error_code ec;
    auto st = fs::symlink_status(desde, ec);
    auto ya = fs::symlink_status(hacia, ec);
    // rename would replace an existing file without a word, so it runs only when the name is free.
    // A folder whose name is free moves with all its contents in one rename.
    if (!fs::exists(ya)) {
      fs::rename(desde, hacia, ec);
      if (ec) {
        r_.error = texto("no se pudo mover", desde, ec);
        return false;
      }
      return true;
    }
    // Two folders are merged: moverContenido calls mover again for each entry inside, so a clash
    // deep down sets aside only that entry.
    if (fs::is_directory(st) && fs::is_directory(ya)) return moverContenido(desde, hacia);
    if (fs::is_regular_file(st) && fs::is_regular_file(ya) && iguales(desde, hacia)) {
      fs::remove(desde, ec);  // already there, from an attempt that was cut short
      return true;
    }
    // Other contents or another kind of entry: it stays in staging under its relative name, such
    // as "fotos/a.png", and true lets the rest go on.
    r_.apartados.push_back(fs::relative(desde, etapa_, ec).string());
    return true;
  }

  bool moverContenido(const fs::path& desde, const fs::path& hacia,
                      const std::string& ultimo = "") {
    std::vector<fs::directory_entry> entradas;
    if (!listar(desde, entradas, r_.error)) return false;
    for (const auto& e : entradas) {
      // Only the first call passes ultimo, so a file of that name in a subfolder moves in its
      // normal turn.
      if (!ultimo.empty() && e.path().filename() == ultimo) continue;
      if (!mover(e.path(), hacia / e.path().filename())) return false;
    }
    std::error_code ec;
    fs::remove(desde, ec);  // only when nothing stayed in it
    return true;
  }

 private:
  fs::path etapa_;
  CopiaPorEtapa& r_;
};

// Flushes the folder's own entries, so that renames into it last through a power cut. Failures are
// ignored: the move itself is already done.
void sincronizarCarpeta(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

CopiaPorEtapa copiarPorEtapa(const std::string& origen, const std::string& etapa,
                             const std::string& destino, const std::string& ultimo) {
  CopiaPorEtapa r;
  std::error_code ec;
  fs::remove_all(etapa, ec);
  if (ec) {
    r.error = texto("no se pudo vaciar", etapa, ec);
    return r;
  }
  fs::create_directories(etapa, ec);
  if (!ec) fs::permissions(etapa, fs::perms::owner_all, fs::perm_options::replace, ec);
  if (ec) {
    r.error = texto("no se pudo crear la carpeta", etapa, ec);
    return r;
  }
  if (!copiarArbol(origen, etapa, r.error)) {
    fs::remove_all(etapa, ec);  // an incomplete copy is of no use: the next attempt starts anew
    return r;
  }
  fs::create_directories(destino, ec);
  if (ec) {
    r.error = texto("no se pudo crear la carpeta", destino, ec);
    return r;
  }
  Mudanza m(etapa, r);
  const fs::path dato = fs::path(etapa) / ultimo;
  const bool hayUltimo = fs::exists(fs::symlink_status(dato, ec));
  if (!m.moverContenido(etapa, destino, ultimo)) return r;
  if (hayUltimo) {
    sincronizarCarpeta(destino);  // everything else is in place before the file that says so
    // mover also returns true when it sets the file aside, so the count tells the two apart: from
    // 2 to 3 means the destination kept its own file and movido stays false. An identical file
    // already there counts as moved.
    const size_t antes = r.apartados.size();
    if (!m.mover(dato, fs::path(destino) / ultimo)) return r;
    r.movido = r.apartados.size() == antes;
    sincronizarCarpeta(destino);
  }
  fs::remove(etapa, ec);
  return r;
}

}  // namespace tarvelo::platform
