/*
 * Checks that the machine's identifier comes from etc/machine-id under a given root, and from the
 * host name, marked "host:", when that file is missing or blank.
 */
#include "platform/equipo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/carpeta_temporal.h"

namespace tarvelo::platform {
namespace {

namespace fs = std::filesystem;

TEST(MachineID, TheMachineIdFileElseTheHostName) {
  prueba::CarpetaTemporal carpeta("tarvelo-equipo-");
  const fs::path& raiz = carpeta.dir;
  EXPECT_EQ(machineIDDe(raiz.string(), "caja"), "host:caja");
  EXPECT_EQ(machineIDDe(raiz.string(), ""), "host:");
  fs::create_directories(raiz / "etc");
  std::ofstream(raiz / "etc" / "machine-id") << "\n";
  EXPECT_EQ(machineIDDe(raiz.string(), "caja"), "host:caja");  // empty file
  std::ofstream(raiz / "etc" / "machine-id") << "  4f1c9a0b2d3e4f5a6b7c8d9e0f1a2b3c\n";
  // The blanks around the identifier are trimmed, and a root ending in a slash finds the same
  // file.
  EXPECT_EQ(machineIDDe(raiz.string() + "/", "caja"), "4f1c9a0b2d3e4f5a6b7c8d9e0f1a2b3c");
}

}  // namespace
}  // namespace tarvelo::platform
