#include "platform/navegador.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/bitacora.h"

extern char** environ;

namespace tarvelo::platform {

namespace {

class XdgOpen : public Navegador {
 public:
  void abrir(const std::string& url) override {
    std::string prog = buscarEnPath("xdg-open");
    if (prog.empty()) {
      std::cout << "Abrí esta dirección en el navegador: " << url << std::endl;
      return;
    }
    std::string arg0 = "xdg-open";
    char* argv[] = {arg0.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (int e = posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ); e != 0) {
      logLinea("no se pudo abrir el navegador: " + std::string(std::strerror(e)));
      std::cout << "Abrí esta dirección en el navegador: " << url << std::endl;
      return;
    }
    // Reaped in the background, so no finished child is left behind.
    std::thread([pid] {
      int st = 0;
      while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
};

XdgOpen xdg;
std::atomic<Navegador*> actual{&xdg};

}  // namespace

std::string buscarEnPath(std::string_view programa) {
  const char* path = std::getenv("PATH");
  std::string_view p = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t c = p.find(':');
    std::string dir(p.substr(0, c));
    if (!dir.empty()) {
      std::string f = dir + "/" + std::string(programa);
      if (::access(f.c_str(), X_OK) == 0) return f;
    }
    if (c == std::string_view::npos) break;
    p.remove_prefix(c + 1);
  }
  return {};
}

Navegador& navegador() { return *actual.load(); }
void openBrowser(const std::string& url) { navegador().abrir(url); }

ScopedNavegador::ScopedNavegador(Navegador& n) : antes_(actual.exchange(&n)) {}
ScopedNavegador::~ScopedNavegador() { actual.store(antes_); }

}  // namespace tarvelo::platform
