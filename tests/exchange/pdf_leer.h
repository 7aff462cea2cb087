// Reading back the files of the PDF writer in tests: the pages' operator
// lines, their media boxes and the page objects' numbers, taken from the bytes
// by their fixed layout (the writer never compresses).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::prueba {

struct PDFLeido {
  std::vector<std::vector<std::string>> paginas;  // operator lines of each page
  std::vector<std::string> cajas;                 // "595 842" per page
  std::string kids;                               // the Kids list of the page tree
};

inline std::vector<std::string> lineasDe(std::string_view ops) {
  std::vector<std::string> r;
  size_t i = 0;
  while (i < ops.size()) {
    size_t f = ops.find('\n', i);
    if (f == std::string_view::npos) f = ops.size();
    r.emplace_back(ops.substr(i, f - i));
    i = f + 1;
  }
  return r;
}

inline PDFLeido leerPDF(const std::string& pdf) {
  PDFLeido r;
  auto k = pdf.find("/Kids [");
  if (k != std::string::npos) r.kids = pdf.substr(k + 7, pdf.find(']', k) - k - 7);
  for (size_t i = pdf.find("/MediaBox [0 0 "); i != std::string::npos;
       i = pdf.find("/MediaBox [0 0 ", i + 1))
    r.cajas.push_back(pdf.substr(i + 15, pdf.find(']', i) - i - 15));
  // Content streams are the streams whose dictionary holds only the length.
  const std::string marca = "0 obj\n<< /Length ";
  for (size_t i = pdf.find(marca); i != std::string::npos; i = pdf.find(marca, i + 1)) {
    size_t n = i + marca.size();
    size_t largo = std::stoul(pdf.substr(n));
    size_t inicio = pdf.find(">>\nstream\n", n) + 10;
    r.paginas.push_back(lineasDe(std::string_view(pdf).substr(inicio, largo)));
  }
  return r;
}

// Lines of the page that begin with the prefix.
inline std::vector<std::string> conPrefijo(const std::vector<std::string>& lineas,
                                           std::string_view prefijo) {
  std::vector<std::string> r;
  for (const auto& l : lineas)
    if (std::string_view(l).starts_with(prefijo)) r.push_back(l);
  return r;
}

}  // namespace tarvelo::prueba
