// Shrinking over white with a box filter, and turning a picture upright.
#include <algorithm>
#include <cmath>

#include "catalogue/imagen.h"

namespace tarvelo {

// Resizing by averaging boxes of source pixels, and turning by remapping coordinates. achicar
// picks an output size, cuts the source into one box per output pixel, adds up each box in 16-bit
// colour over white and writes the mean. girarSegunExif moves whole pixels without blending, so it
// loses nothing. Neither touches its source, and both rely on px holding exactly w * h * 4 bytes,
// since rows are reached by pointer arithmetic.
Imagen achicar(const Imagen& src, int maxW, int maxH) {
  const int W = src.w, H = src.h;
  int m = W, n = H;
  if (W > maxW || H > maxH) {
    // The tighter side sets one scale for both: 4000 x 3000 into 800 x 800 takes 0.2 and gives 800
    // x 600. A very thin picture would truncate to 0, hence the minimum of 1.
    const double s = std::min(static_cast<double>(maxW) / W, static_cast<double>(maxH) / H);
    m = std::max(1, static_cast<int>(std::trunc(W * s)));
    n = std::max(1, static_cast<int>(std::trunc(s * H)));
  }
  Imagen out;
  out.w = m;
  out.h = n;
  out.px.assign(static_cast<size_t>(m) * n * 4, 255);
  if (W <= 0 || H <= 0) return out;

  // Column boxes are the same for every row.
  std::vector<int> x0(m), x1(m);
  for (int j = 0; j < m; ++j) {
    // Neighbouring boxes share their edge, so no column is skipped or counted twice: W = 10, m = 4
    // gives 0-2, 2-5, 5-7, 7-10.
    x0[j] = static_cast<int>(int64_t{j} * W / m);
    x1[j] = static_cast<int>(int64_t{j + 1} * W / m);
    // At least one column per box keeps cuenta, the divisor below, above zero.
    if (x1[j] <= x0[j]) x1[j] = x0[j] + 1;
  }
  const size_t pasoSrc = static_cast<size_t>(W) * 4;
  std::vector<uint64_t> suma(static_cast<size_t>(m) * 3);
  for (int i = 0; i < n; ++i) {
    const int y0 = static_cast<int>(int64_t{i} * H / n);
    int y1 = static_cast<int>(int64_t{i + 1} * H / n);
    if (y1 <= y0) y1 = y0 + 1;
    std::fill(suma.begin(), suma.end(), 0);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* fila = src.px.data() + y * pasoSrc;
      for (int j = 0; j < m; ++j) {
        uint64_t r = 0, g = 0, b = 0;
        for (const uint8_t *p = fila + x0[j] * 4, *fin = fila + x1[j] * 4; p < fin; p += 4) {
          // 16-bit premultiplied colour over white: 65535 - alpha + colour.
          const uint32_t a = p[3];
          if (a == 255) {  // photos: every pixel
            r += p[0] * 0x101u;
            g += p[1] * 0x101u;
            b += p[2] * 0x101u;
            continue;
          }
          // Black at alpha 128 adds 32639, which ends as grey 127; at alpha 0 the colour drops out
          // and white remains.
          const uint32_t fondo = 65535 - a * 0x101;
          r += fondo + p[0] * 0x101u * a / 0xff;
          g += fondo + p[1] * 0x101u * a / 0xff;
          b += fondo + p[2] * 0x101u * a / 0xff;
        }
        suma[j * 3] += r;
        suma[j * 3 + 1] += g;
        suma[j * 3 + 2] += b;
      }
    }
    uint8_t* dst = out.px.data() + static_cast<size_t>(i) * m * 4;
    for (int j = 0; j < m; ++j, dst += 4) {
      const uint64_t cuenta = uint64_t(y1 - y0) * uint64_t(x1[j] - x0[j]);
      dst[0] = static_cast<uint8_t>((suma[j * 3] / cuenta) >> 8);
      dst[1] = static_cast<uint8_t>((suma[j * 3 + 1] / cuenta) >> 8);
      dst[2] = static_cast<uint8_t>((suma[j * 3 + 2] / cuenta) >> 8);
      dst[3] = 255;
    }
  }
  return out;
}

// Each source pixel (x, y) is copied to (tx, ty) in the output.
Imagen girarSegunExif(const Imagen& src, int o) {
  if (o < 2 || o > 8) return src;
  const int W = src.w, H = src.h;
  Imagen out;
  const bool cruza = o >= 5;
  out.w = cruza ? H : W;
  out.h = cruza ? W : H;
  out.px.resize(src.px.size());
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      int tx = x, ty = y;
      switch (o) {
        case 2:
          tx = W - 1 - x;
          break;
        case 3:
          tx = W - 1 - x, ty = H - 1 - y;
          break;
        case 4:
          ty = H - 1 - y;
          break;
        case 5:
          tx = y, ty = x;
          break;
        case 6:
          // A quarter turn clockwise: in a 4 x 3 picture, (0, 0) lands at (2, 0), the top right.
          tx = H - 1 - y, ty = x;
          break;
        case 7:
          tx = H - 1 - y, ty = W - 1 - x;
          break;
        case 8:
          tx = y, ty = W - 1 - x;
          break;
      }
      const uint8_t* p = src.px.data() + (static_cast<size_t>(y) * W + x) * 4;
      // The row length here is the output's, which differs from W when the sides swap.
      uint8_t* q = out.px.data() + (static_cast<size_t>(ty) * out.w + tx) * 4;
      std::copy(p, p + 4, q);
    }
  }
  return out;
}

}  // namespace tarvelo
