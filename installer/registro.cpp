#include "installer/registro.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/clock.h"

namespace tarvelo::instalador {
namespace {

std::string fechaHora() {
  platform::LocalTime l = platform::toLocal(platform::now());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d ", l.day, l.month, l.year, l.hour,
                l.minute, l.second);
  return buf;
}

}  // namespace

void Registro::fin(bool, const std::vector<std::string>& lineas) { anotar(lineas); }

void Registro::paso(const std::string& texto, int) { anotar({texto}); }

void Registro::anotar(const std::vector<std::string>& textos) {
  if (archivo_.empty()) return;
  int fd = ::open(archivo_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  for (const auto& t : textos) {
    std::string entrada = fechaHora() + t + "\n";
    if (::write(fd, entrada.data(), entrada.size()) < 0) break;
  }
  ::close(fd);
}

}  // namespace tarvelo::instalador
