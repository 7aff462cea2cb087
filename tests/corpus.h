// The unit tests' run over a checked-in fuzz corpus: every regular file of a
// folder of the sources (its README.md and the script that made it left out),
// with what its name promises. "seed_" files must be accepted and "bad_" ones
// refused; any other (an input a fuzzer found, a crafted attack) may go
// either way. A file that cannot be read fails the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace tarvelo::prueba {

struct ArchivoCorpus {
  std::string nombre;
  std::string bytes;
  bool semilla = false;  // "seed_": must be accepted
  bool malo = false;     // "bad_": must be refused
};

// Calls f on each file of TARVELO_SOURCE_DIR/carpeta; gives how many there were.
inline int recorrerCorpus(std::string_view carpeta,
                          const std::function<void(const ArchivoCorpus&)>& f) {
  namespace fs = std::filesystem;
  int n = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TARVELO_SOURCE_DIR) / carpeta)) {
    ArchivoCorpus a;
    a.nombre = e.path().filename().string();
    if (!e.is_regular_file() || a.nombre == "README.md" || e.path().extension() == ".py") continue;
    ++n;
    if (Status st = platform::leerArchivo(e.path().string(), a.bytes); !st.ok()) {
      ADD_FAILURE() << a.nombre << ": " << st.message();
      continue;
    }
    a.semilla = a.nombre.starts_with("seed_");
    a.malo = a.nombre.starts_with("bad_");
    f(a);
  }
  return n;
}

}  // namespace tarvelo::prueba
