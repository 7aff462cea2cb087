#include "installer/instalar.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "installer/lugares.h"
#include "installer/textos.h"
#include "platform/drives.h"
#include "platform/error_archivo.h"
#include "platform/files.h"
#include "platform/procesos.h"
#include "platform/versiones_anteriores.h"
#include "store/store.h"

namespace tarvelo::instalador {
namespace {

namespace fs = std::filesystem;
using platform::ejecutarYEsperar;

Status systemctl(const std::vector<std::string>& args) {
  std::vector<std::string> a = {"--user"};
  a.insert(a.end(), args.begin(), args.end());
  return ejecutarYEsperar("systemctl", a);
}

Status crearCarpeta(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return platform::errorArchivo("no se pudo crear", dir, ec.value(), false);
  return Status::Ok();
}

// The file with its folders; bits exact.
Status escribir(const std::string& path, std::string_view bytes, mode_t mode) {
  if (Status s = crearCarpeta(fs::path(path).parent_path().string()); !s.ok()) return s;
  return platform::escribirDurable(path, bytes, mode);
}

// ufw keeps its switch in ufw.conf; asking `ufw status` needs root.
bool ufwActivo() {
  std::ifstream in(platform::raizSistema() + "/etc/ufw/ufw.conf");
  std::string linea;
  while (std::getline(in, linea)) {
    auto i = linea.find_first_not_of(" \t");
    if (i == std::string::npos || linea.compare(i, 8, "ENABLED=") != 0) continue;
    std::string v = linea.substr(i + 8);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
    return v == "yes";
  }
  return false;
}

enum class Arranque { ninguno, servicio, sesion };

class Instalacion {
 public:
  Instalacion(Pantalla& p, const OpcionesInstalar& op) : p_(p), op_(op) {}

  void correr() {
    auto l = lugares();
    if (!l.ok()) return p_.fin(true, {l.error()});
    l_ = *l;
    cerrarAnterior();
    if (!copiarPrograma()) return;
    if (!prepararDatos()) return;
    crearAccesos();
    permitirRed();
    if (!programarArranque()) return;
    iniciar();
    terminar();
  }

 private:
  void cerrarAnterior() {
    p_.paso("Instalando en: " + l_.carpetaPrograma + "\nCerrando el programa si estaba abierto...",
            15);
    (void)systemctl({"stop", std::string(kUnidad)});
    (void)systemctl({"disable", std::string(kUnidad)});
    std::error_code ec;
    fs::remove(l_.unidad, ec);
    fs::remove(l_.autoarranque, ec);
    platform::terminarProcesosDe(l_.archivoPrograma);
    anterioresTerminados_ = true;
  }

  bool copiarPrograma() {
    p_.paso("Copiando archivos...", 30);
    if (Status s = crearCarpeta(l_.carpetaPrograma); !s.ok())
      return fallar({"No pude crear la carpeta del programa: " + s.message()});
    (void)platform::guardarCopia(l_.carpetaDatos, l_.archivoPrograma, "");
    // A new file renamed over E: a program still starting from the old one
    // keeps reading whole bytes, and E is never seen half written.
    if (Status s = platform::escribirDurable(l_.archivoPrograma, op_.programa, 0755); !s.ok())
      return fallar({"Error al copiar el programa: " + s.message()});
    (void)platform::escribirDurable(l_.icono, op_.icono, 0644);
    return true;
  }

  bool prepararDatos() {
    p_.paso("Preparando la carpeta de datos...", 50);
    MigracionAntigua m = migrarCarpetaAntigua(l_.carpetaDatos);
    if (Status s = crearCarpeta(l_.carpetaDatos); !s.ok())
      return fallar(
          {"No pude crear la carpeta de datos (" + l_.carpetaDatos + "): " + s.message()});
    // Only this account: the data hold the password hashes, and a kept executable is run.
    ::chmod(l_.carpetaDatos.c_str(), 0700);
    if (m.copiado)
      p_.aviso(
          "Se encontraron datos de una instalación anterior y se copiaron a la nueva ubicación.");
    if (!m.falta.empty()) p_.aviso(m.falta);
    (void)platform::escribirDurable(l_.desinstalador, textoDesinstalador(l_, escritorio()), 0755);
    return true;
  }

  // The desktop's entry, when the desktop folder exists and is not home itself.
  const std::string& escritorio() {
    if (escritorioVisto_) return escritorio_;
    escritorioVisto_ = true;
    std::string salida;
    if (!ejecutarYEsperar("xdg-user-dir", {"DESKTOP"}, {.salida = &salida}).ok())
      return escritorio_;
    while (!salida.empty() && (salida.back() == '\n' || salida.back() == '\r')) salida.pop_back();
    std::error_code ec;
    if (salida.empty() || salida[0] != '/' || !fs::is_directory(salida, ec)) return escritorio_;
    if (!l_.home.empty() && fs::equivalent(salida, l_.home, ec)) return escritorio_;
    escritorio_ = (fs::path(salida) / std::string(kEntrada)).string();
    return escritorio_;
  }

