/*
 * Finds programs, starts them with posix_spawn, and finds and ends running ones through /proc.
 * Both starters resolve the path with buscarEnPath, then fill a Lanzamiento with what the child's
 * descriptors should become, and launch it. ejecutarYEsperar collects the output and waits in the
 * calling thread; iniciarSeparado leaves the wait to a detached thread. terminarProcesosDe works
 * on any process of the user, child or not, so it polls /proc and does not use waitpid.
 */
#include "platform/procesos.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/drives.h"
#include "platform/error_archivo.h"

extern char** environ;

namespace tarvelo::platform {
namespace {

// Owns the attributes and file actions of one posix_spawn call.
class Lanzamiento {
 public:
  explicit Lanzamiento(bool separado) {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&acciones_);
    sigset_t vacio, todas;
    sigemptyset(&vacio);
    sigfillset(&todas);
    // The action of these two signals cannot be changed, so they stay out of the set to reset.
    sigdelset(&todas, SIGKILL);
    sigdelset(&todas, SIGSTOP);
    posix_spawnattr_setsigmask(&attr_, &vacio);
    posix_spawnattr_setsigdefault(&attr_, &todas);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (separado) {
      // A new session already brings a new process group, so only the waited-for case asks for
      // one.
      flags |= POSIX_SPAWN_SETSID;
    } else {
      flags |= POSIX_SPAWN_SETPGROUP;
      // Group 0 means a new group whose id is the child's own pid.
      posix_spawnattr_setpgroup(&attr_, 0);
    }
    posix_spawnattr_setflags(&attr_, flags);
    posix_spawn_file_actions_addopen(&acciones_, 0, "/dev/null", O_RDONLY, 0);
  }
  ~Lanzamiento() {
    posix_spawnattr_destroy(&attr_);
    posix_spawn_file_actions_destroy(&acciones_);
  }
  Lanzamiento(const Lanzamiento&) = delete;
  Lanzamiento& operator=(const Lanzamiento&) = delete;

  void alNulo(int fd) {
    posix_spawn_file_actions_addopen(&acciones_, fd, "/dev/null", O_WRONLY, 0);
  }
  void duplicar(int desde, int hacia) {
    posix_spawn_file_actions_adddup2(&acciones_, desde, hacia);
  }
  // Add this last. The actions run in the child in the order they were added, and duplicar must
  // copy its source descriptor before this closes it.
  void cerrarDesde3() { posix_spawn_file_actions_addclosefrom_np(&acciones_, 3); }

