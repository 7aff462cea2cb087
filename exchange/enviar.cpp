#include "exchange/enviar.h"

#include <fmt/format.h>

#include "exchange/marca.h"
#include "exchange/nombre_archivo.h"
#include "exchange/pdf.h"
#include "exchange/xlsx.h"
#include "platform/clock.h"
#include "store/formats.h"

namespace tarvelo {

namespace {

std::string conComa(std::string t) {
  for (char& c : t)
    if (c == '.') c = ',';
  return t;
}

void campoCSV(std::string& out, std::string_view f) {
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

std::string pdfOf(App& a, const expSet& x) {
  pdfDoc d;
  d.Titulo = x.Titulo;
  d.Sub = x.Sub;
  d.Cols = x.Cols;
  d.Nota = x.Nota;
  brand(a, d);
  d.Der.reserve(x.Tipos.size());
  for (const std::string& k : x.Tipos) d.Der.push_back(k != "text");
  d.Filas.reserve(x.Filas.size());
  for (const auto& fila : x.Filas) {
    std::vector<std::string> t;
    t.reserve(fila.size());
    for (size_t i = 0; i < fila.size(); ++i) {
      if (const auto* s = std::get_if<std::string>(&fila[i])) {
        t.push_back(*s);
      } else if (const auto* v = std::get_if<double>(&fila[i])) {
        const std::string_view k = i < x.Tipos.size() ? std::string_view(x.Tipos[i]) : "";
        if (k == "pct")
          t.push_back(qty(*v) + " %");
        else if (k == "money")
          t.push_back(money(*v));
        else
          t.push_back(qty(*v));
      } else {
        t.emplace_back();
      }
    }
    d.Filas.push_back(std::move(t));
  }
  return makePDF(d);
}

std::string sinFormula(std::string_view text) {
  const size_t p = text.find_first_not_of(" \t");
  if (p == std::string_view::npos) return std::string(text);
  const char c = text[p];
  if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r')
    return std::string(text);
  if (leerNum(text.substr(p))) return std::string(text);
  return "'" + std::string(text);
}

std::string csvDe(const expSet& x) {
  std::string out = "\xEF\xBB\xBF";
  auto linea = [&out](auto&& campos, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      if (i) out += ';';
      campoCSV(out, campos(i));
    }
    out += "\r\n";
  };
  linea([&](size_t i) -> std::string { return x.Cols[i]; }, x.Cols.size());
  for (const auto& fila : x.Filas)
    linea(
        [&](size_t i) -> std::string {
          if (const auto* s = std::get_if<std::string>(&fila[i])) return sinFormula(*s);
          if (const auto* v = std::get_if<double>(&fila[i])) {
            if (i < x.Tipos.size() && x.Tipos[i] == "num") return qty(*v);
            return conComa(fstr(*v));
          }
          return {};
        },
        fila.size());
  return out;
}

std::string nombreDescarga(const expSet& x, std::string_view ext) {
  const platform::LocalTime t = platform::toLocal(platform::now());
  return fmt::format("{}_{:04}{:02}{:02}.{}", safeName(x.Archivo), t.year, t.month, t.day, ext);
}

void send(App& a, Respuesta& w, std::string_view fmt, const expSet& x) {
  std::string cuerpo;
  std::string_view tipo, ext, disp = "attachment";
  if (fmt == "pdf") {
    cuerpo = pdfOf(a, x);
    tipo = kTipoPDF, ext = "pdf", disp = "inline";
  } else if (fmt == "xlsx") {
    cuerpo = writeXLSXCon(x.Titulo, x.Preambulo, x.Cols, x.Filas, widths(x));
    tipo = kTipoXLSX, ext = "xlsx";
  } else {
    cuerpo = csvDe(x);
    tipo = kTipoCSV, ext = "csv";
  }
  w.set("Content-Disposition", std::string(disp) + "; filename=\"" + nombreDescarga(x, ext) + "\"");
  w.texto(200, tipo, cuerpo);
}

}  // namespace tarvelo