  void crearAccesos() {
    p_.paso("Creando accesos directos...", 65);
    const std::string acceso = textoAcceso(l_);
    (void)escribir(l_.menu, acceso, 0644);
    // Desktops run only the entries on the desktop that are marked executable.
    if (!escritorio().empty()) enEscritorio_ = escribir(escritorio(), acceso, 0755).ok();
  }

  void permitirRed() {
    p_.paso("Permitiendo el acceso desde otras computadoras de tu red...", 78);
    if (ufwActivo()) {
      p_.aviso(
          "El cortafuegos (ufw) está activo y sin permisos de administrador no puedo abrirlo. "
          "Para que entren las otras computadoras de tu red, ejecutá: sudo ufw allow " +
          l_.puerto + "/tcp");
    }
  }

  bool programarArranque() {
    p_.paso("Programando el arranque automático al prender la computadora...", 88);
    Status s = escribir(l_.unidad, textoUnidad(l_), 0644);
    if (s.ok()) s = systemctl({"daemon-reload"});
    if (s.ok()) s = systemctl({"enable", std::string(kUnidad)});
    if (s.ok()) {
      arranque_ = Arranque::servicio;
      if (Status g = ejecutarYEsperar("loginctl", {"enable-linger"}); g.ok()) {
        sinSesion_ = true;
      } else {
        p_.aviso(
            "No pude dejar el programa andando aunque nadie inicie sesión (loginctl "
            "enable-linger: " +
            g.message() + "): va a arrancar cuando inicies sesión.");
      }
      return true;
    }
    std::error_code ec;
    fs::remove(l_.unidad, ec);  // a unit nobody enabled would only mislead
    Status a = escribir(l_.autoarranque, textoAutoarranque(l_), 0644);
    if (!a.ok()) {
      return fallar({"No pude crear el arranque automático: " + s.message() +
                     "; tampoco el inicio con la sesión: " + a.message()});
    }
    arranque_ = Arranque::sesion;
    p_.aviso("No hay un administrador de servicios de tu usuario (systemctl --user: " +
             s.message() + "): el programa va a arrancar cuando inicies sesión en el escritorio.");
    return true;
  }

  void iniciarServidor() {
    if (arranque_ == Arranque::servicio && systemctl({"start", std::string(kUnidad)}).ok()) return;
    (void)platform::iniciarSeparado(l_.archivoPrograma, {"-servidor", "-datos", l_.carpetaDatos});
  }

  void iniciar() {
    p_.paso("Iniciando Tarvelo...", 95);
    iniciarServidor();
  }

  void terminar() {
    std::vector<std::string> lineas = {
        enEscritorio_ ? "Listo. Se creó el acceso directo 'Tarvelo' en tu escritorio."
                      : "Listo. Se creó el acceso directo 'Tarvelo' en el menú de aplicaciones.",
        sinSesion_ ? "El sistema va a arrancar solo cada vez que prendas esta computadora, aunque "
                     "nadie inicie sesión."
                   : "El sistema va a arrancar solo cada vez que inicies sesión en esta "
                     "computadora."};
    if (!op_.automatico) {
      lineas.push_back("");
      lineas.push_back("Abriendo el navegador...");
      (void)platform::iniciarSeparado(l_.archivoPrograma, {"-abrir"});
    }
    p_.fin(false, lineas);
  }

  // Ends the installation as failed. Unattended, the shop must not stay
  // without its program: the one in E (always whole) is started again.
  bool fallar(const std::vector<std::string>& lineas) {
    if (op_.automatico && anterioresTerminados_) {
      std::error_code ec;
      if (fs::exists(l_.archivoPrograma, ec)) {
        iniciarServidor();
        p_.aviso("Se volvió a iniciar el programa de " + l_.archivoPrograma +
                 " para que el negocio siga atendiendo.");
      }
    }
    p_.fin(true, lineas);
    return false;
  }

  Pantalla& p_;
  const OpcionesInstalar& op_;
  Lugares l_;
  bool anterioresTerminados_ = false;
  bool escritorioVisto_ = false;
  std::string escritorio_;
  bool enEscritorio_ = false;
  bool sinSesion_ = false;
  Arranque arranque_ = Arranque::ninguno;
};

}  // namespace

bool modoAutomatico(int argc, const char* const* argv) {
  return argc > 1 && std::string_view(argv[1]) == "-auto";
}

void instalar(Pantalla& p, const OpcionesInstalar& op) { Instalacion(p, op).correr(); }

}  // namespace tarvelo::instalador
