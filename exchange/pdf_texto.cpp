// Texts of the PDF writer: Windows-1252 bytes, widths, cutting and wrapping.
#include <array>
#include <cstdint>

#include "exchange/pdf.h"
#include "exchange/pdf_medidas.h"
#include "store/folding.h"

namespace tarvelo {

namespace {

// Helvetica's widths of the WinAnsi characters 32 to 126, in 1/1000 of the size.
constexpr std::array<uint16_t, 95> kAnchos = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,  // ' '-'/'
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,  // '0'-'?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // '@'-'O'
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,  // 'P'-'_'
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,  // '`'-'o'
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,       // 'p'-'~'
};

// Where the last character of a text begins, reading as leeCp reads: the
// start of a valid sequence that ends the text, else the last byte alone.
size_t inicioDelUltimo(std::string_view t) {
  size_t n = t.size();
  for (size_t k = 1; k <= 4 && k <= n; ++k) {
    auto c = static_cast<unsigned char>(t[n - k]);
    if ((c & 0xC0) == 0x80) continue;
    size_t i = n - k;
    leeCp(t, i);
    return i == n ? n - k : n - 1;
  }
  return n - 1;
}

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

int anchoCp(char32_t cp) {
  if (cp >= 32 && cp <= 126) return kAnchos[cp - 32];
  return kAnchoOtro;
}

int64_t unidadesTexto(std::string_view text) {
  int64_t w = 0;
  for (size_t i = 0; i < text.size();) w += anchoCp(leeCp(text, i));
  return w;
}

double anchoTexto(std::string_view text, double size) { return aPuntos(unidadesTexto(text), size); }

void ponTextoPdf(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = leeCp(text, i);
    unsigned char b;
    if (cp < 0x100) {
      b = static_cast<unsigned char>(cp);
    } else {
      switch (cp) {
        case 0x2013:
          b = 0x96;
          break;
        case 0x2014:
          b = 0x97;
          break;
        case 0x2018:
          b = 0x91;
          break;
        case 0x2019:
          b = 0x92;
          break;
        case 0x201C:
          b = 0x93;
          break;
        case 0x201D:
          b = 0x94;
          break;
        case 0x2022:
          b = 0x95;
          break;
        case 0x2026:
          b = 0x85;
          break;
        case 0x20AC:
          b = 0x80;
          break;
        default:
          b = '?';
      }
    }
    if (b < 0x20) b = ' ';
    if (b == '(' || b == ')' || b == '\\') out.push_back('\\');
    out.push_back(static_cast<char>(b));
  }
}

std::string pdfStr(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  ponTextoPdf(out, text);
  return out;
}

Corte cortar(std::string_view text, int64_t unidades, double maximo, double size) {
  if (aPuntos(unidades, size) <= maximo) return {text.size(), false, unidades};
  constexpr int64_t kPuntos = 3 * 278;
  // One walk back from the whole text, dropping a character at a time from a
  // running width: UTF-8 continuation bytes are stepped over, and a lone one
  // (an invalid byte) is a character of its own, as leeCp reads it.
  int64_t w = unidades;
  size_t fin = text.size();
  while (fin > 0) {
    if (aPuntos(w + kPuntos, size) <= maximo) return {fin, true, w + kPuntos};
    size_t ini = inicioDelUltimo(text.substr(0, fin));
    size_t j = ini;
    w -= anchoCp(leeCp(text, j));
    fin = ini;
  }
  return {0, true, kPuntos};
}

std::string fit(std::string_view text, double maximo, double size) {
  Corte c = cortar(text, unidadesTexto(text), maximo, size);
  std::string r(text.substr(0, c.bytes));
  if (c.puntos) r += "...";
  return r;
}

std::vector<std::string> partirTexto(std::string_view text, double maximo, double size) {
  const int64_t blanco = anchoCp(' ');
  std::vector<std::string> lineas;
  size_t desde = 0;
  while (true) {
    size_t fin = text.find('\n', desde);
    std::string_view parrafo =
        text.substr(desde, fin == std::string_view::npos ? std::string_view::npos : fin - desde);
    std::string linea;
    int64_t ancho = 0;
    for (size_t i = 0; i < parrafo.size();) {
      while (i < parrafo.size() && esBlanco(parrafo[i])) ++i;
      if (i == parrafo.size()) break;
      size_t j = i;
      while (j < parrafo.size() && !esBlanco(parrafo[j])) ++j;
      std::string_view palabra = parrafo.substr(i, j - i);
      int64_t w = unidadesTexto(palabra);
      if (linea.empty()) {
        linea = palabra;
        ancho = w;
      } else if (aPuntos(ancho + blanco + w, size) <= maximo) {
        linea += ' ';
        linea += palabra;
        ancho += blanco + w;
      } else {
        lineas.push_back(std::move(linea));
        linea = palabra;
        ancho = w;
      }
      i = j;
    }
    lineas.push_back(std::move(linea));
    if (fin == std::string_view::npos) break;
    desde = fin + 1;
  }
  return lineas;
}

}  // namespace tarvelo
