// The image pipeline: every uploaded picture (product and variant photos, the
// company logo) is decoded with limits, shrunk over white, turned upright by
// the camera's orientation mark (photos only) and encoded as JPEG.
//
// Uploads come straight from phones, cameras and strangers, so decoding only
// uses libjpeg-turbo, libpng and giflib, whose errors are caught (none of them
// may end the process), and the size limits are checked from the header before
// any full decode. Refusals are the lower-case Spanish messages below; callers
// put them inside their own sentences.
//
// Pure functions on their arguments: no lock, no files, safe on any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/foto_procesada.h"  // FotoProcesada, kFotoMaxima, kFotoPesada

namespace tarvelo {

// A picture as 8-bit red, green, blue and alpha per pixel, not premultiplied,
// row after row from the top left (px.size() == w * h * 4).
struct Imagen {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

// Refusals of leerImagen.
inline constexpr const char* kImagenIlegible = "no se pudo leer la imagen: usá PNG o JPG";
inline constexpr const char* kImagenGrande =
    "la imagen es demasiado grande: usá una foto común (de celular o cámara) o achicala antes de "
    "subirla";
inline constexpr const char* kImagenChica = "la imagen es demasiado chica";

// Limits checked from the header, before any full decode.
inline constexpr int kLadoMaximo = 20000;
inline constexpr int64_t kPixelesMaximos = 50'000'000;
inline constexpr int kLadoMinimo = 8;

// Decodes a JPEG, PNG or GIF (its first frame), told apart by content, never
// by a file name. A damaged or truncated file, one over the limits or one
// under 8 pixels a side is refused with one of the messages above.
Result<Imagen> leerImagen(std::string_view bytes);

// A new opaque picture fitting within maxW x maxH (never enlarged): a box
// filter over the source, composed over white, so transparent parts come out
// white.
Imagen achicar(const Imagen& src, int maxW, int maxH);

// Baseline JPEG of the picture at the quality (1..100), alpha ignored; the
// encoder's error as text.
Result<std::string> aJPEG(const Imagen& img, int calidad);

// The orientation mark (1..8) of a JPEG's Exif block, or of a TIFF block; 1
// when there is none or it cannot be read.
int orientacionExif(std::string_view jpeg);
int orientacionTIFF(std::string_view tiff);

// The picture turned upright for the orientation: 5 to 8 swap width and
// height; 1 or anything outside 2..8 gives the picture unchanged.
Imagen girarSegunExif(const Imagen& src, int orientacion);

// The company logo: JPEG at quality 88 fitting within 600 x 300, as standard
// base64 text with padding, with the encoded picture's size.
struct Logo {
  std::string base64;
  int w = 0, h = 0;
};
inline constexpr std::size_t kLogoMaximo = 3u << 20;  // 3 MiB
inline constexpr const char* kLogoPesado = "la imagen es muy pesada (máximo 3 MB)";
Result<Logo> processLogo(std::string_view bytes);

// A product or variant photo through the whole pipeline, without files: more
// than 15 MiB is refused (kFotoPesada), then leerImagen, the picture fitted
// into 800 x 800 and turned upright by the upload's orientation mark (JPEG
// only), the thumbnail fitted into 240 x 240 from the upright picture, both
// encoded (qualities 84 and 80), and the id: the hex of the first 10 bytes of
// the SHA-256 of the large JPEG.
Result<FotoProcesada> procesarFoto(std::string_view bytes);

}  // namespace tarvelo
