/*
 * Runs the whole installer inside the fixture's temporary home and compares what it leaves behind:
 * the reports on the screen, the calls to the fake tools, the starts of the program, and the files
 * with their modes. The tests cover a first install, upgrades, the fallback without a user
 * manager, failures, refused folders, data brought over from a former program, the unattended log
 * and the uninstaller. Calls and starts are appended to files under the base folder, so a test
 * that installs again has to forget them first if it wants to compare the second run alone. Starts
 * are detached, which is why they are read through a wait and not straight after the install.
 */
#include "installer/instalar.h"

#include <gtest/gtest.h>

#include "installer/registro.h"
#include "installer/textos.h"
#include "platform/clock.h"
#include "platform/procesos.h"
#include "tests/installer/fixture.h"

namespace tarvelo::instalador::prueba {
namespace {

// Keeps the nine read, write and execute bits and drops set-user-ID, set-group-ID and sticky, so a
// mode compares equal to plain 0755 or 0700.
fs::perms bits(const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; }

// The calls of a run where the fakes all succeed, in order. Stop and disable come first even on a
// first install, so the same list also holds for an upgrade.
const std::vector<std::string> kLlamadasConServicio = {
    "systemctl --user stop tarvelo.service",
    "systemctl --user disable tarvelo.service",
    "xdg-user-dir DESKTOP",
    "systemctl --user daemon-reload",
    "systemctl --user enable tarvelo.service",
    "loginctl enable-linger",
    "systemctl --user start tarvelo.service",
};

TEST_F(InstaladorPrueba, AFirstInstallWithAUserManager) {
  Grabadora g = instalarCon();
  EXPECT_EQ(
      g.eventos,
      (std::vector<std::string>{
          "paso 15 Instalando en: " + carpetaPrograma.string() +
              "\nCerrando el programa si estaba abierto...",
          "paso 30 Copiando archivos...",
          "paso 50 Preparando la carpeta de datos...",
          "paso 65 Creando accesos directos...",
          "paso 78 Permitiendo el acceso desde otras computadoras de tu red...",
          "paso 88 Programando el arranque automático al prender la computadora...",
          "paso 95 Iniciando Tarvelo...",
          "fin ok | Listo. Se creó el acceso directo 'Tarvelo' en tu escritorio. | El sistema "
          "va a arrancar solo cada vez que prendas esta computadora, aunque nadie inicie "
          "sesión. |  | Abriendo el navegador...",
      }));
  EXPECT_EQ(llamadas(), kLlamadasConServicio);
  // The fake systemctl starts nothing, so a server started directly by the installer would show up
  // here as a second line.
  EXPECT_EQ(arranques(1), std::vector<std::string>{"-abrir"});  // the server came through the unit

  EXPECT_EQ(contenido(archivoPrograma), programa);
  EXPECT_EQ(bits(archivoPrograma), fs::perms(0755));
  EXPECT_FALSE(fs::exists(archivoPrograma.string() + ".tmp"));
  EXPECT_EQ(bits(carpetaDatos), fs::perms(0700));
  EXPECT_FALSE(fs::exists(carpetaDatos / "versiones-anteriores"));  // nothing was replaced
  EXPECT_EQ(contenido(carpetaPrograma / "tarvelo.png"), "PNG");
  EXPECT_EQ(bits(carpetaPrograma / "desinstalar.sh"), fs::perms(0755));
  EXPECT_NE(contenido(unidad).find("ExecStart=\"" + archivoPrograma.string() +
                                   "\" -servidor -datos \"" + carpetaDatos.string() + "\"\n"),
            std::string::npos)
      << contenido(unidad);
  EXPECT_NE(contenido(menu).find("Exec=\"" + archivoPrograma.string() + "\" -abrir\n"),
            std::string::npos);
  // The desktop icon is the menu entry with the same bytes; what sets it apart is that it must be
  // executable.
  EXPECT_EQ(contenido(escritorio), contenido(menu));
  EXPECT_EQ(bits(escritorio), fs::perms(0755));
  // The unit and the autostart entry exclude each other: with both, the server would be started
  // twice, by systemd and by the session.
  EXPECT_FALSE(fs::exists(autoarranque));
}

TEST_F(InstaladorPrueba, ASecondRunKeepsTheReplacedProgramAndEndsInTheSameState) {
  {
    // The two installs run at different fixed times, so the name of the kept copy tells which of
    // them made it.
    platform::ScopedClock reloj(platform::fromLocal(2027, 3, 7, 9, 30, 15));
    instalarCon();
  }
  const std::string unidadAntes = contenido(unidad), menuAntes = contenido(menu);
  const std::string viejo = programa;
  // The added shell comment makes the new program differ from the old one while it still works as
  // the recorder.
  programa += "# nueva versión\n";
  // The record of calls is appended to, so without this the list below would hold the calls of
  // both runs.
  olvidarLlamadas();
  platform::ScopedClock reloj(platform::fromLocal(2027, 3, 8, 10, 0, 0));
  Grabadora g = instalarCon();
  EXPECT_FALSE(g.fallo);
  EXPECT_EQ(llamadas(), kLlamadasConServicio);
  EXPECT_EQ(contenido(archivoPrograma), programa);
  const fs::path kept = carpetaDatos / "versiones-anteriores";
  EXPECT_EQ(bits(kept), fs::perms(0700));
  // The copy holds the old program but carries the time of the upgrade that replaced it, 8 March
  // at 10:00:00, not the time it was installed.
  EXPECT_EQ(contenido(kept / "tarvelo-20270308-100000"), viejo);
  EXPECT_EQ(std::distance(fs::directory_iterator(kept), {}), 1);
  EXPECT_EQ(contenido(unidad), unidadAntes);
  EXPECT_EQ(contenido(menu), menuAntes);
}

TEST_F(InstaladorPrueba, FourUpgradesLeaveTheThreeNewestCopies) {
  // Five installs make four upgrades, since the first finds nothing to replace. The copies are
  // stamped 01 to 04, and 04, 03 and 02 remain, newest first. The clock has to advance on each
  // turn because the names go down to the second.
  for (int i = 0; i < 5; ++i) {
    platform::ScopedClock reloj(platform::fromLocal(2027, 3, 7, 9, 30, i));
    programa += "# " + std::to_string(i) + "\n";
    instalarCon();
  }
  EXPECT_EQ(platform::copiasGuardadas((carpetaDatos / "versiones-anteriores").string()),
            (std::vector<std::string>{"tarvelo-20270307-093004", "tarvelo-20270307-093003",
                                      "tarvelo-20270307-093002"}));
}

TEST_F(InstaladorPrueba, WithoutAUserManagerTheProgramStartsWithTheSession) {
  // A failing daemon-reload is how the installer learns that there is no user manager; the fake's
  // exit code comes back inside the warning below.
  codigo("systemctl", "daemon-reload", 1);
  Grabadora g = instalarCon();
  EXPECT_FALSE(g.fallo);
  EXPECT_EQ(g.finales[1],
            "El sistema va a arrancar solo cada vez que inicies sesión en esta computadora.");
  EXPECT_EQ(g.avisos(), std::vector<std::string>{
                            "No hay un administrador de servicios de tu usuario (systemctl --user: "
                            "exit status 1): el programa va a arrancar cuando inicies sesión en el "
                            "escritorio."});
  EXPECT_FALSE(fs::exists(unidad));
  EXPECT_NE(contenido(autoarranque)
                .find("Exec=\"" + archivoPrograma.string() + "\" -servidor -datos \"" +
                      carpetaDatos.string() + "\"\n"),
            std::string::npos);
  // Without a unit the installer starts the server itself, besides opening the browser. Both
  // starts are detached and may be recorded in either order, so they are sorted before comparing.
  auto a = arranques(2);
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, (std::vector<std::string>{"-abrir", "-servidor -datos " + carpetaDatos.string()}));
  for (const auto& l : llamadas()) {
    EXPECT_NE(l, "systemctl --user start tarvelo.service");
    EXPECT_NE(l, "loginctl enable-linger");
  }

