// Telling the person at this computer about a problem that stops the program
// (the store cannot be opened, the port is taken, the program has not started
// yet). Elsewhere this is a message box; here the title and text go to the
// standard error and to the log. Tests put a recording double in its place.
//
// Only start-up calls it, on the main thread; the replacement is process-wide.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo::platform {

class Notificador {
 public:
  virtual ~Notificador() = default;
  virtual void notificar(std::string_view titulo, std::string_view texto) = 0;
};

// The notifier in use: the standard error plus the log, unless replaced.
Notificador& notificador();

// Shows the message. A text holding a NUL character shows nothing.
void notify(std::string_view titulo, std::string_view texto);

// Puts n in place of the notifier until the object goes away.
class ScopedNotificador {
 public:
  explicit ScopedNotificador(Notificador& n);
  ~ScopedNotificador();
  ScopedNotificador(const ScopedNotificador&) = delete;
  ScopedNotificador& operator=(const ScopedNotificador&) = delete;

 private:
  Notificador* antes_;
};

}  // namespace tarvelo::platform
