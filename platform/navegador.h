// Opening an address in the user's browser.
//
// The default opener starts xdg-open (found on PATH) with the address as its
// one argument, detached through the system's one starter (platform/procesos.h):
// no shell ever sees the address, and the browser inherits no socket of ours.
// It does not wait for the browser or look at its result. Without xdg-open
// the address is printed on the standard output for the user to open. Tests
// put a recording double in its place (process-wide).
#pragma once

#include <string>

namespace tarvelo::platform {

class Navegador {
 public:
  virtual ~Navegador() = default;
  virtual void abrir(const std::string& url) = 0;
};

// The opener in use: xdg-open, unless replaced.
Navegador& navegador();
void openBrowser(const std::string& url);

class ScopedNavegador {
 public:
  explicit ScopedNavegador(Navegador& n);
  ~ScopedNavegador();
  ScopedNavegador(const ScopedNavegador&) = delete;
  ScopedNavegador& operator=(const ScopedNavegador&) = delete;

 private:
  Navegador* antes_;
};

}  // namespace tarvelo::platform
