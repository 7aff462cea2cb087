// Files compiled into the program by the build (web/templates/*.tpl and
// web/assets/*): the generated web_embebido.cpp defines these tables.
#pragma once

#include <cstddef>

namespace tarvelo::embebido {

struct Archivo {
  const char* nombre;  // template name (file name without .tpl) or asset file name
  const unsigned char* datos;
  std::size_t n;
};

extern const Archivo kPlantillas[];
extern const std::size_t kNumPlantillas;
extern const Archivo kRecursos[];
extern const std::size_t kNumRecursos;

}  // namespace tarvelo::embebido
