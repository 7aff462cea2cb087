/*
 * Keeps copies of the program's executable in a subfolder of the data folder and deletes the
 * oldest ones. A copy is read whole, written under a dated name and followed by pruning. Age comes
 * from the name and not from the file's times, so nombreCopia and fechaDeCopia must agree on the
 * form: a name the second rejects is never pruned.
 */
#include "platform/versiones_anteriores.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/error_archivo.h"
#include "platform/files.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefijo = "tarvelo-";
constexpr size_t kLargoFecha = 15;  // YYYYMMDD-HHMMSS

// Checks the shape alone, digits with a dash at index 8, so "20251399-999999" passes too.
bool esFecha(std::string_view s) {
  if (s.size() != kLargoFecha || s[8] != '-') return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A missing folder is made with the bits given, whatever the umask.
Status crearCarpetaPrivada(const std::string& carpeta) {
  std::error_code ec;
  fs::create_directories(fs::path(carpeta).parent_path(), ec);
  // Only a folder made here gets its mode set; one that exists keeps the mode it has. An error in
  // making the parents shows up as this mkdir's errno.
  if (::mkdir(carpeta.c_str(), 0700) == 0) {
    ::chmod(carpeta.c_str(), 0700);
  } else if (errno != EEXIST) {
    return errorArchivo("no se pudo crear la carpeta", carpeta, errno);
  }
  return Status::Ok();
}

}  // namespace

std::string nombreCopia(TimePoint t, std::string_view version) {
  LocalTime l = toLocal(t);
  char fecha[32];
  std::snprintf(fecha, sizeof fecha, "%04d%02d%02d-%02d%02d%02d", l.year, l.month, l.day, l.hour,
                l.minute, l.second);
  std::string n(kPrefijo);
  if (!version.empty()) n += std::string(version) + "-";
  return n + fecha + std::string(kSufijoEjecutable);
}

std::string fechaDeCopia(std::string_view nombre) {
  if (!nombre.starts_with(kPrefijo) || !nombre.ends_with(kSufijoEjecutable)) return {};
  nombre.remove_prefix(kPrefijo.size());
  nombre.remove_suffix(kSufijoEjecutable.size());
  if (nombre.size() < kLargoFecha) return {};
  // The date is cut from the end, so a version may hold dashes itself: "1.24-rc1-20250305-090702"
  // splits into "1.24-rc1-" and the date.
  std::string_view fecha = nombre.substr(nombre.size() - kLargoFecha);
  std::string_view version = nombre.substr(0, nombre.size() - kLargoFecha);
  if (!esFecha(fecha)) return {};
  // The program's form: a version of its own, then "-".
  if (!version.empty() &&
      (version.size() < 2 || version.back() != '-' || version.find('/') != std::string_view::npos))
    return {};
  return std::string(fecha);
}

std::vector<std::string> copiasGuardadas(const std::string& carpeta) {
  std::vector<std::pair<std::string, std::string>> copias;  // date, name
  std::error_code ec;
  for (fs::directory_iterator it(carpeta, ec), end; !ec && it != end; it.increment(ec)) {
    std::string nombre = it->path().filename().string();
    if (std::string f = fechaDeCopia(nombre); !f.empty()) copias.emplace_back(f, nombre);
  }
  // The fixed-width date sorts as text in time order, and a pair compares it before the name.
  std::sort(copias.begin(), copias.end(), std::greater<>());
  std::vector<std::string> out;
  for (auto& c : copias) out.push_back(std::move(c.second));
  return out;
}

Status guardarCopia(const std::string& datos, const std::string& ejecutable,
                    std::string_view version) {
  std::string bytes;
  // Reading comes before making the folder, so a missing executable returns with nothing created.
  if (Status s = leerArchivo(ejecutable, bytes); !s.ok()) return s.isNotFound() ? Status::Ok() : s;
  const std::string carpeta = (fs::path(datos) / std::string(kCarpetaVersiones)).string();
  if (Status s = crearCarpetaPrivada(carpeta); !s.ok()) return s;
  Status s =
      escribirDurable((fs::path(carpeta) / nombreCopia(now(), version)).string(), bytes, 0755);
  // Pruning runs even after a failed write, and s still reports that write.
  podarCopias(carpeta);
  return s;
}

void podarCopias(const std::string& carpeta) {
  std::vector<std::string> copias = copiasGuardadas(carpeta);
  // The list is newest first: of five copies, those at indexes 3 and 4 go. One failed removal does
  // not stop the next.
  for (size_t i = kCopiasQueQuedan; i < copias.size(); ++i) {
    std::error_code ec;
    fs::remove(fs::path(carpeta) / copias[i], ec);
  }
}

}  // namespace tarvelo::platform
