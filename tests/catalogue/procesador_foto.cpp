// The photo store's processor, as start-up installs it: the tests of this
// folder store photos through the real pipeline.
#include "catalogue/imagen.h"
#include "store/fotos.h"

namespace {
const bool kInstalado = (tarvelo::instalarProcesadorFoto(tarvelo::procesarFoto), true);
}  // namespace