  // The next run with a user manager takes the autostart entry away.
  fs::remove(base / "codigos" / "systemctl.daemon-reload");
  // The unit is now accepted, so the autostart entry of the previous run has to go, or the server
  // would have two ways to start.
  instalarCon();
  EXPECT_FALSE(fs::exists(autoarranque));
  EXPECT_TRUE(fs::exists(unidad));
}

// Each row breaks one thing, or a pair of things, before an install and gives the outcome: failed
// or not, how the first final line begins, the warnings and the starts. The rows share one
// fixture, so each is cleaned up before the next. An attended failure starts nothing, while an
// unattended one brings back the program that is there.
TEST_F(InstaladorPrueba, FailureRows) {
  struct Caso {
    std::string nombre;
    std::function<void(InstaladorPrueba&)> preparar;
    bool automatico;
    bool fallo;
    // Just the beginning is compared, because the rest may carry the system's own error text or a
    // path.
    std::string primera;              // beginning of the first final line
    std::vector<std::string> avisos;  // beginnings, in order
    std::vector<std::string> arranques;
  };
  const std::string d = carpetaDatos.string();
  std::vector<Caso> casos = {
      {"linger refused",
       [](auto& t) { t.codigo("loginctl", "enable-linger", 1); },
       false,
       false,
       "Listo.",
       {"No pude dejar el programa andando aunque nadie inicie sesión (loginctl enable-linger: "
        "exit status 1)"},
       {"-abrir"}},
      {"no unit and no autostart",
       [](auto& t) {
         // Both ways to start automatically must fail for the install to fail. The exit code rules
         // out the unit, and a plain file where the autostart folder belongs rules out the entry
         // for the session.
         t.codigo("systemctl", "enable", 1);
         escribirArchivo(t.home / ".config" / "autostart", "un archivo en su lugar");
       },
       false,
       true,
       "No pude crear el arranque automático: exit status 1; tampoco el inicio con "
       "la sesión: ",
       {},
       {}},
      {"the same unattended starts the program again",
       [](auto& t) {
         // The same breakage as the row above, but nobody is at the screen: the program is started
         // directly as a server, with a warning that says so, and no browser is opened.
         t.codigo("systemctl", "enable", 1);
         escribirArchivo(t.home / ".config" / "autostart", "un archivo en su lugar");
       },
       true,
       true,
       "No pude crear el arranque automático: ",
       {"Se volvió a iniciar el programa de "},
       {"-servidor -datos " + d}},
      {"ufw enabled only warns",
       [](auto& t) {
         // The installer looks for the system's files under the fixture's "raiz" folder, so the
         // machine's own firewall settings have no part in this. The port in the suggested command
         // comes from KELVO_PUERTO.
         escribirArchivo(t.base / "raiz/etc/ufw/ufw.conf", "# ufw\nENABLED=yes\nLOGLEVEL=low\n");
         ::setenv("KELVO_PUERTO", "8099", 1);
       },
       false,
       false,
       "Listo.",
       {"El cortafuegos (ufw) está activo y sin permisos de administrador no puedo abrirlo. Para "
        "que entren las otras computadoras de tu red, ejecutá: sudo ufw allow 8099/tcp"},
       {"-abrir"}},
      {"ufw disabled says nothing",
       [](auto& t) { escribirArchivo(t.base / "raiz/etc/ufw/ufw.conf", "ENABLED=no\n"); },
       false,
       false,
       "Listo.",
       {},
       {"-abrir"}},
      {"program folder blocked",
       [](auto& t) { escribirArchivo(t.base / "pf", "un archivo en su lugar"); },
       false,
       true,
       "No pude crear la carpeta del programa: ",
       {},
       {}},
      {"data folder blocked",
       [](auto& t) { escribirArchivo(t.base / "pd", "un archivo en su lugar"); },
       false,
       true,
       "No pude crear la carpeta de datos (" + d + "): ",
       {},
       {}},
      {"unattended, a program already there comes back",
       [](auto& t) {
         // A program is already in place when the data folder turns out to be blocked, so there is
         // something to start again after the failure.
         ejecutable(t.archivoPrograma, t.programa);
         escribirArchivo(t.base / "pd", "un archivo en su lugar");
       },
       true,
       true,
       "No pude crear la carpeta de datos (",
       {"Se volvió a iniciar el programa de "},
       {"-servidor -datos " + d}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    {
      // Must come before the preparation, which may set the port itself. It also gives every row
      // an empty port to begin with, so the 8099 of the ufw row does not reach the next ones.
      tarvelo::prueba::EntornoPrueba puerto{{"KELVO_PUERTO", ""}};
      InstaladorPrueba& t = *this;
      c.preparar(t);
      Grabadora g = instalarCon(c.automatico);
      EXPECT_EQ(g.fallo, c.fallo);
      ASSERT_FALSE(g.finales.empty());
      EXPECT_EQ(g.finales[0].substr(0, c.primera.size()), c.primera) << g.finales[0];
      auto av = g.avisos();
      // The number must match exactly, so an unexpected warning fails the row, and the loop below
      // can index both lists.
      ASSERT_EQ(av.size(), c.avisos.size()) << (av.empty() ? "" : av[0]);
      for (size_t i = 0; i < av.size(); ++i)
        EXPECT_EQ(av[i].substr(0, c.avisos[i].size()), c.avisos[i]) << av[i];
      // For a row that expects no starts the wait for arrivals ends at once, and just the extra 50
      // ms remain to catch one that should not be there.
      EXPECT_EQ(arranques(c.arranques.size()), c.arranques);
      if (c.fallo) {
        for (const auto& l : llamadas()) EXPECT_NE(l, "systemctl --user start tarvelo.service");
      }
    }
    olvidarLlamadas();
    // These hold both the installed files and the plain files put in the way. Left behind, the
    // "pf" folder of an earlier row would keep a later one from putting a file in its place.
    for (const auto& p : {base / "pf", base / "pd", base / "raiz", home / ".config"})
      fs::remove_all(p);
    fs::remove_all(base / "codigos");
    // The exit codes of the row are gone, but the folder itself has to exist again, as the
    // fixture's constructor left it.
    fs::create_directories(base / "codigos");
  }
}

// Seven characters, each in the program's or the data folder's name, must be refused before the
// first step: the one report is the end, no tool is called and no folder is made.
TEST_F(InstaladorPrueba, RefusedFoldersStopBeforeAnythingChanges) {
  struct Caso {
    std::string variable, valor, texto;
  } casos[] = {
      {"ProgramFiles", (base / "p$x").string(), "un signo $"},
      {"ProgramFiles", (base / "p\"x").string(), "comillas"},
      {"ProgramData", (base / "d'x").string(), "comillas"},
      {"ProgramData", (base / "d\\x").string(), "una barra invertida (\\)"},
      {"ProgramData", (base / "d%x").string(), "un signo %"},
      {"ProgramFiles", (base / "p`x").string(), "un acento grave (`)"},
      {"ProgramFiles", (base / "p\nx").string(), "un carácter de control"},
  };
  for (const auto& c : casos) {
    tarvelo::prueba::EntornoPrueba e{{c.variable.c_str(), c.valor}};
    Grabadora g = instalarCon();
    EXPECT_TRUE(g.fallo);
    ASSERT_EQ(g.eventos.size(), 1u);
    EXPECT_NE(g.finales[0].find("la carpeta tiene " + c.texto + ","), std::string::npos)
        << g.finales[0];
    EXPECT_TRUE(llamadas().empty());
    // The four entries are those the fixture's constructor made. A fifth would be a folder or a
    // record of calls left by the refused install.
    EXPECT_EQ(std::distance(fs::directory_iterator(base.dir), {}), 4)  // home bin codigos salida
        << c.valor;
  }
  // Without ProgramFiles the folders follow XDG; without a home there is none.
  tarvelo::prueba::EntornoPrueba e{
      {"ProgramFiles", ""}, {"HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}};
  Grabadora g = instalarCon();
  EXPECT_EQ(g.eventos, std::vector<std::string>{
                           "fin fallo | No pude encontrar las carpetas del programa y de los "
                           "datos: falta la variable HOME."});
}

TEST_F(InstaladorPrueba, WithoutProgramFilesTheFoldersAreTheUsers) {
  tarvelo::prueba::EntornoPrueba e{{"ProgramFiles", ""}, {"ProgramData", ""}};
  Grabadora g = instalarCon();
  EXPECT_FALSE(g.fallo);
  // The fixture's own paths still name the "pf" and "pd" folders, so the expected places are
  // spelled out: "tarvelo" under XDG_DATA_HOME for the program and "Tarvelo" under XDG_CONFIG_HOME
  // for the data.
  const fs::path p = home / ".local/share/tarvelo";
  EXPECT_EQ(contenido(p / "tarvelo"), programa);
  EXPECT_EQ(bits(home / ".config/Tarvelo"), fs::perms(0700));
  EXPECT_NE(contenido(unidad).find("\"" + (p / "tarvelo").string() + "\" -servidor -datos \"" +
                                   (home / ".config/Tarvelo").string() + "\""),
            std::string::npos);
}

TEST_F(InstaladorPrueba, TheFormerProgramsDataComeOverOnce) {
  const fs::path antigua = home / ".config" / "SistemaKelvo";
  escribirArchivo(antigua / "datos.json", "{\"version\":4}");
  escribirArchivo(antigua / "fotos" / "1.jpg", "jpg");
  Grabadora g = instalarCon();
  EXPECT_EQ(g.avisos(), std::vector<std::string>{"Se encontraron datos de una instalación anterior "
                                                 "y se copiaron a la nueva ubicación."});
  EXPECT_EQ(contenido(carpetaDatos / "datos.json"), "{\"version\":4}");
  EXPECT_EQ(contenido(carpetaDatos / "fotos" / "1.jpg"), "jpg");
  // The data folder must be private also when it was filled by the copy.
  EXPECT_EQ(bits(carpetaDatos), fs::perms(0700));
  EXPECT_TRUE(instalarCon().avisos().empty());  // D has datos.json now

  // A copy that cannot be made whole says so, moves nothing, and is tried again.
  fs::remove_all(carpetaDatos);
  // A symbolic link in the old folder is enough to make the copy fail. The install still succeeds
  // with a warning, and no datos.json may appear, since a partial copy would pass for a finished
  // one on the next run.
  fs::create_symlink("/etc/hostname", antigua / "enlace");
  g = instalarCon();
  EXPECT_FALSE(g.fallo);
  ASSERT_EQ(g.avisos().size(), 1u);
  EXPECT_EQ(g.avisos()[0].rfind("No pude traer todos los datos de la instalación anterior (" +
                                    antigua.string() + "): ",
                                0),
            0u)
      << g.avisos()[0];
  EXPECT_FALSE(fs::exists(carpetaDatos / "datos.json"));
  fs::remove(antigua / "enlace");
  // With the link gone the copy is made at last, and the single warning is the notice that old
  // data were found.
  EXPECT_EQ(instalarCon().avisos().size(), 1u);
  EXPECT_TRUE(fs::exists(carpetaDatos / "datos.json"));
}

TEST_F(InstaladorPrueba, UnattendedTheLogGetsEveryReportAndNoBrowserOpens) {
  // The log lives in the data folder, which does not exist yet at this point.
  Registro r((carpetaDatos / "instalacion.log").string());
  // Reports before the data folder exists are lost: here the kept copy of the
  // program being replaced makes it, while the files are copied.
  fs::create_directories(carpetaPrograma);
  ejecutable(archivoPrograma, programa);
  {
    platform::ScopedClock reloj(platform::fromLocal(2027, 3, 7, 9, 30, 15));
    instalar(r, {.automatico = true, .programa = programa, .icono = "PNG"});
  }
  // The steps at 15 and 30 percent are missing because they were reported before the folder
  // existed. The closing line about opening the browser, which an attended run shows, is absent
  // too.
  EXPECT_EQ(contenido(carpetaDatos / "instalacion.log"),
            "07/03/2027 09:30:15 Preparando la carpeta de datos...\n"
            "07/03/2027 09:30:15 Creando accesos directos...\n"
            "07/03/2027 09:30:15 Permitiendo el acceso desde otras computadoras de tu red...\n"
            "07/03/2027 09:30:15 Programando el arranque automático al prender la computadora...\n"
            "07/03/2027 09:30:15 Iniciando Tarvelo...\n"
            "07/03/2027 09:30:15 Listo. Se creó el acceso directo 'Tarvelo' en tu escritorio.\n"
            "07/03/2027 09:30:15 El sistema va a arrancar solo cada vez que prendas esta "
            "computadora, aunque nadie inicie sesión.\n");
  // Unattended, the browser is not opened, and the server is left to the unit, so the program
  // itself records no start.
  EXPECT_TRUE(arranques(0).empty());
  // The next run's first entry has its second line undated; entries are appended.
  instalar(r, {.automatico = true, .programa = programa, .icono = "PNG"});
  auto l = lineas(carpetaDatos / "instalacion.log");
  ASSERT_GT(l.size(), 9u);
  // The second run uses the real clock, so its date is checked by length alone: "07/03/2027
  // 09:30:15 " takes 10 + 1 + 8 + 1 = 20 characters.
  EXPECT_EQ(l[7].size(),
            20 + std::string("Instalando en: ").size() + carpetaPrograma.string().size())
      << l[7];
  EXPECT_EQ(l[7].substr(20), "Instalando en: " + carpetaPrograma.string());
  EXPECT_EQ(l[8], "Cerrando el programa si estaba abierto...");
}

// The flag counts as the argument right after the program's name; what follows it does not matter.
// Another case, a trailing blank or a later position leaves the run attended.
TEST(ModoAutomatico, OnlyAsTheFirstArgumentByteForByte) {
  struct Caso {
    std::vector<const char*> argv;
    bool automatico;
  } casos[] = {
      {{"Instalar_Tarvelo"}, false},
      {{"Instalar_Tarvelo", "-auto"}, true},
      {{"Instalar_Tarvelo", "-auto", "x"}, true},
      {{"Instalar_Tarvelo", "-Auto"}, false},
      {{"Instalar_Tarvelo", "x", "-auto"}, false},
      {{"Instalar_Tarvelo", "-auto "}, false},
  };
  // The vectors have no closing null pointer, so the count passed is the only bound. In the first
  // row it is 1 and there is no second element to read.
  for (const auto& c : casos)
    EXPECT_EQ(modoAutomatico(static_cast<int>(c.argv.size()), c.argv.data()), c.automatico)
        << c.argv.size();
}

}  // namespace
}  // namespace tarvelo::instalador::prueba

namespace tarvelo::instalador::prueba {
namespace {

TEST_F(InstaladorPrueba, TheUninstallerStopsEverythingAndLeavesTheData) {
  ASSERT_FALSE(instalarCon().fallo);
  // Stands for the user's data, which must still be there with the same bytes after the uninstall.
  escribirArchivo(carpetaDatos / "datos.json", "{}");
  olvidarLlamadas();
  std::string salida;
  // The script waits for Enter, so a newline is piped into it. Its path is passed as $1 instead of
  // being pasted into the command, and its errors are joined to the output for the checks below.
  ASSERT_TRUE(platform::ejecutarYEsperar("sh",
                                         {"-c", "printf '\\n' | sh \"$1\" 2>&1", "sh",
                                          (carpetaPrograma / "desinstalar.sh").string()},
                                         {.salida = &salida})
                  .ok())
      << salida;
  EXPECT_NE(salida.find("Se va a desinstalar Tarvelo.\nTus datos NO se borran. Quedan en: " +
                        carpetaDatos.string() + "\n"),
            std::string::npos)
      << salida;
  EXPECT_EQ(llamadas(), (std::vector<std::string>{"systemctl --user stop tarvelo.service",
                                                  "systemctl --user disable tarvelo.service",
                                                  "systemctl --user daemon-reload"}));
  // The script lies inside the folder it removes, so it has to delete itself along with the
  // program.
  EXPECT_FALSE(fs::exists(carpetaPrograma));
  for (const auto& f : {unidad, menu, escritorio}) EXPECT_FALSE(fs::exists(f)) << f;
  EXPECT_EQ(contenido(carpetaDatos / "datos.json"), "{}");

  // A program folder that is not one of ours is never removed.
  Lugares l;
  // Here the script is generated for a folder the installer never wrote, with an unrelated name
  // and nothing in it.
  l.carpetaPrograma = (base / "mis cosas").string();
  l.carpetaDatos = carpetaDatos.string();
  l.archivoPrograma = l.carpetaPrograma + "/tarvelo";
  fs::create_directories(l.carpetaPrograma);
  const std::string guion = base.escribir("otro.sh", textoDesinstalador(l, ""));
  Status s = platform::ejecutarYEsperar("sh", {"-c", "printf '\\n' | sh \"$1\"", "sh", guion});
  // The status of a pipeline is that of its last command, so this is the script's own exit code:
  // it must end with an error, not just skip the folder.
  EXPECT_EQ(s.message(), "exit status 1");
  EXPECT_TRUE(fs::exists(l.carpetaPrograma));
}

}  // namespace
}  // namespace tarvelo::instalador::prueba
