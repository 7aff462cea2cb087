// JPEG decoding with libjpeg-turbo.
//
// libjpeg reports errors through error_exit, whose default ends the process.
// Ours longjmps back to the one function that armed it; the frames it skips
// are libjpeg's own C frames, and the functions holding a setjmp keep no C++
// object of their own (all state sits in Sesion, owned by the caller), so no
// destructor is ever skipped.
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>
#include <new>

#include "catalogue/imagen_formatos.h"

namespace tarvelo::imagen_detalle {
namespace {

// A progressive file may repeat scans without end, each one a pass over the
// whole picture: more than this is no photo.
constexpr int kEscaneosMaximos = 500;

struct Sesion {
  jpeg_decompress_struct d{};
  jpeg_error_mgr err{};
  jpeg_progress_mgr progreso{};
  std::jmp_buf salto{};
  bool creada = false;
  std::vector<uint8_t> fila;  // one CMYK row
  ~Sesion() {
    if (creada) jpeg_destroy_decompress(&d);
  }
};

Sesion* sesionDe(j_common_ptr c) { return static_cast<Sesion*>(c->client_data); }

[[noreturn]] void alFallar(j_common_ptr c) { std::longjmp(sesionDe(c)->salto, 1); }

// Warnings (level -1) are damage in the data: a truncated file, a bad code.
// Only those that leave every pixel intact are let through.
void alAvisar(j_common_ptr c, int nivel) {
  if (nivel >= 0) return;  // trace messages
  switch (c->err->msg_code) {
    case JWRN_EXTRANEOUS_DATA:  // stray bytes between segments; cameras write them
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
      return;
    default:
      std::longjmp(sesionDe(c)->salto, 1);
  }
}

void sinSalida(j_common_ptr) {}

void alProgresar(j_common_ptr c) {
  auto* d = reinterpret_cast<j_decompress_ptr>(c);
  if (d->input_scan_number > kEscaneosMaximos) std::longjmp(sesionDe(c)->salto, 1);
}

// Reads the header. False when the file is not a readable JPEG.
bool cabecera(Sesion* s, const unsigned char* datos, unsigned long n) {
  s->d.err = jpeg_std_error(&s->err);
  s->err.error_exit = alFallar;
  s->err.emit_message = alAvisar;
  s->err.output_message = sinSalida;
  s->d.client_data = s;
  if (setjmp(s->salto)) return false;
  jpeg_create_decompress(&s->d);
  s->creada = true;
  s->progreso.progress_monitor = alProgresar;
  s->d.progress = &s->progreso;
  jpeg_mem_src(&s->d, datos, n);
  jpeg_read_header(&s->d, TRUE);
  return true;
}

// Ink to light: Adobe's files store CMYK inverted, others plainly.
void cmykAFila(const uint8_t* in, uint8_t* out, int w, bool invertido) {
  for (int x = 0; x < w; ++x, in += 4, out += 4) {
    unsigned c = in[0], m = in[1], y = in[2], k = in[3];
    if (!invertido) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[0] = static_cast<uint8_t>(c * k / 255);
    out[1] = static_cast<uint8_t>(m * k / 255);
    out[2] = static_cast<uint8_t>(y * k / 255);
    out[3] = 255;
  }
}

// Decodes every pixel into px (w * h * 4 bytes already allocated).
// Scaling is off, so the output has the header's size; anything else would
// overrun px and is refused.
bool pixeles(Sesion* s, uint8_t* px, bool cmyk) {
  if (setjmp(s->salto)) return false;
  const JDIMENSION w = s->d.image_width, h = s->d.image_height;
  jpeg_start_decompress(&s->d);
  if (s->d.output_width != w || s->d.output_height != h || s->d.output_components != 4) {
    return false;
  }
  const size_t paso = static_cast<size_t>(w) * 4;
  while (s->d.output_scanline < s->d.output_height) {
    uint8_t* destino = px + static_cast<size_t>(s->d.output_scanline) * paso;
    JSAMPROW fila = cmyk ? s->fila.data() : destino;
    if (jpeg_read_scanlines(&s->d, &fila, 1) != 1) return false;
    if (cmyk) cmykAFila(s->fila.data(), destino, static_cast<int>(w), s->d.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&s->d);
  return true;
}

// The size in the first frame header (SOFn), walking the segments as they
// come: jpeg_read_header reads on to the start of the scan, so a file that
// declares a huge size and stops there must still be called too big. False
// when no frame header comes before the scan.
bool tamanoSOF(std::string_view b, int64_t* w, int64_t* h) {
  auto u8 = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(b[i])); };
  size_t off = 2;
  while (off + 4 <= b.size()) {
    if (u8(off) != 0xFF) return false;
    const unsigned m = u8(off + 1);
    if (m == 0xFF) {  // fill byte
      ++off;
      continue;
    }
    if (m == 0xDA || m == 0xD9) return false;
    const size_t L = u8(off + 2) << 8 | u8(off + 3);
    if (L < 2) return false;
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      if (L < 7 || off + 9 > b.size()) return false;
      *h = u8(off + 5) << 8 | u8(off + 6);
      *w = u8(off + 7) << 8 | u8(off + 8);
      return true;
    }
    off += 2 + L;
  }
  return false;
}

}  // namespace

Result<Imagen> leerJPEG(std::string_view bytes) {
  using R = Result<Imagen>;
  if (int64_t fw = 0, fh = 0;
      tamanoSOF(bytes, &fw, &fh) && fw > 0 && fh > 0 && !dentroDeLimites(fw, fh)) {
    return R::Fail(kImagenGrande);
  }
  Sesion s;
  const auto* datos = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!cabecera(&s, datos, static_cast<unsigned long>(bytes.size()))) {
    return R::Fail(kImagenIlegible);
  }
  const int64_t w = s.d.image_width, h = s.d.image_height;
  if (!dentroDeLimites(w, h)) return R::Fail(kImagenGrande);

  const bool cmyk = s.d.jpeg_color_space == JCS_CMYK || s.d.jpeg_color_space == JCS_YCCK;
  s.d.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  Imagen img;
  try {
    img.w = static_cast<int>(w);
    img.h = static_cast<int>(h);
    img.px.resize(static_cast<size_t>(w * h * 4));
    if (cmyk) s.fila.resize(static_cast<size_t>(w) * 4);
  } catch (const std::bad_alloc&) {
    return R::Fail(kImagenGrande);
  }
  if (!pixeles(&s, img.px.data(), cmyk)) return R::Fail(kImagenIlegible);
  return img;
}

}  // namespace tarvelo::imagen_detalle
