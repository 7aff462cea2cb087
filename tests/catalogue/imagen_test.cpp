// The image pipeline: decoding with limits, shrinking over white, the
// orientation mark, turning upright, encoding and the logo.
#include "catalogue/imagen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base64.h"
#include "tests/catalogue/imagenes_prueba.h"

namespace tarvelo {
namespace {

using prueba::px;

// JPEG is lossy: colours come back close, not equal.
void esperaCerca(const uint8_t* p, int r, int g, int b, int tol = 6) {
  // Just the three colour bytes are compared. A test that cares about alpha checks p[3] itself.
  EXPECT_NEAR(p[0], r, tol);
  EXPECT_NEAR(p[1], g, tol);
  EXPECT_NEAR(p[2], b, tol);
}

// Byte offset of the first SOFn marker of a JPEG (its height follows at +5).
size_t sof(const std::string& j) {
  // Starts after the two SOI bytes and compares raw byte pairs instead of stepping from segment to
  // segment. The bound i + 1 keeps the second byte inside the string. Callers test for npos before
  // adding offsets to the result.
  for (size_t i = 2; i + 1 < j.size(); ++i) {
    if (uint8_t(j[i]) == 0xFF && (uint8_t(j[i + 1]) == 0xC0 || uint8_t(j[i + 1]) == 0xC2)) return i;
  }
  return std::string::npos;
}

// Overwrites in place, high byte first, so the string must already reach at + 1. For example 20001
// is 0x4E21 and is stored as 4E 21.
void ponerU16BE(std::string& s, size_t at, int v) {
  s[at] = char(v >> 8);
  s[at + 1] = char(v & 0xFF);
}
// Written as two big-endian halves: 2000000 is 0x001E8480, so 0x001E goes at the offset and 0x8480
// two bytes later.
void ponerU32BE(std::string& s, size_t at, uint32_t v) {
  ponerU16BE(s, at, int(v >> 16));
  ponerU16BE(s, at + 2, int(v & 0xFFFF));
}

// A PNG's signature and IHDR chunk (with its CRC) for the size; no pixels.
std::string cabeceraPNG(uint32_t w, uint32_t h) {
  // The 33 bytes are 8 of signature, 4 of chunk length, 4 of type, 13 of IHDR data and 4 of CRC.
  // Starting from a real PNG keeps the bit depth and colour type valid, and only the size changes.
  std::string p = prueba::png(prueba::lisa(8, 8, 0, 0, 0)).substr(0, 33);
  ponerU32BE(p, 16, w);
  ponerU32BE(p, 20, h);
  // The CRC-32 that PNG uses starts from all ones and is inverted at the end. It has to be
  // computed after both sizes are written, or the chunk would be refused for its checksum instead
  // of its size.
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 12; i < 29; ++i) {  // chunk type and data
    crc ^= uint8_t(p[i]);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  ponerU32BE(p, 29, ~crc);
  return p;
}

TEST(LeerImagen, DecodesEachFormatToItsPixels) {
  Imagen src = prueba::lisa(10, 9, 200, 30, 90);
  // One pixel that differs from the rest makes a swapped channel or a displaced pixel show up when
  // the whole buffer is compared.
  src.px[0] = 0, src.px[1] = 0, src.px[2] = 255;  // a blue first pixel
  for (bool entrelazado : {false, true}) {
    auto p = leerImagen(prueba::png(src, true, entrelazado));
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_EQ(p->w, 10);
    EXPECT_EQ(p->h, 9);
    EXPECT_EQ(p->px, src.px) << "PNG is lossless, interlaced " << entrelazado;
  }
  // The file written here carries three bytes per pixel, so the fourth must be supplied by the
  // reader. It can equal src.px because lisa filled alpha with 255.
  auto rgb = leerImagen(prueba::png(src, false));
  ASSERT_TRUE(rgb.ok()) << rgb.error();
  EXPECT_EQ(rgb->px, src.px) << "RGB PNG gets an opaque alpha";

  auto j = leerImagen(prueba::jpeg(prueba::lisa(16, 12, 200, 30, 90)));
  ASSERT_TRUE(j.ok()) << j.error();
  EXPECT_EQ(j->w, 16);
  EXPECT_EQ(j->h, 12);
  esperaCerca(px(*j, 5, 5), 200, 30, 90);
  EXPECT_EQ(px(*j, 5, 5)[3], 255);
}

TEST(LeerImagen, GifFirstFrameWithTransparencyAndInterlace) {
  const int w = 9, h = 11;
  std::vector<uint8_t> idx(w * h);
  // The indices cycle 0, 1, 2, so each palette entry covers 33 of the 99 pixels and the expected
  // result follows from i % 3 alone.
  for (int i = 0; i < w * h; ++i) idx[i] = uint8_t(i % 3);
  for (bool entrelazado : {false, true}) {
    auto g = leerImagen(prueba::gif(w, h, idx, {0xFF0000, 0x00FF00, 0x0000FF}, 2, entrelazado));
    ASSERT_TRUE(g.ok()) << g.error();
    ASSERT_EQ(g->w, w);
    ASSERT_EQ(g->h, h);
    for (int i = 0; i < w * h; ++i) {
      const uint8_t* p = g->px.data() + i * 4;
      switch (i % 3) {
        case 0:
          EXPECT_EQ(p[0], 255);
          EXPECT_EQ(p[3], 255);
          break;
        case 1:
          EXPECT_EQ(p[1], 255);
          EXPECT_EQ(p[3], 255);
          break;
        // Alpha alone is checked here; the colour stored under a transparent pixel is left open.
        case 2:
          EXPECT_EQ(p[3], 0) << "transparent index";
          break;
      }
    }
  }
}

TEST(LeerImagen, RefusesWhatIsNotAReadablePicture) {
  // The damaged cases are derived from complete pictures of accepted size, so the damage is the
  // reason for the refusal and not the dimensions.
  const std::string j = prueba::jpeg(prueba::degrade(64, 48));
  const std::string p = prueba::png(prueba::degrade(64, 48));
  const std::string g = prueba::gif(16, 16, std::vector<uint8_t>(256, 1), {0, 0xFFFFFF});
  std::string jpegMalo = j;
  for (size_t i = j.size() / 2; i < j.size() / 2 + 64; ++i)
    jpegMalo[i] = char(0xFF);  // markers in the scan
  std::string pngCrc = p;
  pngCrc[p.size() / 2] ^= 0x55;  // inside IDAT: its CRC no longer matches
  // The cuts follow the formats. The last 2 bytes of a JPEG are its EOI marker, the last 12 of a
  // PNG are the empty IEND chunk, and the first 13 of a GIF are its signature and screen
  // descriptor, which end before the palette.
  const struct {
    const char* nombre;
    std::string bytes;
  } casos[] = {
      {"empty", ""},
      {"text", "hola, esto no es una foto"},
      {"pdf", "%PDF-1.4\n..."},
      {"bmp", "BM\x36\x00\x00\x00"},
      {"jpeg SOI only", "\xFF\xD8"},
      {"jpeg cut in the scan", j.substr(0, j.size() / 2)},
      {"jpeg cut before EOI", j.substr(0, j.size() - 2)},
      {"jpeg damaged scan", jpegMalo},
      {"png signature only", p.substr(0, 8)},
      {"png cut", p.substr(0, p.size() / 2)},
      {"png without IEND", p.substr(0, p.size() - 12)},
      {"png bad crc", pngCrc},
      {"gif header only", g.substr(0, 13)},
      {"gif cut", g.substr(0, g.size() - 6)},
  };
  for (const auto& c : casos) {
    auto r = leerImagen(c.bytes);
    ASSERT_FALSE(r.ok()) << c.nombre;
    EXPECT_EQ(r.error(), kImagenIlegible) << c.nombre;
  }
}

TEST(LeerImagen, TooSmallAfterDecode) {
  // One short side is enough for a refusal, on either axis. The 8 x 8 picture after the loop is
  // accepted, which puts the boundary between 7 and 8.
  for (auto [w, h] : {std::pair{7, 100}, {100, 7}, {1, 1}}) {
    auto r = leerImagen(prueba::png(prueba::lisa(w, h, 1, 2, 3)));
    ASSERT_FALSE(r.ok()) << w << "x" << h;
    EXPECT_EQ(r.error(), kImagenChica);
  }
  EXPECT_TRUE(leerImagen(prueba::png(prueba::lisa(8, 8, 1, 2, 3))).ok());
}

// The header's size is refused before any decode: the files below carry no
// (or wrong) pixel data for that size, so a decode attempt would answer
// "no se pudo leer" instead.
TEST(LeerImagen, TooBigFromTheHeaderAlone) {
  // Both base files are 8 x 8, the smallest accepted size, and become too big only through the
  // header bytes patched below.
  const std::string j = prueba::jpeg(prueba::lisa(8, 8, 0, 0, 0));
  const std::string g = prueba::gif(8, 8, std::vector<uint8_t>(64, 0), {0, 0xFFFFFF});
  // The first two cases exceed 20000 on one side. In 8000 x 7000 both sides fit, so its area of 56
  // million pixels is what refuses it; 20000 x 2500, which is 50 million, gets past the size check
  // further down.
  for (auto [w, h] : {std::pair{20001, 10}, {10, 20001}, {8000, 7000}}) {
    std::string png = cabeceraPNG(w, h);
    std::string jpg = j;
    const size_t s = sof(jpg);
    ASSERT_NE(s, std::string::npos);
    // After the marker come 2 bytes of length and 1 of precision, which puts the height at +5 and
    // the width at +7.
    ponerU16BE(jpg, s + 5, h);
    ponerU16BE(jpg, s + 7, w);
    std::string gif = g;
    // GIF stores its screen size at bytes 6 to 9 in little-endian order, unlike the other two
    // formats: 20001 becomes 21 4E. The frame's own descriptor still says 8 x 8, so the refusal
    // must come from the screen size.
    gif[6] = char(w & 0xFF), gif[7] = char(w >> 8), gif[8] = char(h & 0xFF), gif[9] = char(h >> 8);
    // A frame header for three components has 2 marker bytes and a length of 8 + 3 * 3 = 17, which
    // makes 19.
    std::string jpgCorto = jpg.substr(0, s + 19);  // frame header only, no scan
    for (const std::string* b : {&png, &jpg, &jpgCorto, &gif}) {
      auto r = leerImagen(*b);
      ASSERT_FALSE(r.ok()) << w << "x" << h;
      EXPECT_EQ(r.error(), kImagenGrande) << w << "x" << h << " " << b->substr(1, 3);
    }
  }
  // Exactly at the limits the header passes, and the broken data is what fails.
  EXPECT_EQ(leerImagen(cabeceraPNG(20000, 2500)).error(), kImagenIlegible);
  EXPECT_EQ(leerImagen(cabeceraPNG(2500, 20000)).error(), kImagenIlegible);
  // Beyond libpng's own limit of a million a side, still our message.
  EXPECT_EQ(leerImagen(cabeceraPNG(2000000, 10)).error(), kImagenGrande);
}

TEST(Achicar, TargetSizes) {
  // The tighter of the two ratios applies to both sides. 4000 x 3000 into 800 x 800 is scaled by
  // 800/4000, giving 600 rows. For 20000 x 8 into 240 x 240 the height would be 8 * 240/20000 =
  // 0.096, which truncates to 0 and is raised to 1.
  const struct {
    int w, h, maxW, maxH, tw, th;
  } casos[] = {
      {4000, 3000, 800, 800, 800, 600}, {3000, 4000, 800, 800, 600, 800},
      {1200, 300, 600, 300, 600, 150},  {500, 200, 600, 300, 500, 200},  // never enlarged
      {800, 800, 800, 800, 800, 800},   {801, 10, 800, 800, 800, 9},     // trunc(10 * 800/801)
      {20000, 8, 240, 240, 240, 1},                                      // at least one row
      {600, 800, 240, 240, 180, 240},
  };
  for (const auto& c : casos) {
    Imagen src{c.w, c.h, std::vector<uint8_t>(size_t(c.w) * c.h * 4, 128)};
    Imagen out = achicar(src, c.maxW, c.maxH);
    EXPECT_EQ(out.w, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(out.h, c.th) << c.w << "x" << c.h;
    EXPECT_EQ(out.px.size(), size_t(c.tw) * c.th * 4);
  }
}

TEST(Achicar, BoxAverageOverWhite) {
  // 4 x 2 to 2 x 1: each target pixel averages a 2 x 2 box.
  Imagen src = prueba::lisa(4, 2, 0, 0, 0);
  auto put = [&](int x, int y, std::array<uint8_t, 4> c) {
    // The first 4 in the offset is the picture's width and the second is the bytes per pixel.
    std::copy(c.begin(), c.end(), src.px.begin() + (y * 4 + x) * 4);
  };
  put(0, 0, {255, 0, 0, 255});
  put(1, 0, {0, 0, 0, 0});  // fully transparent: white
  put(0, 1, {0, 0, 0, 255});
  put(1, 1, {0, 0, 255, 255});
  put(2, 0, {10, 20, 30, 128});
  put(3, 0, {10, 20, 30, 128});
  put(2, 1, {10, 20, 30, 128});
  put(3, 1, {10, 20, 30, 128});
  // The limit of 2 x 2 yields 2 x 1 because the width halves and the height follows it.
  Imagen out = achicar(src, 2, 2);
  ASSERT_EQ(out.w, 2);
  ASSERT_EQ(out.h, 1);
  // Left box: red, white, black, blue, in 16 bits, averaged, shifted by 8.
  const uint64_t r = (65535 + 65535 + 0 + 0) / 4 >> 8, g = (0 + 65535 + 0 + 0) / 4 >> 8,
                 b = (0 + 65535 + 0 + 65535) / 4 >> 8;
  // Red and blue each have two full samples: 131070 / 4 = 32767, and shifting by 8 gives 127.
  // Green has just the white pixel: 65535 / 4 = 16383, which gives 63. The division binds tighter
  // than the shift, so the average is taken at 16 bits.
  EXPECT_EQ(px(out, 0, 0)[0], r);
  EXPECT_EQ(px(out, 0, 0)[1], g);
  EXPECT_EQ(px(out, 0, 0)[2], b);
  EXPECT_EQ(px(out, 0, 0)[3], 255);
  // Right box: half-transparent (10, 20, 30) over white.
  const uint32_t a16 = 128 * 0x101;
  // The white share plus the colour weighted by alpha, both in 16 bits. For c = 10: 65535 - 32896
  // = 32639, plus 2570 * 128 / 255 = 1290, makes 33929, and >> 8 gives 132. The four pixels of the
  // box are equal, so averaging does not alter this.
  auto sobreBlanco = [&](uint32_t c) { return (65535 - a16 + c * 0x101 * 128 / 0xff) >> 8; };
  EXPECT_EQ(px(out, 1, 0)[0], sobreBlanco(10));
  EXPECT_EQ(px(out, 1, 0)[1], sobreBlanco(20));
  EXPECT_EQ(px(out, 1, 0)[2], sobreBlanco(30));
  EXPECT_EQ(px(out, 1, 0)[3], 255);
}

TEST(Achicar, SameSizeComposesOverWhiteAndKeepsOpaquePixels) {
  Imagen src = prueba::degrade(20, 10);
  // This pixel's colour is black, so finding white in the result proves that the background
  // replaced it even though no resizing took place.
  src.px[3] = 0;  // first pixel transparent
  Imagen out = achicar(src, 100, 100);
  ASSERT_EQ(out.w, 20);
  EXPECT_EQ(px(out, 0, 0)[0], 255);
  EXPECT_EQ(px(out, 0, 0)[1], 255);
  EXPECT_EQ(px(out, 0, 0)[2], 255);
  // Opaque pixels must come through byte for byte, without any rounding from the composition.
  for (int x = 1; x < 20; ++x) {
    EXPECT_EQ(std::vector<uint8_t>(px(out, x, 3), px(out, x, 3) + 4),
              std::vector<uint8_t>(px(src, x, 3), px(src, x, 3) + 4));
  }
}

TEST(GirarSegunExif, EveryOrientationMovesPixelsAsTheTableSays) {
  // Unequal sides expose a width and height that were not exchanged. The lambdas below can use W
  // and H without capturing them because they are constants, and having no capture is what lets
  // them convert to plain function pointers.
  const int W = 3, H = 2;
  Imagen src = prueba::degrade(W, H);  // pixel (x, y) has red x, green y
  struct Caso {
    int o;
    int tw, th;
    // Maps a source pixel to its place in the turned picture, not the other way round.
    std::pair<int, int> (*destino)(int x, int y);
  };
  const Caso casos[] = {
      {1, W, H,
       [](int x, int y) {
         return std::pair{x, y};
       }},
      {2, W, H,
       [](int x, int y) {
         return std::pair{W - 1 - x, y};
       }},
      {3, W, H,
       [](int x, int y) {
         return std::pair{W - 1 - x, H - 1 - y};
       }},
      {4, W, H,
       [](int x, int y) {
         return std::pair{x, H - 1 - y};
       }},
      {5, H, W,
       [](int x, int y) {
         return std::pair{y, x};
       }},
      {6, H, W,
       [](int x, int y) {
         // A quarter turn clockwise: (0, 0) goes to (1, 0), the top right of the 2 x 3 result, and
         // (2, 1) goes to (0, 2), the bottom left.
         return std::pair{H - 1 - y, x};
       }},
      {7, H, W,
       [](int x, int y) {
         return std::pair{H - 1 - y, W - 1 - x};
       }},
      {8, H, W,
       [](int x, int y) {
         // A quarter turn counterclockwise: (0, 0) goes to (0, 2), the bottom left.
         return std::pair{y, W - 1 - x};
       }},
      {0, W, H,
       [](int x, int y) {
         // 0 and, below, 9 lie just outside the valid range 1 to 8 and must leave the picture as
         // it is.
         return std::pair{x, y};
       }},
      {9, W, H,
       [](int x, int y) {
         return std::pair{x, y};
       }},
  };
  for (const auto& c : casos) {
    Imagen out = girarSegunExif(src, c.o);
    ASSERT_EQ(out.w, c.tw) << c.o;
    ASSERT_EQ(out.h, c.th) << c.o;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        // The mapping is one to one and the sizes were asserted first, so visiting the source
        // pixels also covers the whole result.
        auto [tx, ty] = c.destino(x, y);
        EXPECT_EQ(px(out, tx, ty)[0], x) << "orientation " << c.o;
        EXPECT_EQ(px(out, tx, ty)[1], y) << "orientation " << c.o;
      }
    }
  }
}

TEST(Orientacion, ReadsTheMarkOrOne) {
  const std::string j = prueba::jpeg(prueba::lisa(8, 8, 9, 9, 9));
  // Splitting after SOI lets the cases insert segments where an Exif block normally sits.
  const std::string soi = j.substr(0, 2), resto = j.substr(2);
  // The explicit length is needed because the literal contains zero bytes: 2 of marker plus the
  // declared 0x10 make 18.
  const std::string app0 =
      std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  auto exif = [](std::vector<std::pair<uint16_t, uint16_t>> e, bool be = false) {
    return prueba::segmentoExif(prueba::tiff(e, be));
  };
  // The 3 bytes come off the final next-directory field, so the orientation entry itself stays
  // whole and only the segment's length can cause the answer 1.
  std::string cortado = exif({{0x0112, 6}});
  cortado.resize(cortado.size() - 3);  // segment length beyond the data
  // The last three cases still hold a well-formed mark of 6 further on. Answering 1 shows that the
  // search stopped at the bad bytes, at the start of scan, or at a length too small to count its
  // own two bytes.
  const struct {
    const char* nombre;
    std::string bytes;
    int o;
  } casos[] = {
      {"little-endian 6", soi + exif({{0x0112, 6}}) + resto, 6},
      {"big-endian 8", soi + exif({{0x0112, 8}}, true) + resto, 8},
      {"after APP0", soi + app0 + exif({{0x0100, 5}, {0x0112, 3}}) + resto, 3},
      {"first entry wins", soi + exif({{0x0112, 2}, {0x0112, 7}}) + resto, 2},
      {"value 9 is upright", soi + exif({{0x0112, 9}}) + resto, 1},
      {"value 0 is upright", soi + exif({{0x0112, 0}}) + resto, 1},
      {"no orientation entry", soi + exif({{0x0100, 6}}) + resto, 1},
      {"no Exif", j, 1},
      {"not Exif APP1", soi + std::string("\xFF\xE1\x00\x14http://ns.adobe.com", 22) + resto, 1},
      {"segment beyond the data", soi + cortado, 1},
      {"not a JPEG", "\x89PNG\r\n\x1A\n", 1},
      {"too short", "\xFF\xD8\xFF", 1},
      {"garbage after SOI", soi + "xxxx" + exif({{0x0112, 6}}), 1},
      {"after start of scan", soi + "\xFF\xDA\x00\x02" + exif({{0x0112, 6}}), 1},
      {"length below 2", soi + std::string("\xFF\xE0\x00\x01", 4) + exif({{0x0112, 6}}), 1},
  };
  for (const auto& c : casos) EXPECT_EQ(orientacionExif(c.bytes), c.o) << c.nombre;

  // The TIFF reader on its own: entries that do not fit are not read.
  std::string t = prueba::tiff({{0x0112, 6}}, false);
  EXPECT_EQ(orientacionTIFF(t), 6);
  // The directory is at 8 and its count takes 2 bytes, so the 12-byte entry starts at 10. Keeping
  // 11 leaves it one byte short.
  EXPECT_EQ(orientacionTIFF(t.substr(0, 10 + 11)), 1) << "entry cut short";
  EXPECT_EQ(orientacionTIFF(t.substr(0, 7)), 1);
  std::string lejos = t;
  // Byte 4 is the low byte of the little-endian offset, which becomes 240 in a block of 26 bytes.
  lejos[4] = char(0xF0);  // directory offset far beyond the block
  EXPECT_EQ(orientacionTIFF(lejos), 1);
  lejos[4] = 8, lejos[7] = char(0xFF);  // 0xFF000008 in little-endian: no overflow
  EXPECT_EQ(orientacionTIFF(lejos), 1);
  EXPECT_EQ(orientacionTIFF("XX*\0\x08\0\0\0\x01\0"), 1);
}

TEST(AJPEG, BaselineAtTheQualityAndReadsBack) {
  Imagen src = prueba::lisa(40, 30, 10, 200, 100);
  auto alta = aJPEG(src, 95);
  // The same gradient is encoded at 20 and at 95, so the difference in size comes from the quality
  // alone.
  auto baja = aJPEG(prueba::degrade(40, 30), 20);
  auto alta2 = aJPEG(prueba::degrade(40, 30), 95);
  ASSERT_TRUE(alta.ok()) << alta.error();
  ASSERT_TRUE(baja.ok() && alta2.ok());
  EXPECT_LT(baja->size(), alta2->size());
  const size_t s = sof(*alta);
  ASSERT_NE(s, std::string::npos);
  EXPECT_EQ(uint8_t((*alta)[s + 1]), 0xC0) << "baseline, not progressive";
  auto back = leerImagen(*alta);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->w, 40);
  EXPECT_EQ(back->h, 30);
  esperaCerca(px(*back, 20, 15), 10, 200, 100, 3);

