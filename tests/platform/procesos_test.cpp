/*
 * Runs small shell scripts and copied system programs to check how commands are looked up,
 * started, waited for and ended. The fixture gives each test a temporary folder; scripts written
 * there are usually reached by name through a PATH set for that test. What a child saw comes back
 * through its exit status, its captured output or a file it writes, and for detached children that
 * file is polled. Some tests change state of the whole process, such as the working folder, the
 * signal mask and descriptor 7, so they must not run side by side in threads of one process.
 */
#include "platform/procesos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/drives.h"
#include "tests/carpeta_temporal.h"
#include "tests/entorno_prueba.h"
#include "tests/status_asserts.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using prueba::contenido;

class Procesos : public ::testing::Test {
 protected:
  // A shell script named `nombre` in the folder, executable.
  std::string guion(const fs::path& carpeta, const std::string& nombre, const std::string& cuerpo) {
    fs::create_directories(carpeta);
    std::string p = (carpeta / nombre).string();
    prueba::escribirArchivo(p, "#!/bin/sh\n" + cuerpo);
    ::chmod(p.c_str(), 0755);
    return p;
  }
  // Waits until the file has a line (a detached child wrote it).
  std::string esperarArchivo(const fs::path& p) {
    // At most 200 tries 20 ms apart, about 4 seconds. After that the caller gets whatever is
    // there, so a child that never wrote shows up as a failed comparison and not as a hang.
    for (int i = 0; i < 200; ++i) {
      std::string c = contenido(p);
      // The shell creates the file when it opens the redirection, before anything is written, so
      // existence proves nothing. The closing newline marks the line as complete.
      if (!c.empty() && c.back() == '\n') return c;
      std::this_thread::sleep_for(20ms);
    }
    return contenido(p);
  }
  bool vivo(pid_t pid) {
    std::string st = contenido("/proc/" + std::to_string(pid) + "/stat");
    // The second field of stat is the program's name in parentheses, and that name may itself hold
    // spaces or a ')'. Searching from the end finds the real closing one; the state letter comes
    // two characters later.
    auto c = st.rfind(')');
    // A zombie (state Z) counts as dead: it has ended, and its entry in /proc stays only until its
    // parent collects it.
    return !st.empty() && c != std::string::npos && st[c + 2] != 'Z';
  }

  prueba::CarpetaTemporal carpeta{"tarvelo-procesos-"};
  // Initialised from carpeta, so it has to stay declared after it.
  fs::path dir = carpeta.dir;
};

TEST_F(Procesos, PathSkipsEmptyAndRelativeEntries) {
  guion(dir / "rel", "herramienta", "exit 0\n");
  guion(dir / "abs", "herramienta", "exit 0\n");
  const fs::path antes = fs::current_path();
  fs::current_path(dir);
  {
    // An empty PATH entry traditionally means the current folder. Here two empty entries and two
    // relative ones come first, each leading to a real herramienta, so only a search that skips
    // them all reaches the copy in abs.
    prueba::EntornoPrueba e{{"PATH", "::rel:./rel:" + (dir / "abs").string()}};
    guion(dir, "herramienta", "exit 0\n");  // the current folder too
    EXPECT_EQ(buscarEnPath("herramienta"), (dir / "abs" / "herramienta").string());
    prueba::EntornoPrueba solo{{"PATH", ":rel"}};
    EXPECT_EQ(buscarEnPath("herramienta"), "");
    // A name holding a folder is taken as it is.
    EXPECT_EQ(buscarEnPath("rel/herramienta"), "rel/herramienta");
    Status s = ejecutarYEsperar("herramienta", {});
    EXPECT_TRUE(s.isNotFound());
    EXPECT_EQ(s.message(), "no se encontró el programa herramienta");
  }
  // The working folder belongs to the whole process, so later tests would otherwise start inside
  // this test's temporary folder.
  fs::current_path(antes);
}

