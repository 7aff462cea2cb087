#include "installer/lugares.h"

#include <cstdlib>
#include <filesystem>

#include "platform/versiones_anteriores.h"
#include "store/store.h"

namespace tarvelo::instalador {
namespace {

namespace fs = std::filesystem;

std::string env(const char* n) {
  const char* v = std::getenv(n);
  return v ? v : "";
}

std::string en(const std::string& dir, std::string_view nombre) {
  return (fs::path(dir) / std::string(nombre)).string();
}

// An XDG folder: the variable when it names an absolute folder, else home + rest.
std::string xdg(const char* variable, const std::string& home, const char* resto) {
  std::string v = env(variable);
  if (!v.empty() && v[0] == '/') return v;
  return home.empty() ? "" : en(home, resto);
}

}  // namespace

std::string caracterRechazado(std::string_view carpeta) {
  for (unsigned char c : carpeta) {
    if (c < 0x20 || c == 0x7f) return "un carácter de control";
    switch (c) {
      case '"':
      case '\'':
        return "comillas";
      case '\\':
        return "una barra invertida (\\)";
      case '%':
        return "un signo %";
      case '$':
        return "un signo $";
      case '`':
        return "un acento grave (`)";
    }
  }
  return {};
}

Result<Lugares> lugares() {
  Lugares l;
  l.home = env("HOME");
  if (l.home.empty() || l.home[0] != '/') l.home.clear();
  const std::string datosXdg = xdg("XDG_DATA_HOME", l.home, ".local/share");
  const std::string config = xdg("XDG_CONFIG_HOME", l.home, ".config");
  const std::string pf = env("ProgramFiles"), pd = env("ProgramData");
  if (!pf.empty() && !pd.empty()) {
    l.carpetaPrograma = en(pf, "Tarvelo");
    l.carpetaDatos = en(pd, "Tarvelo");
  } else {
    l.carpetaPrograma = datosXdg.empty() ? "" : en(datosXdg, "tarvelo");
    l.carpetaDatos = dataDir();
  }
  if (l.carpetaPrograma.empty() || l.carpetaPrograma[0] != '/' || l.carpetaDatos.empty() ||
      l.carpetaDatos[0] != '/' || config.empty() || datosXdg.empty()) {
    return Result<Lugares>::Fail(
        "No pude encontrar las carpetas del programa y de los datos: falta la variable HOME.");
  }
  for (const std::string* c : {&l.carpetaPrograma, &l.carpetaDatos}) {
    if (std::string r = caracterRechazado(*c); !r.empty()) {
      return Result<Lugares>::Fail("No puedo instalar en \"" + *c + "\": la carpeta tiene " + r +
                                   ", que los accesos directos y el arranque automático no "
                                   "admiten. Usá una carpeta sin ese carácter.");
    }
  }
  l.archivoPrograma = en(l.carpetaPrograma, "tarvelo" + std::string(platform::kSufijoEjecutable));
  l.icono = en(l.carpetaPrograma, kIcono);
  l.desinstalador = en(l.carpetaPrograma, kDesinstalador);
  l.unidad = en(en(config, "systemd/user"), kUnidad);
  l.autoarranque = en(en(config, "autostart"), kEntrada);
  l.menu = en(en(datosXdg, "applications"), kEntrada);
  l.puerto = env("KELVO_PUERTO");
  if (l.puerto.empty()) l.puerto = "8080";
  return l;
}

}  // namespace tarvelo::instalador
