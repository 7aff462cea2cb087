// The template functions of the pages: ctemplate modifiers over the store's
// formatters ({{X:x-money}}), and the view-model helpers for what a modifier
// cannot do (several arguments, lists, records).
//
// Modifiers, each reading its value as a stored text (num of store/formats.h)
// or as plain text:
//   x-money  money          x-money0  money of whole pesos   x-corto  montoCorto
//   x-qty    qty            x-qtyar   numAR                  x-mespal mesPalabras
//   x-dmy    dmy            x-fhora   fhora                  x-lower  lower case
//   x-rolnom roleName       x-tip     the help marker (HTML, escaped inside)
//   x-json   a value of Vista::setJson, as it is (anything else: null)
// Pure functions; safe from any thread once registered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "web/vista.h"

namespace tarvelo {

// The key under which expandir hands x-json the values of Vista::setJson
// (a const std::vector<std::string_view>*).
inline constexpr const char* kValoresJson = "tarvelo-json";

// Registers the modifiers with ctemplate; done once by cargarPlantillas.
void registrarModificadores();

// money of v rounded half away from zero to whole pesos.
std::string money0(double v);
// Money shortened for chart labels: "$ 1,2 M", "$ 45 mil", "$ 999", "-$ 3 mil".
std::string montoCorto(double v);
// "2025-03" -> "Marzo 2025"; any other text unchanged.
std::string mesPalabras(std::string_view mes);
// qty of v, followed by " kg" when kg.
std::string qtyKg(double v, bool kg);
// The help marker: a span of class tip holding the text, HTML-escaped; "" for a blank text.
std::string tipHTML(std::string_view texto);
// HTML escape of text and attribute values.
std::string escaparHTML(std::string_view s);

// The support contact address and the update server's host (build settings; may be empty).
std::string contacto();
std::string sitio();

// One entry of a key-value money table (template "kvtabla").
struct KV {
  std::string K;
  double V = 0;
};
// Fills the model of "kvtabla": rows of L, the TOTAL row when not empty, else
// the muted row with vacio.
void kvt(Vista& v, const std::vector<KV>& l, double tot, std::string_view vacio);

}  // namespace tarvelo
