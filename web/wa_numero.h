// waNumber: a typed phone number as the digits of a WhatsApp click-to-chat link.
//
// Pure function, any thread. Beside the click-to-chat links (web/whatsapp.h),
// which the list page and the counter both reach.
#pragma once

#include <string>
#include <string_view>

namespace tarvelo {

// The ASCII digits without leading zeros; exactly ten of them that begin
// neither with 54 (the country code) nor with 15 (the old mobile prefix) are a
// local number and gain "549". A mobile written with its "15" after the area
// code (twelve digits, or fourteen after 54: "11 15 5555-4444", "0351 15
// 555-4444") loses the 15 and gains "549". Empty when no digit other than
// zeros is left.
std::string waNumber(std::string_view text);

}  // namespace tarvelo
