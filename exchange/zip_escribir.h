// A zip archive written with zlib's raw Deflate, for the files we hand to
// other programs: every member compressed at the given level, with zero DOS
// date and time fields (the files carry no moment of their own, so the same
// input gives the same bytes), no extra fields and no comment. libzip cannot
// store zero times, hence our own writer. Names are taken as given (ASCII);
// the archive is built whole in memory. Pure: any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {

struct MiembroZip {
  std::string nombre;
  std::string datos;
};

// The bytes of the archive holding the members in the given order.
std::string zipDeflate(const std::vector<MiembroZip>& miembros, int nivel);

}  // namespace tarvelo
