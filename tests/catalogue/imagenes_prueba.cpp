/*
 * Builds small pictures in memory and encodes them, so the tests need no image files for these
 * cases. Pictures are rows from the top with four bytes per pixel, and the encoders here rely on
 * that layout. The PNG and GIF writers pass the output string to their library as its user
 * pointer, and the callbacks append to it. The Exif helpers nest: a TIFF block is wrapped in a
 * segment, which is then inserted into a finished JPEG.
 */
#include "tests/catalogue/imagenes_prueba.h"

#include <gif_lib.h>
#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace tarvelo::prueba {

Imagen lisa(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Imagen img{w, h, {}};
  img.px.reserve(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) img.px.insert(img.px.end(), {r, g, b, a});
  return img;
}

Imagen degrade(int w, int h) {
  Imagen img{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.px.insert(img.px.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), 255});
    }
  }
  return img;
}

const uint8_t* px(const Imagen& img, int x, int y) {
  return img.px.data() + (static_cast<size_t>(y) * img.w + x) * 4;
}

namespace {
void escribirPng(png_structp p, png_bytep d, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
}
// A string has nothing to flush. With a null pointer libpng would fall back on its own flush,
// which expects a FILE.
void nada(png_structp) {}
int escribirGif(GifFileType* g, const GifByteType* d, int n) {
  static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(d), n);
  // giflib compares this with the count it asked for and treats a difference as a write error.
  return n;
}
}  // namespace

std::string png(const Imagen& img, bool conAlfa, bool entrelazado) {
  std::string out;
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  // libpng reports errors by jumping back here, so the structures are released before the
  // exception leaves.
  if (setjmp(png_jmpbuf(p))) {
    png_destroy_write_struct(&p, &info);
    throw std::runtime_error("png de prueba");
  }
  png_set_write_fn(p, &out, escribirPng, nada);
  png_set_IHDR(p, info, img.w, img.h, 8, conAlfa ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               entrelazado ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  if (!conAlfa) png_set_filler(p, 0, PNG_FILLER_AFTER);  // rows stay RGBA in memory
  // The interlaced form goes over the picture several times, so libpng is given the pointers to
  // all rows at once.
  std::vector<png_bytep> filas(img.h);
  for (int y = 0; y < img.h; ++y) {
    filas[y] = const_cast<png_bytep>(img.px.data() + static_cast<size_t>(y) * img.w * 4);
  }
  png_write_image(p, filas.data());
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return out;
}

std::string gif(int w, int h, const std::vector<uint8_t>& idx, const std::vector<uint32_t>& paleta,
                int transparente, bool entrelazado) {
  std::string out;
  int err = 0;
  GifFileType* g = EGifOpen(&out, escribirGif, &err);
  // A GIF colour table has a power of two entries, at least 2: three colours get a table of 4.
  int n = 2;
  while (n < static_cast<int>(paleta.size())) n *= 2;
  ColorMapObject* mapa = GifMakeMapObject(n, nullptr);
  for (size_t i = 0; i < paleta.size(); ++i) {
    mapa->Colors[i] = {GifByteType(paleta[i] >> 16), GifByteType(paleta[i] >> 8),
                       GifByteType(paleta[i])};
  }
  // Transparency is stored in an extension that belongs to GIF89a.
  EGifSetGifVersion(g, true);
  EGifPutScreenDesc(g, w, h, 8, 0, mapa);
  if (transparente >= 0) {
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = transparente;
    GifByteType ext[4];
    size_t len = EGifGCBToExtension(&gcb, ext);
    // It has to precede the image descriptor, because it applies to the image that follows.
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
  }
  EGifPutImageDesc(g, 0, 0, w, h, entrelazado, nullptr);
  std::vector<GifPixelType> fila(w);
  auto poner = [&](int y) {
    for (int x = 0; x < w; ++x) fila[x] = idx[static_cast<size_t>(y) * w + x];
    EGifPutLine(g, fila.data(), w);
  };
  // giflib writes lines in the order given, so the interlaced order is produced here. For h = 11
  // the rows go 0, 8, then 4, then 2, 6, 10, then the odd ones.
  if (entrelazado) {
    const int ini[] = {0, 4, 2, 1}, paso[] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = ini[p]; y < h; y += paso[p]) poner(y);
  } else {
    for (int y = 0; y < h; ++y) poner(y);
  }
  EGifCloseFile(g, &err);
  GifFreeMapObject(mapa);
  return out;
}

std::string jpeg(const Imagen& img) {
  auto r = aJPEG(img, 90);
  if (!r.ok()) throw std::runtime_error(r.error());
  return *r;
}

std::string tiff(const std::vector<std::pair<uint16_t, uint16_t>>& entradas, bool be) {
  std::string t;
  auto u16 = [&](uint32_t v) {
    if (be) {
      t += char(v >> 8), t += char(v);
    } else {
      t += char(v), t += char(v >> 8);
    }
  };
  auto u32 = [&](uint32_t v) {
    if (be) {
      u16(v >> 16), u16(v & 0xFFFF);
    } else {
      u16(v & 0xFFFF), u16(v >> 16);
    }
  };
  t += be ? "MM" : "II";
  u16(42);
  // The directory starts right after the 8-byte header.
  u32(8);
  u16(static_cast<uint32_t>(entradas.size()));
  for (auto [tag, valor] : entradas) {
    u16(tag);
    u16(3);  // SHORT
    u32(1);
    u16(valor);
    // A 16-bit value fills the first half of the 4-byte field in either byte order.
    u16(0);
  }
  u32(0);
  return t;
}

std::string segmentoExif(const std::string& t) {
  std::string datos = std::string("Exif\0\0", 6) + t;
  // The length counts its own two bytes but not the marker: one entry gives 26 + 6 + 2 = 34. It
  // must fit in 16 bits.
  const size_t L = datos.size() + 2;
  return std::string("\xFF\xE1") + char(L >> 8) + char(L & 0xFF) + datos;
}

std::string conOrientacion(const std::string& j, int o, bool be) {
  // The unrelated entry comes first, so a reader has to step past it to reach the orientation.
  return j.substr(0, 2) + segmentoExif(tiff({{0x010F, 7}, {0x0112, uint16_t(o)}}, be)) +
         j.substr(2);
}

}  // namespace tarvelo::prueba
