// libFuzzer target of the image pipeline: any bytes through the orientation
// readers, the whole photo pipeline (leerImagen, shrinking, turning, the
// thumbnail, encoding) and the logo. Each answer must be a refusal or a sound
// picture; sanitizers catch the rest. Built only with -DTARVELO_FUZZ=ON under
// clang (see tests/fuzz/README.md).
#include <cstdint>
#include <string_view>

#include "catalogue/imagen.h"
#include "tests/fuzz/fuzz.h"

using namespace tarvelo;
using namespace tarvelo::fuzz;

namespace {

bool mensajeConocido(const std::string& e) {
  return e == kImagenIlegible || e == kImagenGrande || e == kImagenChica || e == kFotoPesada ||
         e == kLogoPesado;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view b = bytesDe(data, size);
  const int o = orientacionExif(b);
  exigir(o >= 1 && o <= 8);
  const int t = orientacionTIFF(b);
  exigir(t >= 1 && t <= 8);

  auto f = procesarFoto(b);
  if (!f.ok()) {
    exigir(mensajeConocido(f.error()));
    return 0;
  }
  exigir(f->id.size() == 20);
  exigir(f->w >= 1 && f->h >= 1 && f->w <= 800 && f->h <= 800);
  exigir(f->mw >= 1 && f->mh >= 1 && f->mw <= 240 && f->mh <= 240);
  // What we wrote must read back as the same size.
  auto g = leerImagen(f->grande);
  exigir(g.ok() || (f->w < kLadoMinimo || f->h < kLadoMinimo));
  if (g.ok()) exigir(g->w == f->w && g->h == f->h);

  auto l = processLogo(b);
  if (l.ok()) {
    exigir(l->w >= 1 && l->h >= 1 && l->w <= 600 && l->h <= 300 && !l->base64.empty());
  } else {
    exigir(mensajeConocido(l.error()));
  }
  return 0;
}
