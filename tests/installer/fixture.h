// The installer's tests run it for real under a temporary home: HOME, the XDG
// folders, ProgramFiles and ProgramData point into a fresh folder, and fake
// systemctl, loginctl, systemd-run and xdg-user-dir come first on PATH. Each
// fake records its name and arguments (one line per call, in "llamadas"),
// exits with the code written in codigos/<tool>.<argument> for the first
// argument that has one, and xdg-user-dir prints the desktop folder. The
// program the installer writes is a recorder: every start appends its
// arguments to "arranques".
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "installer/instalar.h"
#include "installer/pantalla.h"
#include "platform/drives.h"
#include "platform/versiones_anteriores.h"
#include "tests/carpeta_temporal.h"
#include "tests/entorno_prueba.h"

namespace tarvelo::instalador::prueba {

namespace fs = std::filesystem;
using tarvelo::prueba::contenido;
using tarvelo::prueba::escribirArchivo;

// Every report, as text: "paso 30 Copiando archivos...", "aviso ...",
// "fin fallo|ok" followed by the lines after " | ".
class Grabadora : public Pantalla {
 public:
  void aviso(const std::string& t) override { eventos.push_back("aviso " + t); }
  void fin(bool fallo, const std::vector<std::string>& lineas) override {
    std::string s = fallo ? "fin fallo" : "fin ok";
    for (const auto& l : lineas) s += " | " + l;
    eventos.push_back(s);
    finales = lineas;
    this->fallo = fallo;
    ++fines;
  }
  void paso(const std::string& t, int a) override {
    eventos.push_back("paso " + std::to_string(a) + " " + t);
  }
  std::vector<std::string> avisos() const {
    std::vector<std::string> out;
    for (const auto& e : eventos)
      if (e.rfind("aviso ", 0) == 0) out.push_back(e.substr(6));
    return out;
  }
  std::vector<std::string> eventos, finales;
  bool fallo = false;
  int fines = 0;
};

inline void ejecutable(const fs::path& p, const std::string& texto) {
  escribirArchivo(p, texto);
  ::chmod(p.c_str(), 0755);
}

class InstaladorPrueba : public ::testing::Test {
 public:  // the failure rows prepare it from lambdas
  InstaladorPrueba() {
    fs::create_directories(home / "Escritorio");
    const std::string b = base.str();
    const std::string falso =
        "#!/bin/sh\n"
        "n=${0##*/}\n"
        "{ printf '%s' \"$n\"; for a in \"$@\"; do printf ' %s' \"$a\"; done; echo; } >> " +
        b +
        "/llamadas\n"
        "for a in \"$@\"; do\n"
        "  if [ -f " +
        b + "/retener.$n.$a ]; then while [ ! -f " + b +
        "/soltar ]; do sleep 0.05; done; fi\n"
        "  if [ -f " +
        b + "/codigos/$n.$a ]; then exit $(cat " + b +
        "/codigos/$n.$a); fi\n"
        "done\n"
        "if [ -f " +
        b + "/salida.$n ]; then cat " + b +
        "/salida.$n; fi\n"
        "exit 0\n";
    for (const char* t : {"systemctl", "loginctl", "systemd-run", "xdg-user-dir"})
      ejecutable(bin / t, falso);
    escribirArchivo(base / "salida.xdg-user-dir", (home / "Escritorio").string() + "\n");
    fs::create_directories(base / "codigos");
    programa = "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " + b + "/arranques\n";
  }

  // The tool exits with the code when it gets that argument.
  void codigo(const std::string& herramienta, const std::string& arg, int c) {
    escribirArchivo(base / "codigos" / (herramienta + "." + arg), std::to_string(c));
  }

  Grabadora instalarCon(bool automatico = false) {
    Grabadora g;
    instalar(g, {.automatico = automatico, .programa = programa, .icono = "PNG"});
    EXPECT_EQ(g.fines, 1);
    return g;
  }

  std::vector<std::string> lineas(const fs::path& p) {
    std::vector<std::string> out;
    std::istringstream in(contenido(p));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  std::vector<std::string> llamadas() { return lineas(base / "llamadas"); }
  // The starts of the program, once `n` of them have arrived (they are detached).
  std::vector<std::string> arranques(size_t n) {
    for (int i = 0; i < 200 && lineas(base / "arranques").size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // none beyond n
    return lineas(base / "arranques");
  }
  void olvidarLlamadas() {
    fs::remove(base / "llamadas");
    fs::remove(base / "arranques");
  }

  tarvelo::prueba::CarpetaTemporal base{"tarvelo-instalador-"};
  fs::path home = base / "home", bin = base / "bin";
  fs::path carpetaPrograma = base / "pf" / "Tarvelo", carpetaDatos = base / "pd" / "Tarvelo",
           archivoPrograma = carpetaPrograma / "tarvelo";
  fs::path unidad = home / ".config/systemd/user/tarvelo.service";
  fs::path autoarranque = home / ".config/autostart/tarvelo.desktop";
  fs::path menu = home / ".local/share/applications/tarvelo.desktop";
  fs::path escritorio = home / "Escritorio" / "tarvelo.desktop";
  tarvelo::prueba::EntornoPrueba entorno{
      {"HOME", home.string()},
      {"XDG_DATA_HOME", (home / ".local/share").string()},
      {"XDG_CONFIG_HOME", (home / ".config").string()},
      {"ProgramFiles", (base / "pf").string()},
      {"ProgramData", (base / "pd").string()},
      {"APPDATA", ""},
      {"KELVO_DATA", ""},
      {"KELVO_PUERTO", ""},
      {"PATH", bin.string() + ":/usr/bin:/bin"},
  };
  platform::ScopedRaizSistema raiz{(base / "raiz").string()};
  std::string programa;
};

}  // namespace tarvelo::instalador::prueba
