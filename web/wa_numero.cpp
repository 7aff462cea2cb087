// waNumber: Argentine numbers in the international form WhatsApp expects.
#include "web/wa_numero.h"

#include "store/formats.h"

namespace tarvelo {

std::string waNumber(std::string_view text) {
  std::string d = digits(text);
  d.erase(0, d.find_first_not_of('0'));
  if (d.size() == 10 && !d.starts_with("54") && !d.starts_with("15")) return "549" + d;
  return d;
}

}  // namespace tarvelo
