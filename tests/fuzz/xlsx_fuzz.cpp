// libFuzzer target of the XLSX reader: any bytes through readXLSXCeldas,
// which must give rows of the promised shape within the limits or one of its
// known refusals; sanitizers catch the rest. Built only with -DTARVELO_FUZZ=ON
// under clang (see tests/fuzz/README.md).
#include <cstdint>
#include <string_view>

#include "exchange/xlsx.h"
#include "tests/fuzz/fuzz.h"

using namespace tarvelo;
using namespace tarvelo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view b = bytesDe(data, size);
  auto r = readXLSXCeldas(b);
  if (!r.ok()) {
    exigir(r.error() == kXlsxInvalido || r.error() == kXlsxSinHojas ||
           r.error() == kXlsxDemasiadasFilas || r.error() == kXlsxDemasiadoTexto);
    return 0;
  }
  exigir(r->filas.size() == r->esTexto.size() && r->filas.size() <= kMaxFilasXlsx);
  size_t texto = 0;
  for (size_t i = 0; i < r->filas.size(); ++i) {
    exigir(r->filas[i].size() == r->esTexto[i].size());
    exigir(r->filas[i].size() <= static_cast<size_t>(kMaxColumnaXlsx) + 1);
    for (const auto& t : r->filas[i]) texto += t.size();
  }
  exigir(texto <= kLimiteTextoCeldas);
  return 0;
}
