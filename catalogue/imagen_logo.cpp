// The company logo: shrunk and re-encoded, carried as base64 in the settings.
#include "catalogue/imagen.h"
#include "platform/base64.h"

namespace tarvelo {

Result<Logo> processLogo(std::string_view bytes) {
  using R = Result<Logo>;
  if (bytes.size() > kLogoMaximo) return R::Fail(kLogoPesado);
  auto img = leerImagen(bytes);
  if (!img.ok()) return img.status();
  Imagen chica = achicar(*img, 600, 300);  // a logo is never turned
  auto jpg = aJPEG(chica, 88);
  if (!jpg.ok()) return jpg.status();
  return Logo{platform::base64Encode(*jpg), chica.w, chica.h};
}

}  // namespace tarvelo
