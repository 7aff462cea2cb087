// PNG decoding with libpng.
//
// libpng's errors longjmp to png_jmpbuf; the functions that arm it keep no C++
// object of their own (all state sits in Sesion, owned by the caller), so the
// jump skips only libpng's C frames. Our error function jumps itself: libpng's
// default one would print to stderr first.
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "catalogue/imagen_formatos.h"

namespace tarvelo::imagen_detalle {
namespace {

struct Sesion {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const unsigned char* datos = nullptr;
  size_t n = 0, pos = 0;
  std::vector<png_bytep> filas;
  ~Sesion() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

[[noreturn]] void alFallar(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void alAvisar(png_structp, png_const_charp) {}

void leerDatos(png_structp png, png_bytep out, size_t pedido) {
  auto* s = static_cast<Sesion*>(png_get_io_ptr(png));
  if (s->n - s->pos < pedido) png_error(png, "archivo cortado");
  std::memcpy(out, s->datos + s->pos, pedido);
  s->pos += pedido;
}

// Reads up to the image header. False when the file is not a readable PNG.
bool cabecera(Sesion* s, png_uint_32* w, png_uint_32* h) {
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, alFallar, alAvisar);
  if (!s->png) return false;
  s->info = png_create_info_struct(s->png);
  if (!s->info) return false;
  if (setjmp(png_jmpbuf(s->png))) return false;
  // Our limits were checked on IHDR already; libpng holds them too.
  png_set_user_limits(s->png, kLadoMaximo, kLadoMaximo);
  png_set_read_fn(s->png, s, leerDatos);
  png_read_info(s->png, s->info);
  *w = png_get_image_width(s->png, s->info);
  *h = png_get_image_height(s->png, s->info);
  return true;
}

// Every format to 8-bit RGBA: palettes and small greys expanded, the tRNS
// chunk made alpha, 16-bit samples cut to 8, an opaque alpha added when none.
bool transformar(Sesion* s, size_t bytesFila) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_expand(s->png);
  png_set_strip_16(s->png);
  png_set_gray_to_rgb(s->png);
  png_set_add_alpha(s->png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  return png_get_channels(s->png, s->info) == 4 && png_get_bit_depth(s->png, s->info) == 8 &&
         png_get_rowbytes(s->png, s->info) == bytesFila;
}

// Reads every row (filas already points into the picture) and the rest of the
// file up to IEND, so a cut file is refused.
bool pixeles(Sesion* s) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_read_image(s->png, s->filas.data());
  png_read_end(s->png, nullptr);
  return true;
}

uint32_t u32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The size straight from the IHDR chunk, which must come first and whose CRC
// must match: libpng's png_read_info would read on to the first pixel data.
// False when there is no sound IHDR.
bool tamanoIHDR(std::string_view b, uint32_t* w, uint32_t* h) {
  if (b.size() < 33) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  if (u32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  if (crc32(crc32(0, nullptr, 0), p + 12, 17) != u32(p + 29)) return false;
  *w = u32(p + 16);
  *h = u32(p + 20);
  return *w >= 1 && *h >= 1 && *w <= PNG_UINT_31_MAX && *h <= PNG_UINT_31_MAX;
}

}  // namespace

Result<Imagen> leerPNG(std::string_view bytes) {
  using R = Result<Imagen>;
  Sesion s;
  s.datos = reinterpret_cast<const unsigned char*>(bytes.data());
  s.n = bytes.size();
  uint32_t w = 0, h = 0;
  if (!tamanoIHDR(bytes, &w, &h)) return R::Fail(kImagenIlegible);
  if (!dentroDeLimites(w, h)) return R::Fail(kImagenGrande);
  png_uint_32 lw = 0, lh = 0;
  if (!cabecera(&s, &lw, &lh) || lw != w || lh != h) return R::Fail(kImagenIlegible);
  const size_t bytesFila = static_cast<size_t>(w) * 4;
  if (!transformar(&s, bytesFila)) return R::Fail(kImagenIlegible);

  Imagen img;
  try {
    img.w = static_cast<int>(w);
    img.h = static_cast<int>(h);
    img.px.resize(bytesFila * h);
    s.filas.resize(h);
  } catch (const std::bad_alloc&) {
    return R::Fail(kImagenGrande);
  }
  for (png_uint_32 y = 0; y < h; ++y) s.filas[y] = img.px.data() + y * bytesFila;
  if (!pixeles(&s)) return R::Fail(kImagenIlegible);
  return img;
}

}  // namespace tarvelo::imagen_detalle
