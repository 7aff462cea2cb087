/*
 * Adds dated lines to a log file, or to the standard error while none is open. mu guards both the
 * descriptor and the writing, so the file can't be swapped in the middle of a line.
 */
#include "platform/bitacora.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/clock.h"

namespace tarvelo::platform {

namespace {
std::mutex mu;
int fd = -1;  // -1: the standard error
}  // namespace

bool abrirBitacora(const std::string& path) {
  // The new file is opened before the old one is closed, so a failure leaves the log as it was.
  int nuevo = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (nuevo < 0) return false;
  std::lock_guard g(mu);
  if (fd >= 0) ::close(fd);
  fd = nuevo;
  return true;
}

void cerrarBitacora() {
  std::lock_guard g(mu);
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string prefijoBitacora() {
  LocalTime t = toLocal(now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d ", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

void logLinea(std::string_view texto) {
  // Built before taking the lock, so lines of two threads may land slightly out of time order.
  std::string linea = prefijoBitacora();
  linea.append(texto);
  linea += '\n';
  std::lock_guard g(mu);
  int destino = fd >= 0 ? fd : STDERR_FILENO;
  const char* p = linea.data();
  size_t resto = linea.size();
  while (resto > 0) {
    ssize_t n = ::write(destino, p, resto);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a log that cannot be written is not a reason to stop
    }
    p += n;
    resto -= static_cast<size_t>(n);
  }
}

}  // namespace tarvelo::platform
