// Workbooks for the spreadsheet tests: packages put together member by member
// (with our own zip writer), a sheet's XML from its rows, and the members of
// a written file read back through libzip.
#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "exchange/xlsx.h"
#include "exchange/zip_escribir.h"

namespace tarvelo::prueba {

inline std::string paquete(const std::vector<MiembroZip>& miembros) {
  return zipDeflate(miembros, 6);
}

inline std::string hojaXml(const std::string& filas) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet )"
         R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
         filas + "</sheetData></worksheet>";
}

inline std::string cadenasXml(const std::string& sis) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><sst )"
         R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
         sis + "</sst>";
}

// A package of one sheet1 (and shared strings when given).
inline std::string libro(const std::string& filas, const std::string& sis = "") {
  std::vector<MiembroZip> m = {{"xl/worksheets/sheet1.xml", hojaXml(filas)}};
  if (!sis.empty()) m.push_back({"xl/sharedStrings.xml", cadenasXml(sis)});
  return paquete(m);
}

// Names and uncompressed bytes of every member, in the archive's order.
inline std::vector<std::pair<std::string, std::string>> miembrosDe(const std::string& zipBytes) {
  std::vector<std::pair<std::string, std::string>> out;
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &err);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err) : nullptr;
  zip_error_fini(&err);
  if (!z) {
    if (src) zip_source_free(src);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    std::string nombre = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    auto datos = zipFile(z, nombre);
    out.emplace_back(nombre, datos.ok() ? *datos : "<no se abre>");
  }
  zip_discard(z);
  return out;
}

inline std::string miembro(const std::string& zipBytes, const std::string& nombre) {
  for (auto& [n, d] : miembrosDe(zipBytes))
    if (n == nombre) return d;
  return "<falta " + nombre + ">";
}

inline uint32_t leer32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
inline uint16_t leer16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               static_cast<unsigned char>(b[at + 1]) << 8);
}
inline void poner32(std::string& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k)
    b[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xff);
}

// A one-member archive whose headers declare `declarado` as the member's
// uncompressed size, whatever it inflates to.
inline std::string conTamanoDeclarado(const std::string& nombre, const std::string& datos,
                                      uint32_t declarado) {
  std::string z = paquete({{nombre, datos}});
  poner32(z, 22, declarado);  // local header
  const size_t central = z.find("PK\x01\x02");
  poner32(z, central + 24, declarado);
  return z;
}

}  // namespace tarvelo::prueba
