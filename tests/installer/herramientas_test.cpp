// The files written for other programs, checked by those programs, for
// folders holding a blank, ";", "&" and "ñ".
#include <gtest/gtest.h>

#include "platform/procesos.h"
#include "tests/installer/fixture.h"
#include "tests/status_asserts.h"

namespace tarvelo::instalador::prueba {
namespace {

// Moves both folders to names with a blank, ";", "&" and "ñ", so the quoting in the written files
// is judged by the real tools. Those are not among the fakes, so PATH finds them in /usr/bin or
// /bin.
class Herramientas : public InstaladorPrueba {
 protected:
  Herramientas() {
    entorno.poner("ProgramFiles", (base / "pf a;b&ñ").string());
    entorno.poner("ProgramData", (base / "datos x;y&ñ").string());
    entorno.poner("XDG_RUNTIME_DIR", (base / "run").string());
    fs::create_directories(base / "run");
    ::chmod((base / "run").c_str(), 0700);
    // The base class set these paths from the plain folders before this constructor ran. They must
    // follow the new variables, or the tests would look where nothing is installed.
    carpetaPrograma = base / "pf a;b&ñ" / "Tarvelo";
    carpetaDatos = base / "datos x;y&ñ" / "Tarvelo";
    archivoPrograma = carpetaPrograma / "tarvelo";
  }
  // The command's standard output and error together, and whether it ended well.
  Status correr(const std::vector<std::string>& cmd, std::string& salida) {
    // The last "sh" becomes $0, so the command starts at $1, and the quoted "$@" keeps a path with
    // a blank or ";" as one argument.
    std::vector<std::string> a = {"-c", "\"$@\" 2>&1", "sh"};
    a.insert(a.end(), cmd.begin(), cmd.end());
    return platform::ejecutarYEsperar("sh", a, {.salida = &salida});
  }
  // E becomes a recorder of its folder and arguments.
  void grabadorEnE() {
    ejecutable(archivoPrograma,
               "#!/bin/sh\nprintf '%s|%s\\n' \"$PWD\" \"$*\" >> " + base.str() + "/lanzado\n");
  }
  std::string lanzado() {
    // The launched program may still be starting when gio returns, so this waits up to 250 × 20 ms
    // = 5 s for its record.
    for (int i = 0; i < 250 && contenido(base / "lanzado").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return contenido(base / "lanzado");
  }
};

TEST_F(Herramientas, SystemdAcceptsTheUnitAsWritten) {
  ASSERT_FALSE(instalarCon().fallo);
  std::string salida;
  Status s = correr({"systemd-analyze", "--user", "verify", unidad.string()}, salida);
  EXPECT_OK(s) << salida;
  EXPECT_EQ(salida, "");
}

TEST_F(Herramientas, TheDesktopEntriesValidateAndLaunchWithTheirArguments) {
  ASSERT_FALSE(instalarCon().fallo);
  // A failing daemon-reload makes the second install write the autostart entry instead of the
  // unit, so the table can check it with the other two.
  codigo("systemctl", "daemon-reload", 1);  // the autostart entry too
  ASSERT_FALSE(instalarCon().fallo);
  struct Caso {
    fs::path entrada;
    std::string visto;
  } casos[] = {
      {menu, carpetaPrograma.string() + "|-abrir\n"},
      {escritorio, carpetaPrograma.string() + "|-abrir\n"},
      {autoarranque,
       carpetaPrograma.string() + "|-servidor -datos " + carpetaDatos.string() + "\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada.string());
    std::string salida;
    EXPECT_OK(correr({"desktop-file-validate", c.entrada.string()}, salida)) << salida;
    grabadorEnE();
    // The recorder appends, so an earlier launch would be read as part of this one.
    fs::remove(base / "lanzado");
    EXPECT_OK(correr({"gio", "launch", c.entrada.string()}, salida)) << salida;
    EXPECT_EQ(lanzado(), c.visto);
  }
}

}  // namespace
}  // namespace tarvelo::instalador::prueba
