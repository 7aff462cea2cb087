// leerImagen: the format by its first bytes, then its decoder, then the
// minimum size.
#include <cstring>

#include "catalogue/imagen.h"
#include "catalogue/imagen_formatos.h"

namespace tarvelo {
namespace {

bool empieza(std::string_view b, std::string_view marca) {
  return b.substr(0, marca.size()) == marca;
}

}  // namespace

Result<Imagen> leerImagen(std::string_view bytes) {
  using namespace imagen_detalle;
  Result<Imagen> r = Result<Imagen>::Fail(kImagenIlegible);
  if (empieza(bytes, "\xFF\xD8")) {
    r = leerJPEG(bytes);
  } else if (empieza(bytes, "\x89PNG\r\n\x1A\n")) {
    r = leerPNG(bytes);
  } else if (empieza(bytes, "GIF87a") || empieza(bytes, "GIF89a")) {
    r = leerGIF(bytes);
  }
  if (r.ok() && (r->w < kLadoMinimo || r->h < kLadoMinimo))
    return Result<Imagen>::Fail(kImagenChica);
  return r;
}

}  // namespace tarvelo
