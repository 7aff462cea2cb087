#include "web/equipo.h"

#include <gtest/gtest.h>

#include <regex>

namespace tarvelo {
namespace {

TEST(MachineCode, FourGroupsOfUpperHexFixedForAnIdentifier) {
  std::string a = machineCode("0f3b2c1d4e5f60718293a4b5c6d7e8f9");
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}")))
      << a;
  EXPECT_EQ(a, machineCode("0f3b2c1d4e5f60718293a4b5c6d7e8f9"));
  EXPECT_NE(a, machineCode("0f3b2c1d4e5f60718293a4b5c6d7e8f8"));
  EXPECT_NE(machineCode("host:caja"), machineCode("host:caja2"));
}

}  // namespace
}  // namespace tarvelo
