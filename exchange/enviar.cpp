/*
 * Turns one export set into a download. send picks the format and the headers: the PDF goes
 * through pdfDocDe and makePDF, the workbook through widths, the CSV through csvDe, and
 * archivoDeExportacion names all three. Cells keep their type until then, and tipoDe gives the
 * column's kind, which decides how a number is written and aligned.
 */
#include "exchange/enviar.h"

#include <algorithm>

#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "exchange/xlsx.h"
#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

size_t caracteres(std::string_view s) {
  size_t n = 0;
  // leeCp moves i past one character, so "Año" counts 3 although it takes 4 bytes in UTF-8.
  for (size_t i = 0; i < s.size(); ++n) leeCp(s, i);
  return n;
}

// A column past the end of Tipos counts as text. The fallback is static so that the reference
// returned outlives the call.
const std::string& tipoDe(const expSet& e, size_t i) {
  static const std::string kTexto = "text";
  return i < e.Tipos.size() ? e.Tipos[i] : kTexto;
}

// A machine number with a decimal comma: fstr's two decimals at most.
std::string comaDecimal(double v) {
  std::string s = fstr(v);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

void campoCSV(std::string& out, std::string_view f) {
  // A comma needs no quotes, as the separator is ";". The text 5";A is written "5"";A".
  if (f.find_first_of(";\"\n\r") == std::string_view::npos) {
    out += f;
    return;
  }
  out += '"';
  for (char c : f) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::vector<int> widths(const expSet& e) {
  std::vector<int> w;
  w.reserve(e.Cols.size());
  for (const std::string& c : e.Cols) w.push_back(static_cast<int>(caracteres(c)) + 4);
  for (const auto& fila : e.Filas)
    for (size_t j = 0; j < fila.size() && j < w.size(); ++j)
      if (const auto* t = std::get_if<std::string>(&fila[j]))
        w[j] = std::max(w[j], static_cast<int>(caracteres(*t)) + 3);
  // A "money" heading of 4 letters starts at 8, is raised to 12 and then to 14; a text of 60
  // characters asks for 63 and stops at 50. Number cells widen nothing.
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] = std::clamp(w[i], 12, 50);
    if (tipoDe(e, i) != "text") w[i] = std::max(w[i], 14);
  }
  return w;
}

pdfDoc pdfDocDe(const Config& c, const expSet& e) {
  pdfDoc d;
  d.Titulo = e.Titulo;
  d.Sub = e.Sub;
  d.Cols = e.Cols;
  d.Nota = e.Nota;
  brand(c, d);
  for (size_t i = 0; i < e.Cols.size(); ++i) d.Der.push_back(tipoDe(e, i) != "text");
  d.Filas.reserve(e.Filas.size());
  for (const auto& fila : e.Filas) {
    std::vector<std::string> f;
    f.reserve(fila.size());
    for (size_t j = 0; j < fila.size(); ++j) {
      if (const auto* t = std::get_if<std::string>(&fila[j])) {
        f.push_back(*t);
      } else if (const auto* n = std::get_if<double>(&fila[j])) {
        const std::string& k = tipoDe(e, j);
        f.push_back(k == "money" ? money(*n) : k == "pct" ? qty(*n) + " %" : qty(*n));
      } else {
        // An empty cell still takes its place, or the later cells would move under the wrong
        // headings.
        f.emplace_back();
      }
    }
    d.Filas.push_back(std::move(f));
  }
  return d;
}

std::string pdfOf(App& a, const expSet& e) {
  a.s.mu.AssertReadHeld();
  return makePDF(pdfDocDe(a.s.D.Config, e));
}

std::string sinFormula(std::string_view text) {
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  if (t.empty()) return std::string(text);
  const char c = t.front();
  if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r')
    return std::string(text);
  // leerNum sees the text without its leading blanks, but the apostrophe goes before them: " =A1"
  // becomes "' =A1".
  if (leerNum(t).ok) return std::string(text);
  return "'" + std::string(text);
}

std::string csvDe(const expSet& e) {
  // The mark lets a spreadsheet recognise the text as UTF-8.
  std::string out = "\xEF\xBB\xBF";
  auto linea = [&out](const std::vector<std::string>& campos) {
    for (size_t i = 0; i < campos.size(); ++i) {
      if (i) out += ';';
      campoCSV(out, campos[i]);
    }
    out += "\r\n";
  };
  linea(e.Cols);
  for (const auto& fila : e.Filas) {
    std::vector<std::string> campos;
    campos.reserve(fila.size());
    for (size_t j = 0; j < fila.size(); ++j) {
      if (const auto* t = std::get_if<std::string>(&fila[j]))
        campos.push_back(sinFormula(*t));
      else if (const auto* n = std::get_if<double>(&fila[j]))
        campos.push_back(tipoDe(e, j) == "num" ? qty(*n) : comaDecimal(*n));
      else
        campos.emplace_back();
    }
    linea(campos);
  }
  return out;
}

std::string archivoDeExportacion(const expSet& e, std::string_view ext, std::string_view hoy) {
  std::string fecha;
  // 2024-03-09 becomes 20240309.
  for (char c : hoy)
    if (c != '-') fecha += c;
  return safeName(e.Archivo) + "_" + fecha + "." + std::string(ext);
}

void send(App& a, Respuesta& w, std::string_view fmt, const expSet& e) {
  a.s.mu.AssertReadHeld();
  const std::string hoy = today();
  if (fmt == "pdf") {
    w.set("Content-Disposition",
          "inline; filename=\"" + archivoDeExportacion(e, "pdf", hoy) + "\"");
    w.texto(200, "application/pdf", pdfOf(a, e));
  } else if (fmt == "xlsx") {
    w.set("Content-Disposition",
          "attachment; filename=\"" + archivoDeExportacion(e, "xlsx", hoy) + "\"");
    w.texto(200, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
            writeXLSXCon(e.Titulo, e.Preambulo, e.Cols, e.Filas, widths(e)));
  } else {
    // Any other fmt ends here, so a wrong one would go out as CSV; cierreOut checks it beforehand.
    w.set("Content-Disposition",
          "attachment; filename=\"" + archivoDeExportacion(e, "csv", hoy) + "\"");
    w.texto(200, "text/csv; charset=utf-8", csvDe(e));
  }
}

}  // namespace tarvelo