  // Gives the errno of a failed start, or 0.
  int lanzar(const std::string& ruta, const std::string& nombre,
             const std::vector<std::string>& args, pid_t& pid) {
    std::vector<std::string> copia;
    copia.reserve(args.size() + 1);
    copia.push_back(nombre);
    copia.insert(copia.end(), args.begin(), args.end());
    // The pointers are taken once copia is complete: a string added later could move the others
    // and leave them dangling.
    std::vector<char*> argv;
    for (auto& a : copia) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself; callers must use this result and not errno.
    return posix_spawn(&pid, ruta.c_str(), &acciones_, &attr_, argv.data(), environ);
  }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t acciones_;
};

Status noEncontrado(std::string_view programa) {
  return Status::NotFound("no se encontró el programa " + std::string(programa));
}

Status noIniciado(std::string_view programa, int err) {
  return Status::Io("no se pudo iniciar " + std::string(programa) + ": " + causaArchivo(err));
}

// The argument 0 a program sees: its name without the folder.
std::string nombreDe(std::string_view programa) {
  auto barra = programa.find_last_of('/');
  return std::string(barra == std::string_view::npos ? programa : programa.substr(barra + 1));
}

bool puedeEjecutarse(const std::string& f) {
  struct stat st {};
  // The regular file check matters because a folder usually passes X_OK as well.
  return ::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(f.c_str(), X_OK) == 0;
}

// Goes on waiting when a signal interrupts it. On any other error estado becomes 0, which reads as
// a normal exit with code 0.
void esperarSinSenales(pid_t pid, int& estado) {
  while (::waitpid(pid, &estado, 0) < 0) {
    if (errno != EINTR) {
      estado = 0;
      return;
    }
  }
}

// Gone, or a zombie nobody reaped yet (a child of a test): it runs no more.
bool terminado(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string linea;
  if (!std::getline(in, linea)) return true;
  // The program name stands in parentheses and may itself hold spaces or a ")", so the last one is
  // sought. In "812 (a) b) Z 1" the state letter is two places after it.
  auto cierre = linea.rfind(')');
  return cierre != std::string::npos && cierre + 2 < linea.size() && linea[cierre + 2] == 'Z';
}

// True when the process belongs to this user and runs the given executable, judged by the path of
// its exe link or, failing that, by the file behind it.
bool esDe(pid_t pid, const std::string& ejecutable, const struct stat& propio) {
  const std::string base = "/proc/" + std::to_string(pid);
  struct stat st {};
  if (::stat(base.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
  const std::string exe = base + "/exe";
  char buf[4096];
  ssize_t n = ::readlink(exe.c_str(), buf, sizeof buf - 1);
  if (n > 0) {
    std::string_view visto(buf, static_cast<size_t>(n));
    // The kernel adds " (deleted)" to the link when the file was removed or replaced after the
    // start.
    if (visto == ejecutable || visto == ejecutable + " (deleted)") return true;
  }
  struct stat archivo {};
  // Same device and inode means the same file reached by another path. An inode of 0 marks that
  // the executable could not be examined, and then only the path counts.
  return propio.st_ino != 0 && ::stat(exe.c_str(), &archivo) == 0 &&
         archivo.st_dev == propio.st_dev && archivo.st_ino == propio.st_ino;
}

std::vector<pid_t> procesosDe(const std::string& ejecutable) {
  struct stat propio {};
  if (::stat(ejecutable.c_str(), &propio) != 0) propio = {};
  std::vector<pid_t> out;
  DIR* d = ::opendir("/proc");
  if (!d) return out;
  const pid_t yo = ::getpid();
  while (dirent* e = ::readdir(d)) {
    char* fin = nullptr;
    long n = std::strtol(e->d_name, &fin, 10);
    // Keeps only names that are whole positive numbers: "self" converts to 0 and is skipped.
    // Leaving out our own pid keeps the caller from ending itself.
    if (n <= 0 || *fin != '\0' || n == yo) continue;
    if (esDe(static_cast<pid_t>(n), ejecutable, propio)) out.push_back(static_cast<pid_t>(n));
  }
  ::closedir(d);
  return out;
}

// Waits up to `espera` for all of them to end; gives those left running.
std::vector<pid_t> esperarFin(std::vector<pid_t> pids, std::chrono::milliseconds espera) {
  const auto limite = std::chrono::steady_clock::now() + espera;
  while (true) {
    // The check comes before the time limit, so even a wait of zero looks at every process once.
    std::erase_if(pids, terminado);
    if (pids.empty() || std::chrono::steady_clock::now() >= limite) return pids;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

}  // namespace

std::string buscarEnPath(std::string_view programa) {
  if (programa.empty()) return {};
  if (programa.find('/') != std::string_view::npos) {
    std::string f(programa);
    return puedeEjecutarse(f) ? f : std::string();
  }
  const char* path = std::getenv("PATH");
  // The fallback serves only when PATH is not set; a PATH set to empty finds nothing.
  std::string_view p = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t c = p.find(':');
    // On the last entry c is npos and substr takes all that is left. With "bin::/usr/bin", "bin"
    // and the empty entry are skipped and only /usr/bin is tried.
    std::string dir(p.substr(0, c));
    // An empty or relative entry would mean the current folder or a place below it.
    if (!dir.empty() && dir[0] == '/') {
      std::string f = dir + "/" + std::string(programa);
      if (puedeEjecutarse(f)) return f;
    }
    if (c == std::string_view::npos) break;
    p.remove_prefix(c + 1);
  }
  return {};
}

Status ejecutarYEsperar(std::string_view programa, const std::vector<std::string>& args,
                        OpcionesEjecutar op) {
  const std::string ruta = buscarEnPath(programa);
  if (ruta.empty()) return noEncontrado(programa);
  Lanzamiento l(/*separado=*/false);
  int tubo[2] = {-1, -1};
  if (op.salida) {
    op.salida->clear();
    // Close-on-exec keeps the pipe out of programs other threads start meanwhile. The copy made on
    // descriptor 1 does not carry the flag, so the child keeps its output.
    if (::pipe2(tubo, O_CLOEXEC) != 0) return noIniciado(programa, errno);
    l.duplicar(tubo[1], 1);
  } else {
    l.alNulo(1);
  }
  l.alNulo(2);
  l.cerrarDesde3();
  pid_t pid = 0;
  const int err = l.lanzar(ruta, nombreDe(programa), args, pid);
  // Our copy of the write end must go before reading: while it stays open, the read below would
  // never see the end of the output.
  if (op.salida) ::close(tubo[1]);
  if (err != 0) {
    if (op.salida) ::close(tubo[0]);
    return noIniciado(programa, err);
  }
  if (op.salida) {
    char buf[4096];
    // Reads to the end before waiting for the child, since a child that fills the pipe would block
    // and never finish.
    while (true) {
      ssize_t n = ::read(tubo[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      op.salida->append(buf, static_cast<size_t>(n));
    }
    ::close(tubo[0]);
  }
  int estado = 0;
  esperarSinSenales(pid, estado);
  if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) return Status::Ok();
  if (WIFSIGNALED(estado))
    return Status::Io("terminado por la señal " + std::to_string(WTERMSIG(estado)));
  return Status::Io("exit status " + std::to_string(WEXITSTATUS(estado)));
}

Result<pid_t> iniciarSeparado(std::string_view programa, const std::vector<std::string>& args,
                              OpcionesSeparado op) {
  std::string ruta = buscarEnPath(programa);
  if (ruta.empty()) return noEncontrado(programa);
  std::string nombre = nombreDe(programa);
  std::vector<std::string> argumentos = args;
  if (op.fueraDelServicio && !servicioPropio().empty()) {
    if (std::string sr = buscarEnPath("systemd-run"); !sr.empty()) {
      // The path already found goes in place of the bare name, so systemd-run makes no lookup of
      // its own. After "--" nothing is taken as its option. Without systemd-run the program is
      // started directly.
      argumentos = {"--user", "--scope", "--quiet", "--", ruta};
      argumentos.insert(argumentos.end(), args.begin(), args.end());
      ruta = sr;
      nombre = "systemd-run";
    }
  }
  Lanzamiento l(/*separado=*/true);
  l.alNulo(1);
  l.alNulo(2);
  l.cerrarDesde3();
  pid_t pid = 0;
  if (int err = l.lanzar(ruta, nombre, argumentos, pid); err != 0) return noIniciado(programa, err);
  // Reaped in the background, so no finished child is left behind.
  std::thread([pid] {
    int estado = 0;
    esperarSinSenales(pid, estado);
  }).detach();
  return pid;
}

std::string servicioPropio() {
  std::ifstream in(raizSistema() + "/proc/self/cgroup");
  std::string linea;
  while (std::getline(in, linea)) {
    // "0::/path" (cgroup v2) or "N:name=systemd:/path" (v1).
    auto a = linea.find(':');
    auto b = a == std::string::npos ? a : linea.find(':', a + 1);
    if (b == std::string::npos) continue;
    std::string_view controlador(linea.data() + a + 1, b - a - 1);
    // Lines of other v1 controllers are passed over; the first v2 or systemd line decides, even
    // when the answer is "".
    if (!controlador.empty() && controlador != "name=systemd") continue;
    std::string ruta = linea.substr(b + 1);
    std::string ultimo = ruta.substr(ruta.find_last_of('/') + 1);
    if (ultimo.size() > 8 && ultimo.ends_with(".service") && !ultimo.starts_with("user@"))
      return ultimo;
    return {};
  }
  return {};
}

// The list is taken once: processes started later are not signalled, and the result counts those
// found, whether or not they ended.
int terminarProcesosDe(const std::string& ejecutable, std::chrono::milliseconds espera) {
  std::vector<pid_t> pids = procesosDe(ejecutable);
  for (pid_t p : pids) ::kill(p, SIGTERM);
  std::vector<pid_t> quedan = esperarFin(pids, espera);
  // SIGKILL cannot be caught, so the wait after it is short and whatever it leaves is not
  // reported.
  for (pid_t p : quedan) ::kill(p, SIGKILL);
  (void)esperarFin(quedan, std::chrono::seconds(2));
  return static_cast<int>(pids.size());
}

}  // namespace tarvelo::platform
