// A photo as the image pipeline (catalogue/) hands it to the photo store
// (store/fotos.h): both encoded pictures and their content id. Plain data.
#pragma once

#include <cstddef>
#include <string>

namespace tarvelo {

inline constexpr std::size_t kFotoMaxima = 15u << 20;  // 15 MiB
inline constexpr const char* kFotoPesada = "la foto es muy pesada (máximo 15 MB)";
struct FotoProcesada {
  std::string id, grande, miniatura;  // miniatura: the thumbnail's JPEG bytes
  int w = 0, h = 0, mw = 0, mh = 0;   // sizes of the two pictures
};

}  // namespace tarvelo
