// The PDF writer: one table document (title, subtitle, an optional company
// header with a logo, a table, a closing note and page footers) as the bytes of
// a PDF 1.4 file.
//
// The file uses the standard Type 1 fonts Helvetica (F1) and Helvetica-Bold
// (F2) with WinAnsiEncoding, which every viewer provides: nothing is embedded
// but an optional JPEG logo, nothing is compressed. Texts are measured with the
// Helvetica widths of the characters 32 to 126 and 556 for any other one; bold
// is measured with the same widths.
//
// Pure functions of their input: no shared state, no lock, any thread; callers
// may call them while holding the store's read lock. They never fail, and
// numbers come out with a decimal point whatever the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

// The document record. Callers fill the table part; brand (exchange/marca.h)
// fills the company part (Encabezado, the footers and the logo).
struct pdfDoc {
  std::string Titulo;             // printed on the first page
  std::string Sub;                // under the title
  std::vector<std::string> Cols;  // headings; their number is the number of columns
  // Cells already formatted; missing cells print empty, extra ones are ignored.
  std::vector<std::vector<std::string>> Filas;
  std::vector<bool> Der;  // right alignment per column; beyond the list: left
  // Per column: a cell wider than its column wraps onto more lines of a taller
  // row instead of being cut with "..."; beyond the list: cut.
  std::vector<bool> Partir;
  std::string PieIzq;                   // left footer (the business name)
  std::string PieDer;                   // right footer (the credit line)
  std::string PieEmpresa;               // company footer (payment details)
  std::string Nota;                     // closing paragraph; may hold line breaks
  std::string Logo;                     // JPEG bytes, not inspected; empty: no logo
  int64_t LogoW = 0, LogoH = 0;         // the logo's size in pixels
  std::vector<std::string> Encabezado;  // company lines, top right of page 1
  bool Ancho = false;                   // the first column takes the width the table leaves free
};

// The bytes of the PDF file: A4 portrait below 7 columns, landscape from 7.
std::string makePDF(const pdfDoc& d);

// The bytes of a text inside "(" ")" of a content stream: UTF-8 read character
// by character (an invalid byte as U+FFFD) into Windows-1252, "?" for what it
// lacks, controls as a blank, "(", ")" and "\" escaped.
std::string pdfStr(std::string_view text);

// The text when it fits in maximo points at the size; else its longest start
// followed by "..." that fits, or "..." alone.
std::string fit(std::string_view text, double maximo, double size);

// The paragraph wrapped greedily to maximo points: one list of lines for the
// paragraphs of each "\n" (an empty paragraph gives an empty line); a word
// wider than the line stands alone.
std::vector<std::string> partirTexto(std::string_view text, double maximo, double size);

// The width in points of a text at the size.
double anchoTexto(std::string_view text, double size);

}  // namespace tarvelo
