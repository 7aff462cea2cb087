// The bytes the installer carries: the program built in the same run and the
// icon of its shortcuts, put into the installer's read-only data at build
// time (embebido.S) and written out unchanged.
#pragma once

#include <string_view>

extern "C" {
extern const char tarvelo_programa_inicio[], tarvelo_programa_fin[];
extern const char tarvelo_icono_inicio[], tarvelo_icono_fin[];
}

namespace tarvelo::instalador {

inline std::string_view programaEmbebido() {
  return {tarvelo_programa_inicio,
          static_cast<size_t>(tarvelo_programa_fin - tarvelo_programa_inicio)};
}
inline std::string_view iconoEmbebido() {
  return {tarvelo_icono_inicio, static_cast<size_t>(tarvelo_icono_fin - tarvelo_icono_inicio)};
}

}  // namespace tarvelo::instalador
