// Deleting photos: one photo, the unused pending ones, and cut temporary files.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/clock.h"
#include "store/fotos.h"

namespace tarvelo {
namespace {

// Seconds since the file was last stored, by the program's clock; a file
// that cannot be read counts as old.
int64_t edad(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return INT64_MAX;
  const int64_t ahora =
      std::chrono::duration_cast<std::chrono::seconds>(platform::now().time_since_epoch()).count();
  return ahora - static_cast<int64_t>(st.st_mtim.tv_sec);
}

}  // namespace

void borrarFoto(const Store& s, std::string_view id) {
  if (!fotoIdValido(id)) return;
  // The thumbnail first: while it exists the photo counts as complete.
  ::unlink(fotoArchivo(s, id, true).c_str());
  ::unlink(fotoArchivo(s, id, false).c_str());
}

std::vector<std::string> borrarFotosSinUso(const Store& s,
                                           const std::vector<std::string>& candidatas,
                                           const std::set<std::string, std::less<>>& pendientes) {
  s.mu.AssertReadHeld();
  std::vector<std::string> borradas;
  if (candidatas.empty()) return borradas;
  const auto usadas = fotosEnUso(s.D);
  std::set<std::string, std::less<>> guardadas;
  for (const auto& p : pendientes) guardadas.insert(fotoClave(p));
  for (const std::string& id : candidatas) {
    if (!fotoIdValido(id)) continue;
    const std::string k = fotoClave(id);
    if (usadas.count(k) || guardadas.count(k)) continue;
    if (edad(fotoArchivo(s, k, false)) < kGraciaFotoSegundos ||
        edad(fotoArchivo(s, k, true)) < kGraciaFotoSegundos) {
      continue;  // the same picture was stored again meanwhile: someone holds it
    }
    borrarFoto(s, k);
    borradas.push_back(k);
  }
  return borradas;
}

void limpiarTemporalesFotos(const Store& s) {
  const std::string dir = fotosDir(s);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n.size() < 4 || n.substr(n.size() - 4) != ".tmp") continue;
    const std::string path = dir + "/" + std::string(n);
    // A write in progress is seconds old; an hour means a crash cut it.
    if (edad(path) >= 3600) ::unlink(path.c_str());
  }
  ::closedir(d);
}

}  // namespace tarvelo