TEST_F(Procesos, ArgumentsArriveApartAndTheExitCodeIsTheError) {
  const fs::path bin = dir / "bin";
  guion(bin, "eco", "for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done\nexit \"${CODIGO:-0}\"\n");
  // CODIGO is empty here, and "${CODIGO:-0}" treats empty like unset, so the first run exits with
  // 0. Setting it to 3 below changes only the exit code, not the script.
  prueba::EntornoPrueba e{{"PATH", bin.string() + ":/usr/bin:/bin"}, {"CODIGO", ""}};
  std::string salida;
  // Each argument would change if a shell parsed it again: "a b" would split, "" vanish, $HOME and
  // * expand, and the quote and semicolon start a second command. The script prints one <...> line
  // per argument, so the empty one is visible as <>.
  ASSERT_OK(
      ejecutarYEsperar("eco", {"a b", "", "$HOME", "*", "'x'; rm -rf y"}, {.salida = &salida}));
  EXPECT_EQ(salida, "<a b>\n<>\n<$HOME>\n<*>\n<'x'; rm -rf y>\n");
  ::setenv("CODIGO", "3", 1);
  Status s = ejecutarYEsperar("eco", {"x"});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.message(), "exit status 3");
  // The script kills itself, so there is no exit code to report and the message names the signal
  // instead.
  guion(bin, "muere", "kill -9 $$\n");
  EXPECT_EQ(ejecutarYEsperar("muere", {}).message(), "terminado por la señal 9");
}

// The child's process group, session, blocked and ignored signals, and
// whether our descriptor 7 reached it.
constexpr const char* kInforme =
    "s=$(cut -d' ' -f5,6 /proc/$$/stat)\n"
    "b=$(grep -E '^Sig(Blk|Ign)' /proc/$$/status | tr -d '\\t' | tr '\\n' ' ')\n"
    "if [ -e /proc/$$/fd/7 ]; then f=abierto; else f=cerrado; fi\n"
    "echo \"$$ $s $b$f\" > \"$1\"\n";

TEST_F(Procesos, WaitedToolsGetTheirOwnGroupAndDetachedOnesASessionWithNothingInherited) {
  const fs::path bin = dir / "bin";
  guion(bin, "informe", kInforme);
  prueba::EntornoPrueba e{{"PATH", bin.string() + ":/usr/bin:/bin"}};
  int fd = ::open("/dev/null", O_RDONLY);  // not close-on-exec, as POCO's sockets
  // dup2 leaves close-on-exec off on the new descriptor, so 7 would survive an exec unless the
  // start code closes it.
  ASSERT_EQ(::dup2(fd, 7), 7);
  ::close(fd);
  sigset_t set, antes;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  // A blocked mask and an ignored signal both pass through fork and exec. With SIGINT blocked and
  // SIGHUP ignored here, a child that reports neither must have had them reset.
  pthread_sigmask(SIG_BLOCK, &set, &antes);
  auto hupAntes = ::signal(SIGHUP, SIG_IGN);

  ASSERT_OK(ejecutarYEsperar("informe", {(dir / "esperado").string()}));
  auto r = iniciarSeparado("informe", {(dir / "separado").string()});
  ASSERT_OK(r);
  std::string separado = esperarArchivo(dir / "separado");

  ::signal(SIGHUP, hupAntes);
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  ::close(7);

  struct Visto {
    std::string pid, grupo, sesion, bloqueadas, ignoradas, fd7;
  };
  auto leer = [](const std::string& texto) {
    Visto v;
    // Reads the words in the order kInforme echoes them: the shell's pid, fields 5 and 6 of stat
    // (group and session), the two signal masks and the state of descriptor 7. The script deletes
    // the tabs, so each mask stays one word such as "SigBlk:0000000000000000".
    std::istringstream in(texto);
    in >> v.pid >> v.grupo >> v.sesion >> v.bloqueadas >> v.ignoradas >> v.fd7;
    return v;
  };
  // Signals 1 to 31 (32 and 33 belong to the C library, which keeps them).
  auto ninguna = [](const std::string& campo) {
    auto dos = campo.find(':');
    // Signal n is bit n-1 of the mask, so 0x7fffffff covers signals 1 to 31. A SIGHUP still
    // ignored would set bit 0 and give 1. A field without a colon fails too, so a missing report
    // can't pass.
    return dos != std::string::npos &&
           (std::stoull(campo.substr(dos + 1), nullptr, 16) & 0x7fffffffULL) == 0;
  };
  for (const auto& [texto, separada] :
       {std::pair{contenido(dir / "esperado"), false}, std::pair{separado, true}}) {
    SCOPED_TRACE(texto);
    Visto v = leer(texto);
    EXPECT_EQ(v.grupo, v.pid) << "a process group of its own";
    EXPECT_EQ(v.sesion == v.pid, separada) << "a new session only when detached";
    EXPECT_EQ(v.bloqueadas, "SigBlk:0000000000000000");
    EXPECT_TRUE(ninguna(v.ignoradas));
    EXPECT_EQ(v.fd7, "cerrado");
    if (separada) {
      // The pid handed back is that of the program itself, not of some process in between.
      EXPECT_EQ(v.pid, std::to_string(*r));
    }
  }
}