  EXPECT_FALSE(aJPEG(Imagen{}, 80).ok());
  // 2 x 2 pixels need 16 bytes and the buffer has 3.
  EXPECT_FALSE(aJPEG(Imagen{2, 2, std::vector<uint8_t>(3)}, 80).ok()) << "pixels short of the size";
}

TEST(ProcessLogo, ShrinksNeverEnlargesAndComposesOverWhite) {
  const struct {
    // The box is 600 x 300. The third case is bound by its height: 300/900 scales the width of 300
    // down to 100.
    int w, h, tw, th;
  } casos[] = {{1200, 300, 600, 150}, {500, 200, 500, 200}, {300, 900, 100, 300}};
  for (const auto& c : casos) {
    // The hidden colour is black, so a logo that ignored alpha would come out black instead of the
    // white expected below.
    Imagen src = prueba::lisa(c.w, c.h, 0, 0, 0, 0);  // transparent all over
    auto l = processLogo(prueba::png(src));
    ASSERT_TRUE(l.ok()) << l.error();
    EXPECT_EQ(l->w, c.tw);
    EXPECT_EQ(l->h, c.th);
    auto jpg = platform::base64Decode(l->base64);
    ASSERT_TRUE(jpg) << "standard base64";
    auto back = leerImagen(*jpg);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->w, c.tw);
    EXPECT_EQ(back->h, c.th);
    esperaCerca(px(*back, c.tw / 2, c.th / 2), 255, 255, 255, 1);
  }
}

TEST(ProcessLogo, RefusalsAndNoTurn) {
  // These bytes are not a picture either, so getting kLogoPesado shows that the weight is checked
  // before the content.
  EXPECT_EQ(processLogo(std::string(kLogoMaximo + 1, 'x')).error(), kLogoPesado);
  // Just at 3 MiB the size passes and the content decides.
  EXPECT_EQ(processLogo(std::string(kLogoMaximo, 'x')).error(), kImagenIlegible);
  EXPECT_EQ(processLogo(prueba::png(prueba::lisa(7, 7, 0, 0, 0))).error(), kImagenChica);
  // A logo keeps its shape whatever the orientation mark says.
  auto l = processLogo(prueba::conOrientacion(prueba::jpeg(prueba::lisa(60, 20, 0, 0, 0)), 6));
  ASSERT_TRUE(l.ok()) << l.error();
  EXPECT_EQ(l->w, 60);
  EXPECT_EQ(l->h, 20);
}

}  // namespace
}  // namespace tarvelo
