/*
 * Finds the process's own program file and arguments through /proc, makes private temporary
 * folders, and turns the process into another program with execv. Failures come back as a Status
 * with the system's error text, except that unreadable arguments give an empty list.
 */
#include "platform/relanzar.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/drives.h"

namespace tarvelo::platform {

namespace fs = std::filesystem;

std::string procImagen() { return raizSistema() + "/proc/self/exe"; }

Result<std::string> ejecutablePropio() {
  std::error_code ec;
  fs::path p = fs::read_symlink(procImagen(), ec);
  if (ec) return Status::Io(procImagen() + ": " + ec.message());
  std::string s = p.string();
  // The kernel marks a replaced file so; the path is still where it ran from.
  if (s.ends_with(" (deleted)")) s.resize(s.size() - 10);
  return s;
}

std::vector<std::string> argumentosPropios() {
  std::ifstream in(raizSistema() + "/proc/self/cmdline", std::ios::binary);
  std::string todo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t i = 0;
  // Each argument ends in a NUL: "prog\0-p\080\0" yields prog, -p and 80, and the first is dropped
  // below. Two NULs in a row keep an empty argument.
  while (i < todo.size()) {
    size_t f = todo.find('\0', i);
    if (f == std::string::npos) f = todo.size();
    args.push_back(todo.substr(i, f - i));
    i = f + 1;
  }
  if (!args.empty()) args.erase(args.begin());
  return args;
}

Result<std::string> carpetaPrivada(const std::string& prefijo) {
  const char* t = std::getenv("TMPDIR");
  std::string base = t && *t ? t : "/tmp";
  // mkdtemp replaces the six X in place, so this same string becomes the path returned.
  std::string plantilla = (fs::path(base) / (prefijo + "XXXXXX")).string();
  if (::mkdtemp(plantilla.data()) == nullptr)
    return Status::Io("no se pudo crear una carpeta temporal en " + base + ": " +
                      std::strerror(errno));
  ::chmod(plantilla.c_str(), 0700);
  return plantilla;
}

Status reemplazarProceso(const std::string& programa, const std::vector<std::string>& args) {
  // POCO's sockets are not close-on-exec: the new image must not inherit the port.
  if (DIR* d = ::opendir("/proc/self/fd")) {
    const int propio = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
      int fd = std::atoi(e->d_name);
      // "." and ".." turn into 0 through atoi and are skipped here with the standard streams. The
      // others are marked rather than closed, so they still work if execv fails.
      if (fd < 3 || fd == propio) continue;
      int fl = ::fcntl(fd, F_GETFD);
      if (fl >= 0) ::fcntl(fd, F_SETFD, fl | FD_CLOEXEC);
    }
    ::closedir(d);
  }
  // A signal mask survives execv, so signals blocked in this thread would stay blocked in the new
  // program.
  sigset_t vacio;
  sigemptyset(&vacio);
  sigset_t antes;
  pthread_sigmask(SIG_SETMASK, &vacio, &antes);
  std::vector<std::string> todos{programa};
  todos.insert(todos.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : todos) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(programa.c_str(), argv.data());
  const int err = errno;
  pthread_sigmask(SIG_SETMASK, &antes, nullptr);
  return Status::Io(programa + ": " + std::strerror(err));
}

}  // namespace tarvelo::platform
