// The export set: the one record from which every download of a list or a
// report is written as XLSX, CSV or PDF, and the typing of stored values into
// its cells by the registry's field kinds.
//
// Plain values; the builders hold copies of the stored texts, so a set can
// be written after the store lock is released.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvelo {

// One cell: empty, a text, or a number.
using Celda = std::variant<std::monostate, std::string, double>;

struct expSet {
  std::string Archivo;  // base of the download's file name
  std::string Titulo;   // the PDF title, and the title handed to the spreadsheet
  std::string Sub;      // the PDF subtitle
  std::string Nota;     // the PDF closing paragraph
  std::vector<std::string> Cols;
  // One kind per column: "text", "num", "pct", "money", "der" (right-aligned
  // text) or "date".
  std::vector<std::string> Tipos;
  // A row may be shorter than Cols, never longer.
  std::vector<std::vector<Celda>> Filas;
  std::vector<std::string> Preambulo;  // lines above the headings, spreadsheet only
};

// A stored value as a cell of the field kind: "num", "pct", "money" give
// nothing when blank after trimming, else the number num reads; "date" and
// "dateopt" give DD/MM/YYYY for a YYYY-MM-DD text, else the text as stored;
// any other kind the text as stored.
Celda cell(std::string_view kind, std::string_view stored);

}  // namespace tarvelo
