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

// Worked out apart from the code: printf 'tv|<identifier>' | sha256sum, its
// first 16 hex digits in upper case, in groups of four. A changed prefix, a
// digest cut in another place or lower case would void every unlock code.
TEST(MachineCode, KnownAnswers) {
  EXPECT_EQ(machineCode("0f3b2c1d4e5f60718293a4b5c6d7e8f9"), "4FF0-92F0-C1A7-B743");
  EXPECT_EQ(machineCode("host:caja"), "8ECD-CE5E-6CDA-9F70");
  EXPECT_EQ(machineCode(""), "D47F-47EC-1EF7-DA59");
}

}  // namespace
}  // namespace tarvelo
