// JPEG encoding with libjpeg-turbo: baseline, standard tables, 4:2:0. As in
// the decoder, error_exit longjmps back to the one function that armed it,
// which holds no C++ object of its own.
// clang-format off
#include <cstdio>  // before jpeglib.h, which needs FILE and size_t
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>

#include "catalogue/imagen.h"

namespace tarvelo {
namespace {

struct Sesion {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  std::jmp_buf salto{};
  bool creada = false;
  unsigned char* salida = nullptr;  // malloc'd by libjpeg's memory destination
  unsigned long largo = 0;
  char motivo[JMSG_LENGTH_MAX] = {};
  ~Sesion() {
    if (creada) jpeg_destroy_compress(&c);
    std::free(salida);
  }
};

[[noreturn]] void alFallar(j_common_ptr c) {
  auto* s = static_cast<Sesion*>(c->client_data);
  c->err->format_message(c, s->motivo);
  std::longjmp(s->salto, 1);
}

void sinSalida(j_common_ptr) {}

bool codificar(Sesion* s, const Imagen* img, int calidad) {
  s->c.err = jpeg_std_error(&s->err);
  s->err.error_exit = alFallar;
  s->err.output_message = sinSalida;
  s->c.client_data = s;
  if (setjmp(s->salto)) return false;
  jpeg_create_compress(&s->c);
  s->creada = true;
  jpeg_mem_dest(&s->c, &s->salida, &s->largo);
  s->c.image_width = static_cast<JDIMENSION>(img->w);
  s->c.image_height = static_cast<JDIMENSION>(img->h);
  s->c.input_components = 4;
  s->c.in_color_space = JCS_EXT_RGBX;  // the alpha byte is skipped
  jpeg_set_defaults(&s->c);
  jpeg_set_quality(&s->c, calidad, TRUE);
  jpeg_start_compress(&s->c, TRUE);
  const size_t paso = static_cast<size_t>(img->w) * 4;
  while (s->c.next_scanline < s->c.image_height) {
    // libjpeg never writes through the row pointer of the input.
    auto* fila = const_cast<JSAMPLE*>(img->px.data() + s->c.next_scanline * paso);
    jpeg_write_scanlines(&s->c, &fila, 1);
  }
  jpeg_finish_compress(&s->c);
  return true;
}

}  // namespace

Result<std::string> aJPEG(const Imagen& img, int calidad) {
  if (img.w <= 0 || img.h <= 0 || img.w > 65500 || img.h > 65500 ||
      img.px.size() != static_cast<size_t>(img.w) * img.h * 4) {
    return Result<std::string>::Fail("no se pudo codificar la imagen: tamaño inválido");
  }
  Sesion s;
  if (!codificar(&s, &img, calidad)) {
    return Result<std::string>::Fail(std::string("no se pudo codificar la imagen: ") + s.motivo);
  }
  return std::string(reinterpret_cast<const char*>(s.salida), s.largo);
}

}  // namespace tarvelo
