/*
 * Passes each message to the notifier that an atomic pointer names, at first the console one.
 */
#include "platform/notificar.h"

#include <atomic>
#include <iostream>

#include "platform/bitacora.h"

namespace tarvelo::platform {

namespace {

class NotificadorConsola : public Notificador {
 public:
  void notificar(std::string_view titulo, std::string_view texto) override {
    std::cerr << titulo << ": " << texto << std::endl;
    std::string linea = "aviso: ";
    linea.append(texto);
    // Line breaks become spaces so that a notice stays on one line of the log; the standard error
    // gets the text unchanged.
    for (auto& c : linea)
      if (c == '\n') c = ' ';
    logLinea(linea);
  }
};

NotificadorConsola consola;
std::atomic<Notificador*> actual{&consola};

}  // namespace

Notificador& notificador() { return *actual.load(); }

void notify(std::string_view titulo, std::string_view texto) {
  if (titulo.find('\0') != std::string_view::npos || texto.find('\0') != std::string_view::npos)
    return;
  notificador().notificar(titulo, texto);
}

// Remembers the displaced notifier, so nested replacements must end in reverse order.
ScopedNotificador::ScopedNotificador(Notificador& n) : antes_(actual.exchange(&n)) {}
ScopedNotificador::~ScopedNotificador() { actual.store(antes_); }

}  // namespace tarvelo::platform
