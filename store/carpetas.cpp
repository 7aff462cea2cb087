/*
 * Lists places where copies could be kept and tests a chosen folder by writing to it.
 * carpetasCopia puts the folder in use ahead of what unidadesCopia finds and drops repeats.
 * carpetaElegida settles between a typed and a picked path, and its result, which may be empty, is
 * what probarCarpeta can check. Listing a folder does not mean it exists or can be written;
 * probarCarpeta is the step that creates it.
 */
#include "store/carpetas.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utf8proc.h>

#include <array>
#include <filesystem>
#include <set>

#include "platform/drives.h"
#include "store/backup_io.h"
#include "store/folding.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

// The callers check that lugar exists, not the subfolder named here, which may still have to be
// created.
std::string enCopias(const std::string& lugar) {
  return (fs::path(lugar) / std::string(kCarpetaCopias)).string();
}

// Lower-cases one code point at a time. The result serves for comparing names and paths and is not
// used to open files.
std::string minusculas(std::string_view s) {
  std::string out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  utf8proc_ssize_t n = static_cast<utf8proc_ssize_t>(s.size());
  while (n > 0) {
    utf8proc_int32_t cp = 0;
    // A length of 0 or less means the bytes are not valid UTF-8; stepping one byte then keeps the
    // loop moving.
    utf8proc_ssize_t len = utf8proc_iterate(p, n, &cp);
    if (len <= 0) {  // an invalid byte is kept as it is
      out.push_back(static_cast<char>(*p));
      ++p;
      --n;
      continue;
    }
    // Four bytes is the longest UTF-8 form of a code point.
    utf8proc_uint8_t buf[4];
    utf8proc_ssize_t w = utf8proc_encode_char(utf8proc_tolower(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(w));
    p += len;
    n -= len;
  }
  return out;
}

// Redundant separators, "." and ".." resolved, no trailing separator; lower-cased.
std::string clave(const std::string& ruta) {
  // "/media/USB/./Copias/" becomes "/media/usb/copias". Works on the text alone, so links are not
  // followed; the loop below leaves a lone "/" intact.
  std::string c = fs::path(ruta).lexically_normal().string();
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return minusculas(c);
}

// Folder names under which no person's files live.
bool carpetaDeSistema(const std::string& nombre) {
  // Written in lower case because the name is lower-cased before the look-up.
  static const std::set<std::string> kNo = {"public", "default", "default user", "all users",
                                            "defaultapppool"};
  return kNo.count(minusculas(nombre)) > 0;
}

}  // namespace

bool esDir(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link to a folder counts as one. Any failure, such as a missing path
  // or no permission, gives false.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<CarpetaCopia> unidadesCopia() {
  std::string raiz = platform::raizSistema();
  std::vector<CarpetaCopia> out;
  for (const auto& u : platform::unidades(raiz)) {
    std::string etiqueta;
    switch (u.tipo) {
      case platform::TipoUnidad::Extraible:
        etiqueta = "Pendrive o tarjeta (" + u.nombre + ")";
        break;
      case platform::TipoUnidad::Fija:
        etiqueta = "Otro disco (" + u.nombre + ")";
        break;
      case platform::TipoUnidad::Red:
        etiqueta = "Carpeta de red (" + u.nombre + ")";
        break;
    }
    if (!esDir(u.raiz)) continue;  // a reader without its card, a share gone away
    out.push_back({enCopias(u.raiz), etiqueta});
    // A fixed drive holding a "Mi unidad" folder is offered twice: once at its root and once
    // inside that folder, under its own label.
    if (u.tipo == platform::TipoUnidad::Fija) {
      std::string drive = (fs::path(u.raiz) / "Mi unidad").string();
      if (esDir(drive)) out.push_back({enCopias(drive), "Google Drive (" + u.nombre + ")"});
    }
  }
  static constexpr std::array<std::string_view, 5> kSub = {"Documents", "Documentos", "Dropbox",
                                                           "Google Drive", "OneDrive"};
  for (const auto& usr : platform::usuarios(raiz)) {
    if (carpetaDeSistema(usr.nombre)) continue;
    for (auto sub : kSub) {
      std::string lugar = (fs::path(usr.home) / std::string(sub)).string();
      if (!esDir(lugar)) continue;
      // Both spellings of the documents folder get the same label.
      std::string etiqueta = (sub == "Documents" || sub == "Documentos")
                                 ? "Documentos de " + usr.nombre
                                 : std::string(sub) + " de " + usr.nombre;
      out.push_back({enCopias(lugar), etiqueta});
    }
  }
  return out;
}

std::vector<CarpetaCopia> carpetasCopia(std::string_view actual) {
  std::vector<CarpetaCopia> todas;
  std::string usada = std::string(recortaAscii(actual));
  // Goes in first, so when the same folder is also found below, this entry and its label are the
  // ones kept.
  if (!usada.empty()) todas.push_back({usada, "La que usás ahora"});
  for (auto& c : unidadesCopia()) todas.push_back(std::move(c));
  std::vector<CarpetaCopia> out;
  std::set<std::string> vistas;
  // insert reports false for a key already seen, so the first of several equal paths stays,
  // spelled as it came.
  for (auto& c : todas)
    if (vistas.insert(clave(c.Ruta)).second) out.push_back(std::move(c));
  return out;
}

// The typed path wins; one made only of blanks counts as not typed.
std::string carpetaElegida(std::string_view escrita, std::string_view elegida) {
  std::string e = std::string(recortaAscii(escrita));
  return e.empty() ? std::string(recortaAscii(elegida)) : e;
}

Status probarCarpeta(const std::string& carpeta) {
  // The empty test comes first so that the first character exists when it is read.
  if (carpeta.empty() || carpeta[0] != '/')
    return Status::Invalid("esa dirección no está completa: elegí una de la lista");
  // The order matters: a disconnected drive is refused before crearCarpetas runs, so no folder is
  // made at its path.
  if (platform::unidadDesconectada(carpeta) || !copias::crearCarpetas(carpeta).ok())
    return Status::Io(
        "no se pudo crear la carpeta: revisá que el pendrive o el disco estén conectados");
  // The time in the name makes a clash with an existing file unlikely.
  std::string prueba = (fs::path(carpeta) / (".prueba-" + copias::horaCompacta())).string();
  // A folder that exists may still be full or read-only, which only a real write shows.
  if (!copias::escribirSimple(prueba, "Tarvelo").ok())
    return Status::Io("no se puede escribir ahí: puede estar lleno o protegido contra escritura");
  ::unlink(prueba.c_str());
  // The trial file is removed by now, but the folder stays, ready for use.
  return Status::Ok();
}

}  // namespace tarvelo
