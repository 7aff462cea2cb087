// waNumber: Argentine numbers in the international form WhatsApp expects.
#include "web/wa_numero.h"

#include "store/formats.h"

namespace tarvelo {

namespace {

// The ten digits of area code and subscriber number of twelve digits written
// with the mobile "15" after the area code; "" when they are not so written.
// Area codes are 11 (the only one of two digits) or three or four digits that
// begin with 2 or 3, so at most one place for the "15" fits.
std::string sinQuince(std::string_view d) {
  if (d.size() != 12) return "";
  for (size_t area : {size_t{2}, size_t{3}, size_t{4}}) {
    if ((area == 2) != d.starts_with("11")) continue;
    if (d.substr(area, 2) != "15") continue;
    return std::string(d.substr(0, area)) + std::string(d.substr(area + 2));
  }
  return "";
}

}  // namespace

std::string waNumber(std::string_view text) {
  std::string d = digits(text);
  d.erase(0, d.find_first_not_of('0'));
  if (d.size() == 14 && d.starts_with("54"))
    if (std::string local = sinQuince(std::string_view(d).substr(2)); !local.empty())
      return "549" + local;
  if (!d.starts_with("54"))
    if (std::string local = sinQuince(d); !local.empty()) return "549" + local;
  if (d.size() == 10 && !d.starts_with("54") && !d.starts_with("15")) return "549" + d;
  return d;
}

}  // namespace tarvelo
