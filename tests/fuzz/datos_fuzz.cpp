// libFuzzer target of the data file's reader: any bytes through decodeData,
// which must either refuse them or give a document that the writer encodes
// and the reader takes back as the same document, written again byte for
// byte. A restored backup is an upload, so this reader sees hostile bytes.
// Built only with -DTARVELO_FUZZ=ON under clang (see tests/fuzz/README.md).
#include <cstdint>
#include <string_view>

#include "store/json_reader.h"
#include "store/json_writer.h"
#include "tests/fuzz/fuzz.h"

using namespace tarvelo;
using namespace tarvelo::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view b = bytesDe(data, size);
  Result<Data> d = decodeData(b);
  if (!d.ok()) {
    exigir(!d.error().empty());
    return 0;
  }
  Result<std::string> texto = encodeData(*d);
  exigir(texto.ok());
  Result<Data> otra = decodeData(*texto);
  exigir(otra.ok());
  exigir(*otra == *d);
  Result<std::string> otraVez = encodeData(*otra);
  exigir(otraVez.ok() && *otraVez == *texto);
  return 0;
}
