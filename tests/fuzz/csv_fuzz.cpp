// libFuzzer target of the CSV reader, and of the XLSX writer and reader
// together: any bytes through readCSVBytes (which accepts everything), then
// its records written as a workbook and read back, which must give every
// text again as xmlEsc keeps it. Built only with -DTARVELO_FUZZ=ON under
// clang (see tests/fuzz/README.md).
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/xlsx.h"
#include "exchange/xlsx_utf8.h"
#include "tests/fuzz/fuzz.h"

using namespace tarvelo;
using namespace tarvelo::fuzz;

namespace {

// The text a cell holds after the trip through XML: what xmlEsc drops is
// gone, what it replaces is U+FFFD.
std::string trasXml(std::string_view s) {
  std::string r;
  recorrerUtf8(s, [&](char32_t c, std::string_view crudo) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return;
    if (c == kReemplazo || c == 0xFFFE || c == 0xFFFF) {
      r += "\xEF\xBF\xBD";
      return;
    }
    r += crudo;
  });
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view b = bytesDe(data, size);
  auto r = readCSVBytes(b);
  exigir(r.ok());
  if (r->empty() || r->size() > 2000) return 0;

  std::vector<std::vector<Celda>> filas;
  for (size_t i = 1; i < r->size(); ++i) {
    auto& f = filas.emplace_back();
    for (const auto& t : (*r)[i]) f.emplace_back(t);
  }
  const std::string libro = writeXLSXCon((*r)[0][0], {}, (*r)[0], filas, {});
  auto leido = readXLSXCeldas(libro);
  exigir(leido.ok());
  exigir(leido->filas.size() == r->size());
  for (size_t i = 0; i < r->size(); ++i) {
    const auto& escrita = (*r)[i];
    const auto& vuelta = leido->filas[i];
    for (size_t j = 0; j < escrita.size() && j <= static_cast<size_t>(kMaxColumnaXlsx); ++j) {
      const std::string esperado = trasXml(escrita[j]);
      exigir((j < vuelta.size() ? vuelta[j] : std::string()) == esperado);
      if (!esperado.empty()) exigir(leido->esTexto[i][j]);
    }
  }
  return 0;
}
