#include "exchange/zip_escribir.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace tarvelo {
namespace {

void u16(std::string& b, uint32_t v) {
  b += static_cast<char>(v & 0xff);
  b += static_cast<char>((v >> 8) & 0xff);
}
void u32(std::string& b, uint32_t v) {
  u16(b, v & 0xffff);
  u16(b, v >> 16);
}

// Raw Deflate (no zlib header), in one call: the output is sized by
// deflateBound, which holds the worst case.
std::string deflateCrudo(std::string_view in, int nivel) {
  z_stream z{};
  if (deflateInit2(&z, nivel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(z.total_out);
  return out;
}

constexpr uint32_t kVersion = 20;  // 2.0: Deflate; made on "MS-DOS" (upper byte 0)
constexpr uint32_t kDeflate = 8;

}  // namespace

std::string zipDeflate(const std::vector<MiembroZip>& miembros, int nivel) {
  std::string zip, central;
  for (const auto& m : miembros) {
    const uint32_t crc = static_cast<uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(m.datos.data()), static_cast<uInt>(m.datos.size())));
    const std::string comp = deflateCrudo(m.datos, nivel);
    const uint32_t offset = static_cast<uint32_t>(zip.size());
    // The fields local and central headers share, from "version needed" on.
    std::string comunes;
    u16(comunes, kVersion);
    u16(comunes, 0);  // flags
    u16(comunes, kDeflate);
    u16(comunes, 0);  // time
    u16(comunes, 0);  // date
    u32(comunes, crc);
    u32(comunes, static_cast<uint32_t>(comp.size()));
    u32(comunes, static_cast<uint32_t>(m.datos.size()));
    u16(comunes, static_cast<uint32_t>(m.nombre.size()));
    u16(comunes, 0);  // extra field length

    u32(zip, 0x04034b50);
    zip += comunes;
    zip += m.nombre;
    zip += comp;

    u32(central, 0x02014b50);
    u16(central, kVersion);  // version made by
    central += comunes;
    u16(central, 0);  // comment length
    u16(central, 0);  // disk number
    u16(central, 0);  // internal attributes
    u32(central, 0);  // external attributes
    u32(central, offset);
    central += m.nombre;
  }
  const uint32_t inicio = static_cast<uint32_t>(zip.size());
  zip += central;
  u32(zip, 0x06054b50);
  u16(zip, 0);
  u16(zip, 0);
  u16(zip, static_cast<uint32_t>(miembros.size()));
  u16(zip, static_cast<uint32_t>(miembros.size()));
  u32(zip, static_cast<uint32_t>(central.size()));
  u32(zip, inicio);
  u16(zip, 0);  // comment length
  return zip;
}

}  // namespace tarvelo
