// A photo's pipeline and its content id.
#include <openssl/evp.h>

#include <stdexcept>

#include "catalogue/imagen.h"

namespace tarvelo {
namespace {

// Turns upload bytes into two JPEGs and an id taken from the large one's content, so identical
// large JPEGs share an id of 20 hex digits. Every stage works on the previous one's result, and
// the first failure is returned as it came.
std::string idDe(std::string_view jpeg) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(jpeg.data(), jpeg.size(), md, &n, EVP_sha256(), nullptr) != 1 || n < 10) {
    throw std::runtime_error("SHA-256 no disponible");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 10; ++i) {
    id += kHex[md[i] >> 4];
    id += kHex[md[i] & 15];
  }
  return id;
}

}  // namespace

Result<FotoProcesada> procesarFoto(std::string_view bytes) {
  using R = Result<FotoProcesada>;
  if (bytes.size() > kFotoMaxima) return R::Fail(kFotoPesada);
  Imagen grande;
  {
    auto leida = leerImagen(bytes);
    if (!leida.ok()) return leida.status();
    grande = achicar(*leida, 800, 800);
  }  // the full-size picture goes before the rest is made
  // The mark is read from the upload because the decoded pixels no longer carry it. Turning after
  // shrinking moves fewer pixels, and the square 800 limit still holds when sides swap.
  grande = girarSegunExif(grande, orientacionExif(bytes));
  Imagen mini = achicar(grande, 240, 240);
  auto g = aJPEG(grande, 84);
  if (!g.ok()) return g.status();
  auto m = aJPEG(mini, 80);
  if (!m.ok()) return m.status();
  FotoProcesada f;
  // The id is taken before the next line moves the JPEG out of g.
  f.id = idDe(*g);
  f.grande = std::move(*g);
  f.miniatura = std::move(*m);
  f.w = grande.w, f.h = grande.h, f.mw = mini.w, f.mh = mini.h;
  return f;
}

}  // namespace tarvelo
