// Inside the PDF writer: character widths and the number forms of its
// operators. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// Width of characters outside 32-126 (accented letters, "€", controls).
inline constexpr int kAnchoOtro = 556;

// Width of one character in 1/1000 of the font size.
int anchoCp(char32_t cp);
// Sum of the widths of a text's characters, in 1/1000 of the font size.
int64_t unidadesTexto(std::string_view text);
// Units of width at a size, in points. Every width of the writer goes
// through here, so a text measured whole or piece by piece compares the same.
inline double aPuntos(int64_t unidades, double size) {
  return static_cast<double>(unidades) * size / 1000;
}

// Where fit cuts a text already measured (unidades): the bytes of the start
// kept, whether "..." follows, and the width of the result in units.
struct Corte {
  size_t bytes = 0;
  bool puntos = false;
  int64_t unidades = 0;
};
Corte cortar(std::string_view text, int64_t unidades, double maximo, double size);

// Appends the bytes of pdfStr(text) to out.
void ponTextoPdf(std::string& out, std::string_view text);

// Appends v as printf's "%.1f" and "%.0f" would in the C locale (rounding the
// exact binary value, ties to even), whatever the process locale.
void ponF1(std::string& out, double v);
void ponF0(std::string& out, double v);

}  // namespace tarvelo
