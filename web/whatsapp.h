// WhatsApp click-to-chat links: the one base address and the link that
// carries a message, addressed to a number or left for the user to pick the
// contact. Pure functions; any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// The base address of click-to-chat links; the number goes after it.
std::string_view waBase();

struct WALink {
  std::string URL;
  bool ConNumero = false;  // addressed to the phone's WhatsApp number
};

// The link carrying texto (percent-escaped, blanks as "%20"): base + number +
// "?text=" + text when waNumber of the phone is not empty, else base +
// "?text=" + text, which lets the user pick the contact.
WALink waLink(std::string_view telefono, std::string_view texto);

}  // namespace tarvelo
