/*
 * Sends each address to the opener that an atomic pointer names, at first the xdg-open one.
 */
#include "platform/navegador.h"

#include <atomic>
#include <iostream>

#include "platform/bitacora.h"
#include "platform/procesos.h"

namespace tarvelo::platform {

namespace {

class XdgOpen : public Navegador {
 public:
  void abrir(const std::string& url) override {
    if (buscarEnPath("xdg-open").empty()) {
      std::cout << "Abrí esta dirección en el navegador: " << url << std::endl;
      return;
    }
    // Only a failed start is noticed here; the address is then printed, as when xdg-open is
    // missing.
    if (auto pid = iniciarSeparado("xdg-open", {url}); !pid.ok()) {
      logLinea("no se pudo abrir el navegador: " + pid.error());
      std::cout << "Abrí esta dirección en el navegador: " << url << std::endl;
    }
  }
};

XdgOpen xdg;
std::atomic<Navegador*> actual{&xdg};

}  // namespace

Navegador& navegador() { return *actual.load(); }
void openBrowser(const std::string& url) { navegador().abrir(url); }

// Keeps the opener it displaced and puts it back, so nested replacements must end in reverse
// order.
ScopedNavegador::ScopedNavegador(Navegador& n) : antes_(actual.exchange(&n)) {}
ScopedNavegador::~ScopedNavegador() { actual.store(antes_); }

}  // namespace tarvelo::platform
