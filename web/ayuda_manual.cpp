// The manual, read from its embedded template (web/templates/manual.tpl):
// the HTML is kept as HTML, each section opened by a marker comment.
#include <stdexcept>

#include "web/ayuda.h"
#include "web/plantillas.h"

namespace tarvelo {

namespace {

constexpr std::string_view kMarca = "{{!sección ";

// Cuts the text at its markers; text before the first one is dropped, and without markers the list
// is empty. For example "{{!sección a | B}}", a newline, "C" and a newline give Key "a", Title "B"
// and a Body of newline and "C".
std::vector<Sec> leerManual(std::string_view t) {
  std::vector<Sec> out;
  size_t p = t.find(kMarca);
  while (p != std::string_view::npos) {
    size_t fin = t.find("}}", p);
    if (fin == std::string_view::npos) throw std::runtime_error("manual: marca sin cerrar");
    std::string_view cabeza = t.substr(p + kMarca.size(), fin - p - kMarca.size());
    size_t barra = cabeza.find(" | ");
    if (barra == std::string_view::npos) throw std::runtime_error("manual: marca sin título");
    size_t sig = t.find(kMarca, fin);
    std::string_view cuerpo =
        t.substr(fin + 2, (sig == std::string_view::npos ? t.size() : sig) - fin - 2);
    // One closing newline goes; further ones stay in the body.
    if (cuerpo.ends_with('\n')) cuerpo.remove_suffix(1);
    out.push_back({std::string(cabeza.substr(0, barra)), std::string(cabeza.substr(barra + 3)),
                   std::string(cuerpo)});
    p = sig;
  }
  return out;
}

}  // namespace

const std::vector<Sec>& manual() {
  // If the lambda throws, the static stays unmade and the next call tries again.
  static const std::vector<Sec> m = [] {
    const std::string* t = textoPlantilla("manual");
    if (!t) throw std::runtime_error("manual: falta la plantilla");
    return leerManual(*t);
  }();
  return m;
}

}  // namespace tarvelo
