#include "platform/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvelo::platform {
namespace {

TEST(Base64URL, DecodesOnlyTheCanonicalUnpaddedText) {
  struct Caso {
    const char* texto;
    std::optional<std::string> bytes;
  };
  const Caso casos[] = {
      {"", std::string()},          {"TWE", std::string("Ma")},
      {"TWFu", std::string("Man")}, {"-_8", std::string("\xfb\xff")},  // the URL-safe letters
      {"TWF", std::nullopt},    // its last bits are not zero: a second text of "Ma"
      {"TWE=", std::nullopt},   // padding
      {"+/8", std::nullopt},    // the standard alphabet's letters
      {"TWFuT", std::nullopt},  // a length no bytes have
      {"TW Fu", std::nullopt},  // a blank
  };
  for (const Caso& c : casos) EXPECT_EQ(base64URLDecode(c.texto), c.bytes) << c.texto;
}

}  // namespace
}  // namespace tarvelo::platform
