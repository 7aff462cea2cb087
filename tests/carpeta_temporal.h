// The C++ tests' files on disk: a fresh temporary folder that goes with its
// owner (also when the test fails halfway), and the whole-file read and write
// a test does on what it put there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvelo::prueba {

// A fresh folder under $TMPDIR (or /tmp) named prefijo + six random
// characters, removed with all it holds (write permission given back first,
// for a test that took it away) when it goes.
class CarpetaTemporal {
 public:
  explicit CarpetaTemporal(const std::string& prefijo = "tarvelo-") {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefijo + "XXXXXX";
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp: " + tmpl);
    dir = tmpl;
  }
  ~CarpetaTemporal() {
    std::error_code e;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, e);
    std::filesystem::remove_all(dir, e);
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

  std::filesystem::path operator/(const std::filesystem::path& p) const { return dir / p; }
  std::string str() const { return dir.string(); }
  // Writes the bytes under the name and gives the path.
  std::string escribir(const std::string& nombre, std::string_view bytes) const {
    std::string p = (dir / nombre).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  std::filesystem::path dir;
};

// The bytes of a file; "" when it can't be read.
inline std::string contenido(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes bytes to p, making its folders first.
inline void escribirArchivo(const std::filesystem::path& p, std::string_view bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace tarvelo::prueba
