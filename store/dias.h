// Day arithmetic on stored dates (YYYY-MM-DD texts).
//
// Pure functions of their arguments; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// YYYY-MM-DD naming a day of the calendar (1900-02-29 does not exist, 2000-02-29 does).
bool fechaReal(std::string_view fecha);

// The days of the month (1 to 12) in that year.
int diasDelMes(int anio, int mes);

// The date moved by dias days (negative moves back), as YYYY-MM-DD. A text
// that is not a real date in that form comes back unchanged. Any day count is
// safe: a result before 0001-01-01 or after 9999-12-31 is that limit, so a
// window of any stored length still compares as a date text.
std::string sumarDias(std::string_view fecha, int64_t dias);

// Whole days from desde to hasta (positive when hasta is later); 0 when
// either is not a real YYYY-MM-DD date.
int diasEntre(std::string_view desde, std::string_view hasta);

}  // namespace tarvelo