TEST_F(Procesos, OwnServiceIsReadFromTheCgroupAndDetachedStartsLeaveIt) {
  struct Caso {
    std::string cgroup, servicio;
  } casos[] = {
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/tarvelo.service\n",
       "tarvelo.service"},
      {"0::/user.slice/user-1000.slice/session-2.scope\n", ""},
      {"0::/user.slice/user-1000.slice/user@1000.service\n", ""},
      {"12:cpu:/x.service\n1:name=systemd:/system.slice/tarvelo.service\n", "tarvelo.service"},
      {"", ""},
  };
  const fs::path raiz = dir / "raiz";
  ScopedRaizSistema r(raiz.string());
  for (const auto& c : casos) {
    prueba::escribirArchivo(raiz / "proc/self/cgroup", c.cgroup);
    EXPECT_EQ(servicioPropio(), c.servicio) << c.cgroup;
  }

  const fs::path bin = dir / "bin";
  const std::string prog = guion(bin, "prog", "echo \"$@\" > " + (dir / "directo").string() + "\n");
  guion(bin, "systemd-run", "echo \"$@\" > " + (dir / "sr").string() + "\n");
  prueba::EntornoPrueba e{{"PATH", bin.string() + ":/usr/bin:/bin"}};
  prueba::escribirArchivo(raiz / "proc/self/cgroup", casos[0].cgroup);
  ASSERT_OK(iniciarSeparado("prog", {"-auto", "x y"}, {.fueraDelServicio = true}));
  EXPECT_EQ(esperarArchivo(dir / "sr"), "--user --scope --quiet -- " + prog + " -auto x y\n");
  // In a session scope there is no service to leave, so prog runs directly and writes its own
  // file.
  prueba::escribirArchivo(raiz / "proc/self/cgroup", casos[1].cgroup);
  ASSERT_OK(iniciarSeparado("prog", {"-auto"}, {.fueraDelServicio = true}));
  EXPECT_EQ(esperarArchivo(dir / "directo"), "-auto\n");
}

TEST_F(Procesos, OnlyProcessesRunningFromTheFileAreEnded) {
  const fs::path programa = dir / "Tarvelo" / "tarvelo";
  const fs::path otro = dir / "otra" / "tarvelo";
  // Both copies have the same file name in different folders, so matching by name alone would end
  // the wrong one as well.
  for (const auto& p : {programa, otro}) {
    fs::create_directories(p.parent_path());
    fs::copy_file("/bin/sleep", p);
  }
  auto a = iniciarSeparado(programa.string(), {"30"});
  auto b = iniciarSeparado(otro.string(), {"30"});
  ASSERT_OK(a);
  ASSERT_OK(b);
  std::this_thread::sleep_for(100ms);  // both have exec'd
  EXPECT_EQ(terminarProcesosDe(programa.string()), 1);
  EXPECT_FALSE(vivo(*a));
  EXPECT_TRUE(vivo(*b));
  ::kill(*b, SIGKILL);

  // One that ignores SIGTERM is killed after the wait; one whose file was
  // replaced since it started is still found.
  fs::remove(programa);
  fs::copy_file("/bin/sh", programa);
  // Ignoring TERM with an empty trap means only SIGKILL can end this loop.
  auto c = iniciarSeparado(programa.string(), {"-c", "trap '' TERM; while :; do sleep 1; done"});
  ASSERT_OK(c);
  std::this_thread::sleep_for(100ms);
  const fs::path nuevo = programa.string() + ".tmp";
  fs::copy_file("/bin/sh", nuevo);
  // The rename puts a new file at the path while the process keeps running the old one, whose
  // /proc exe link then reads as the path followed by " (deleted)". A plain comparison with the
  // path would miss it.
  fs::rename(nuevo, programa);
  const auto t0 = std::chrono::steady_clock::now();
  // The 300 ms are the time given to SIGTERM before the kill; the 3 second limit below shows that
  // the shorter wait is respected.
  EXPECT_EQ(terminarProcesosDe(programa.string(), 300ms), 1);
  EXPECT_FALSE(vivo(*c));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
}

}  // namespace
}  // namespace tarvelo::platform
