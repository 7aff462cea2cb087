#include "store/store.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tarvelo {
namespace {

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The user's configuration folder, or "" when it cannot be told.
std::string configFolder() {
  if (auto x = envOr("XDG_CONFIG_HOME"); !x.empty()) return x;
  if (auto h = envOr("HOME"); !h.empty()) return (std::filesystem::path(h) / ".config").string();
  return {};
}

}  // namespace

Store::~Store() {
  if (lockFd >= 0) ::close(lockFd);
}

std::string dataDir() {
  if (auto d = envOr("KELVO_DATA"); !d.empty()) return d;
  if (auto p = envOr("ProgramData"); !p.empty()) return (std::filesystem::path(p) / "Tarvelo").string();
  std::string base = configFolder();
  return (std::filesystem::path(base.empty() ? "." : base) / "Tarvelo").string();
}

std::string carpetaAntigua() {
  if (auto a = envOr("APPDATA"); !a.empty()) return (std::filesystem::path(a) / "SistemaKelvo").string();
  std::string base = configFolder();
  return (std::filesystem::path(base.empty() ? "." : base) / "SistemaKelvo").string();
}

}  // namespace tarvelo
