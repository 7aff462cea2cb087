/*
 * Turns date texts into day counts and back, leaving month lengths and leap years to std::chrono.
 * Parsing goes through leerFecha alone: fechaReal reports its verdict, sumarDias hands back a text
 * it refuses, and diasEntre answers 0.
 */
#include "store/dias.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace tarvelo {
namespace {

bool leerFecha(std::string_view f, std::chrono::year_month_day& out) {
  // The length is tested first because the fixed indexes below need ten characters.
  if (f.size() != 10 || f[4] != '-' || f[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (f[i] < '0' || f[i] > '9') return false;
  int y = (f[0] - '0') * 1000 + (f[1] - '0') * 100 + (f[2] - '0') * 10 + (f[3] - '0');
  unsigned m = unsigned((f[5] - '0') * 10 + (f[6] - '0'));
  unsigned d = unsigned((f[8] - '0') * 10 + (f[9] - '0'));
  out =
      std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // Refuses well-formed texts that name no day, such as 2023-02-29 or a month 13.
  return out.ok();
}

}  // namespace

bool fechaReal(std::string_view fecha) {
  std::chrono::year_month_day ymd;
  return leerFecha(fecha, ymd);
}

int diasDelMes(int anio, int mes) {
  using namespace std::chrono;
  return int(unsigned(year_month_day_last{year{anio}, month_day_last{month{unsigned(mes)}}}.day()));
}

std::string sumarDias(std::string_view fecha, int64_t dias) {
  using namespace std::chrono;
  year_month_day ymd;
  if (!leerFecha(fecha, ymd)) return std::string(fecha);
  static const sys_days kMin{year{1} / January / 1};
  static const sys_days kMax{year{9999} / December / 31};
  const int64_t desde = sys_days{ymd}.time_since_epoch().count();
  // Clamped before adding, so no count can overflow; the span covers both limits.
  const int64_t span = (kMax - kMin).count();
  const int64_t mov = std::clamp<int64_t>(dias, -span, span);
  // 9999-12-30 plus 5 stops at 9999-12-31. Year 0000 does parse, so such a date comes out as
  // 0001-01-01 even when dias is 0.
  const int64_t hasta = std::clamp<int64_t>(desde + mov, kMin.time_since_epoch().count(),
                                            kMax.time_since_epoch().count());
  year_month_day r{sys_days{days{hasta}}};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(r.year()), unsigned(r.month()),
                unsigned(r.day()));
  return buf;
}

int diasEntre(std::string_view desde, std::string_view hasta) {
  using namespace std::chrono;
  year_month_day a, b;
  if (!leerFecha(desde, a) || !leerFecha(hasta, b)) return 0;
  // 2024-02-28 to 2024-03-01 gives 2, and -2 the other way round. Four-digit years keep the count
  // well within int.
  return int((sys_days{b} - sys_days{a}).count());
}

}  // namespace tarvelo
