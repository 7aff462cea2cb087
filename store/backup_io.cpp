/*
 * Gives the backup code its disk access and its dated names. Reads and writes report failures as a
 * Status, while listing and rotation carry on quietly with what they can reach. Rotation rests on
 * an agreement between the parts: the date functions pad with zeros, so the byte order in which
 * listar sorts names is also their order in time.
 */
#include "store/backup_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/clock.h"
#include "platform/error_archivo.h"
#include "platform/files.h"

namespace tarvelo::copias {
namespace {

namespace fs = std::filesystem;

Status falla(std::string_view what, const std::string& path, int err) {
  return platform::errorArchivo(what, path, err);
}

// write may take fewer bytes than asked: if 4 of 10 go out, the view moves on by 4 and the loop
// sends the other 6. EINTR just repeats the call.
Status escribirTodo(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return falla("no se pudo escribir", path, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

// 7 becomes "07"; without the zero, names would change length, fail coincide and sort wrongly.
std::string dos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

// Three outcomes: read (existe, no error), missing (not existe, no error) and unreadable (existe
// with an error). Callers test existe first, then error.
Lectura leer(const std::string& path) {
  Lectura l;
  if (Status e = platform::leerArchivo(path, l.bytes); !e.ok()) {
    // Drops whatever a failed read may have left, so partial content is not taken for the file.
    l.bytes.clear();
    if (!e.isNotFound()) {
      l.existe = true;
      l.error = std::move(e);
    }
    return l;
  }
  l.existe = true;
  return l;
}

Status escribirDuradero(const std::string& path, std::string_view bytes) {
  return platform::escribirDurable(path, bytes, 0644);
}

Status escribirSimple(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return falla("no se pudo crear", path, errno);
  Status e = escribirTodo(fd, bytes, path);
  // The descriptor is closed even after a failed write, but the earlier error is the one kept.
  if (::close(fd) != 0 && e.ok()) e = falla("no se pudo cerrar", path, errno);
  return e;
}

Status crearCarpetas(const std::string& dir) {
  // Level by level, so each new folder gets 0755 (less the umask, as mkdir does).
  fs::path p = fs::path(dir).lexically_normal();
  fs::path acc;
  for (const auto& part : p) {
    acc /= part;
    // The root needs no mkdir, and a trailing slash yields an empty last part.
    if (part.empty() || part == "/") continue;
    if (::mkdir(acc.c_str(), 0755) == 0) continue;
    int err = errno;
    struct stat st {};
    // Trying mkdir first and checking afterwards accepts a folder that someone else creates at the
    // same moment. stat follows links, so a link to a folder passes too.
    if (err == EEXIST && ::stat(acc.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // Something other than a folder holds the name, and ENOTDIR says that better than "exists".
    if (err == EEXIST) err = ENOTDIR;
    return falla("no se pudo crear la carpeta", acc.string(), err);
  }
  return Status::Ok();
}

// Also false when the path cannot be reached, for instance for lack of permission.
bool existe(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> listar(const std::string& dir,
                                const std::function<bool(std::string_view)>& match) {
  std::vector<std::string> out;
  std::error_code ec;
  // An error midway ends the loop and keeps the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (match(n)) out.push_back(std::move(n));
  }
  std::sort(out.begin(), out.end());
  return out;
}

void rotar(const std::string& dir, const std::function<bool(std::string_view)>& match, int keep) {
  auto names = listar(dir, match);
  // With 22 names and keep 20, i = 0 and i = 1 delete and 22 - 2 stops the loop. A file that
  // cannot be deleted is left for the next rotation.
  for (size_t i = 0; names.size() - i > static_cast<size_t>(keep); ++i)
    ::unlink(unir(dir, names[i]).c_str());
}

bool coincide(std::string_view name, std::string_view prefix, std::string_view pattern,
              std::string_view suffix) {
  // The exact length makes the cuts below fall in range: "datos-20240131.json" is 6 + 8 + 5 = 19.
  if (name.size() != prefix.size() + pattern.size() + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix) return false;
  if (name.substr(name.size() - suffix.size()) != suffix) return false;
  std::string_view mid = name.substr(prefix.size(), pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'd' ? (mid[i] < '0' || mid[i] > '9') : mid[i] != pattern[i]) return false;
  }
  return true;
}

std::string unir(const std::string& dir, std::string_view name) {
  return (fs::path(dir) / std::string(name)).string();
}

std::string fechaCompacta() {
  auto t = platform::toLocal(platform::now());
  return std::to_string(t.year) + dos(t.month) + dos(t.day);
}

std::string horaCompacta() {
  auto t = platform::toLocal(platform::now());
  return dos(t.hour) + dos(t.minute) + dos(t.second);
}

std::string fechaHoraCompacta() {
  // One reading of the clock serves date and time; two readings around midnight could pair the old
  // date with the new time.
  auto t = platform::toLocal(platform::now());
  return std::to_string(t.year) + dos(t.month) + dos(t.day) + "-" + dos(t.hour) + dos(t.minute) +
         dos(t.second);
}

}  // namespace tarvelo::copias
