// Day arithmetic on stored dates (YYYY-MM-DD texts).
//
// Pure functions of their arguments; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// The date moved by dias days (negative moves back), as YYYY-MM-DD. A text
// that is not a real date in that form comes back unchanged. Any day count is
// safe: a result before 0001-01-01 or after 9999-12-31 is that limit, so a
// window of any stored length still compares as a date text.
std::string sumarDias(std::string_view fecha, int64_t dias);

}  // namespace tarvelo
