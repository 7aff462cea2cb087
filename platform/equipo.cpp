/*
 * Asks the system for its host name, its machine id and the running account; machineID only joins
 * the current root and host name and leaves the work to machineIDDe.
 */
#include "platform/equipo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/drives.h"

namespace tarvelo::platform {

std::string nombreHost() {
  // The last byte is held back from gethostname and stays zero, so a cut name still ends.
  char buf[256] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
}

std::string machineIDDe(const std::string& raiz, std::string_view host) {
  std::string base = raiz;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::ifstream in(base + "/etc/machine-id");
  std::string linea;
  if (in && std::getline(in, linea)) {
    auto a = linea.find_first_not_of(" \t\r");
    auto b = linea.find_last_not_of(" \t\r");
    if (a != std::string::npos) {
      std::string id = linea.substr(a, b - a + 1);
      // A blank inside the line rules it out: "ab cd" falls to the host form, while " abcd\r"
      // gives "abcd".
      if (id.find_first_of(" \t") == std::string::npos) return id;
    }
  }
  return "host:" + std::string(host);
}

std::string cuentaDelSistema() {
  struct passwd pw {};
  struct passwd* res = nullptr;
  char buf[4096];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name &&
      *res->pw_name)
    return res->pw_name;
  const char* u = std::getenv("USER");
  return u ? u : "";
}

std::string machineID() { return machineIDDe(raizSistema(), nombreHost()); }

}  // namespace tarvelo::platform
