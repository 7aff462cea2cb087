// The three decoders behind leerImagen, one per format. Each reads the
// header, refuses a size over the limits (enUnaCabecera) before decoding a
// single pixel, then decodes the whole picture; any damage gives
// kImagenIlegible. The 8-pixel minimum is leerImagen's.
#pragma once

#include <string_view>

#include "catalogue/imagen.h"

namespace tarvelo::imagen_detalle {

// The header's size is within the limits (1..20000 a side, 50 Mpx in all).
inline bool dentroDeLimites(int64_t w, int64_t h) {
  return w >= 1 && h >= 1 && w <= kLadoMaximo && h <= kLadoMaximo && w * h <= kPixelesMaximos;
}

Result<Imagen> leerJPEG(std::string_view bytes);
Result<Imagen> leerPNG(std::string_view bytes);
Result<Imagen> leerGIF(std::string_view bytes);

}  // namespace tarvelo::imagen_detalle
