// Photo ids, paths, reads and addresses, and the photo route's answer.
#include "store/fotos.h"

#include <sys/stat.h>

#include "platform/base64.h"
#include "platform/files.h"

namespace tarvelo {

// Hexadecimal digits leave no room for a slash or a dot, so an id that passes cannot lead a path
// out of the photo folder. fotoArchivo relies on its callers for this test.
bool fotoIdValido(std::string_view id) {
  if (id.size() != 20) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string fotosDir(const Store& s) { return s.dir + "/fotos"; }

std::string fotoCorta(std::string_view id) {
  return id.size() >= 6 ? "foto " + std::string(id.substr(0, 6)) : "";
}

// Ids are valid in either case and files are named in lower case: the same
// photo whatever case a row carries (as on a case-blind disk).
std::string fotoClave(std::string_view id) {
  std::string k(id);
  for (char& c : k) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return k;
}

std::string fotoArchivo(const Store& s, std::string_view id, bool miniatura) {
  return fotosDir(s) + "/" + fotoClave(id) + (miniatura ? "-m.jpg" : ".jpg");
}

std::optional<std::string> fotoBytes(const Store& s, std::string_view id, bool miniatura) {
  if (!fotoIdValido(id)) return std::nullopt;
  std::string out;
  if (!platform::leerArchivo(fotoArchivo(s, id, miniatura), out).ok()) return std::nullopt;
  return out;
}

// Looking at the thumbnail is enough because it is placed last and deleted first. The id is tested
// before a path is built from it.
bool fotoExiste(const Store& s, std::string_view id) {
  struct stat st {};
  return fotoIdValido(id) && ::stat(fotoArchivo(s, id, true).c_str(), &st) == 0 &&
         S_ISREG(st.st_mode);
}

// The id keeps the case it came in; fotoArchivo lowers it when the file is read, so both spellings
// reach the same photo.
std::string fotoURL(std::string_view id, bool miniatura) {
  if (!fotoIdValido(id)) return "";
  return "/foto/" + std::string(id) + (miniatura ? "?m=1" : "");
}

std::string fotoDataURI(const Store& s, std::string_view id) {
  auto b = fotoBytes(s, id, true);
  if (!b || b->empty()) return "";
  return "data:image/jpeg;base64," + platform::base64Encode(*b);
}

std::string fotoDeVariante(const Row& variante, const Row* producto) {
  const std::string& propia = variante.get("_foto");
  // An own value that is not a valid id counts as no photo, just like an empty one, and the
  // product's is used instead.
  if (fotoIdValido(propia)) return propia;
  return producto ? producto->get("_foto") : "";
}

std::set<std::string, std::less<>> fotosEnUso(const Data& d) {
  std::set<std::string, std::less<>> usadas;
  for (const char* t : {"productos", "variantes"}) {
    for (const Row& r : d.rows(t)) {
      const std::string& f = r.get("_foto");
      // borrarFotosSinUso looks ids up in lower case, so they must be stored that way here;
      // otherwise a photo named in capitals by a row would seem unused and be deleted.
      if (!f.empty()) usadas.insert(fotoClave(f));
    }
  }
  return usadas;
}

RespuestaFoto fotoRespuesta(const Store& s, std::string_view id, std::string_view m) {
  auto b = fotoBytes(s, id, m == "1");
  if (!b) return {404, kNoEncontrada};
  return {200, std::move(*b)};
}

}  // namespace tarvelo
