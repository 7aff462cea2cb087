/*
 * Compresses or expands a whole buffer in a single zlib call, so each output buffer must be large
 * enough beforehand.
 */
#include "bench/deflate_plano.h"

#include <zlib.h>

#include "exchange/xlsx.h"

namespace tarvelo::bench {

std::string deflar(const std::string& in) {
  z_stream z{};
  // Negative window bits mean raw Deflate; inflar has to pass the same -15, as no header announces
  // the format.
  deflateInit2(&z, kNivelDeflateXlsx, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string inflar(const std::string& in, size_t tam) {
  z_stream z{};
  inflateInit2(&z, -15);
  // tam must be the exact expanded size, because out is not resized afterwards.
  std::string out(tam, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return out;
}

}  // namespace tarvelo::bench
