// The plain raw Deflate (and its inflate) the spreadsheet benchmarks measure
// our XLSX writer and reader against: zlib alone, at the writer's level, on
// the same worksheet bytes.
#pragma once

#include <cstddef>
#include <string>

namespace tarvelo::bench {

// in compressed as raw Deflate (no zlib header) at kNivelDeflateXlsx.
std::string deflar(const std::string& in);

// The tam bytes that deflar's in compresses back to.
std::string inflar(const std::string& in, size_t tam);

}  // namespace tarvelo::bench
