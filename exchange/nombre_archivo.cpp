// safeName: file-name bases made of ASCII letters, digits, "-" and "_".
#include "exchange/nombre_archivo.h"

#include "store/folding.h"

namespace tarvelo {

namespace {

bool seQueda(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

std::string safeName(std::string_view text) {
  std::string plano = quitaTildes(text);
  std::string out;
  out.reserve(plano.size());
  bool blanco = false;  // a run of white space waits to become one "_"
  for (size_t i = 0; i < plano.size();) {
    size_t antes = i;
    char32_t cp = leeCp(plano, i);
    if (esEspacio(cp)) {
      blanco = true;
      continue;
    }
    if (blanco && !out.empty()) out += '_';
    blanco = false;
    if (i - antes == 1 && seQueda(plano[antes])) out += plano[antes];
  }
  // Dropped characters and "_" typed beside a blank leave runs of "_".
  std::string limpio;
  limpio.reserve(out.size());
  for (char c : out)
    if (c != '_' || limpio.empty() || limpio.back() != '_') limpio += c;
  size_t a = limpio.find_first_not_of('_');
  if (a == std::string::npos) return "archivo";
  size_t b = limpio.find_last_not_of('_');
  return limpio.substr(a, b - a + 1);
}

}  // namespace tarvelo
