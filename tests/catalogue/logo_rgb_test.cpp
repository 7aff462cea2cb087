// The company logo goes into PDFs declared DeviceRGB: whatever was uploaded,
// the stored logo must be a baseline JPEG of three components.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/imagen.h"
#include "platform/base64.h"

namespace tarvelo {
namespace {

std::string semilla(const std::string& nombre) {
  std::ifstream f(TARVELO_SOURCE_DIR "/tests/catalogue/corpus/" + nombre, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The frame marker (0xC0 baseline, 0xC2 progressive, ...) and its component count.
std::pair<int, int> marco(const std::string& j) {
  size_t i = 2;
  while (i + 9 < j.size() && static_cast<unsigned char>(j[i]) == 0xFF) {
    int m = static_cast<unsigned char>(j[i + 1]);
    int largo = static_cast<unsigned char>(j[i + 2]) * 256 + static_cast<unsigned char>(j[i + 3]);
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC)
      return {m, static_cast<unsigned char>(j[i + 9])};
    i += 2 + static_cast<size_t>(largo);
  }
  return {-1, -1};
}

TEST(ProcessLogo, ThreeComponentBaselineJpegFromAnyUpload) {
  struct {
    const char* nombre;
    std::string bytes;
  } casos[] = {
      {"seed_gray.jpg", semilla("seed_gray.jpg")},
      {"seed_cmyk.jpg", semilla("seed_cmyk.jpg")},
      {"seed_progressive.jpg", semilla("seed_progressive.jpg")},
      {"seed_gray16_interlaced.png", semilla("seed_gray16_interlaced.png")},
  };
  // The seeds themselves are what they say: one and four components.
  EXPECT_EQ(marco(casos[0].bytes).second, 1);
  EXPECT_EQ(marco(casos[1].bytes).second, 4);
  EXPECT_EQ(casos[3].bytes[25] & 2, 0);  // PNG colour type 0 or 4: grey
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    ASSERT_FALSE(c.bytes.empty());
    auto l = processLogo(c.bytes);
    ASSERT_TRUE(l.ok()) << l.error();
    auto jpg = platform::base64Decode(l->base64);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(marco(*jpg), std::make_pair(0xC0, 3));
  }
}

}  // namespace
}  // namespace tarvelo
