#include "platform/equipo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;

TEST(MachineID, TheMachineIdFileElseTheHostName) {
  char tmpl[] = "/tmp/tarvelo-equipo-XXXXXX";
  ASSERT_TRUE(::mkdtemp(tmpl));
  fs::path raiz = tmpl;
  // Removed also when a check fails half-way.
  struct Borrar {
    fs::path p;
    ~Borrar() {
      std::error_code e;
      fs::remove_all(p, e);
    }
  } borrar{raiz};
  EXPECT_EQ(machineIDDe(raiz.string(), "caja"), "host:caja");
  EXPECT_EQ(machineIDDe(raiz.string(), ""), "host:");
  fs::create_directories(raiz / "etc");
  std::ofstream(raiz / "etc" / "machine-id") << "\n";
  EXPECT_EQ(machineIDDe(raiz.string(), "caja"), "host:caja");  // empty file
  std::ofstream(raiz / "etc" / "machine-id") << "  4f1c9a0b2d3e4f5a6b7c8d9e0f1a2b3c\n";
  EXPECT_EQ(machineIDDe(raiz.string() + "/", "caja"), "4f1c9a0b2d3e4f5a6b7c8d9e0f1a2b3c");
}

}  // namespace
}  // namespace tarvelo::platform
