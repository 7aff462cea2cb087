// The camera's orientation mark: the Exif block of a JPEG's APP1 segment,
// read as TIFF. Anything missing, short or odd reads as 1 (upright).
#include <cstdint>

#include "catalogue/imagen.h"

namespace tarvelo {
namespace {

// Finds the orientation by walking JPEG segments up to the Exif one, then the entries of the first
// TIFF directory. The two readers check no bounds, so their callers test the length first; le is
// the byte order the TIFF block declares, while JPEG lengths are big-endian.
uint32_t u16(std::string_view b, size_t i, bool le) {
  const auto x = static_cast<uint8_t>(b[i]), y = static_cast<uint8_t>(b[i + 1]);
  return le ? (x | y << 8) : (x << 8 | y);
}

uint32_t u32(std::string_view b, size_t i, bool le) {
  return le ? (u16(b, i, true) | u16(b, i + 2, true) << 16)
            : (u16(b, i, false) << 16 | u16(b, i + 2, false));
}

}  // namespace

int orientacionTIFF(std::string_view t) {
  if (t.size() < 8) return 1;
  bool le;
  if (t.substr(0, 2) == "II") {
    le = true;
  } else if (t.substr(0, 2) == "MM") {
    le = false;
  } else {
    return 1;
  }
  // Held in 64 bits so that adding 2 to a huge offset cannot wrap past the size check.
  const uint64_t dir = u32(t, 4, le);
  if (t.size() < dir + 2) return 1;
  const uint32_t cuantas = u16(t, dir, le);
  for (uint64_t k = 0, e = dir + 2; k < cuantas && e + 12 <= t.size(); ++k, e += 12) {
    if (u16(t, e, le) == 0x0112) {
      // A short value sits in the first two bytes of the entry's value field, in either byte
      // order.
      const uint32_t v = u16(t, e + 8, le);
      return v >= 1 && v <= 8 ? static_cast<int>(v) : 1;
    }
  }
  return 1;
}

int orientacionExif(std::string_view b) {
  if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8) {
    return 1;
  }
  size_t off = 2;
  // off never passes b.size(), so this subtraction cannot wrap.
  while (b.size() - off >= 4) {
    if (static_cast<uint8_t>(b[off]) != 0xFF) return 1;
    const auto marca = static_cast<uint8_t>(b[off + 1]);
    if (marca == 0xDA || marca == 0xD9) return 1;
    const size_t L = u16(b, off + 2, false);
    if (L < 2) return 1;
    const size_t siguiente = off + 2 + L;
    if (siguiente > b.size()) return 1;
    if (marca == 0xE1 && L > 16 && b.substr(off + 4, 6) == std::string_view("Exif\0\0", 6)) {
      // L counts its own two bytes and the six of the Exif mark, hence L - 8.
      return orientacionTIFF(b.substr(off + 10, L - 8));
    }
    off = siguiente;
  }
  return 1;
}

}  // namespace tarvelo
