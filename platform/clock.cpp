/*
 * Gives the current moment from the system or from a replacement function shared by the whole
 * process under clockMu, and converts moments to and from local calendar fields.
 */
#include "platform/clock.h"

#include <ctime>
#include <mutex>

namespace tarvelo::platform {
namespace {

std::mutex clockMu;
ClockFn& clockFn() {
  // Made on first use, so it is ready even for a call that comes before main.
  static ClockFn fn;
  return fn;
}

}  // namespace

TimePoint now() {
  std::lock_guard<std::mutex> g(clockMu);
  const ClockFn& fn = clockFn();
  // fn runs with clockMu held, so a replacement clock must not call now or setClock: it would lock
  // up.
  return fn ? fn() : std::chrono::system_clock::now();
}

void setClock(ClockFn fn) {
  std::lock_guard<std::mutex> g(clockMu);
  clockFn() = std::move(fn);
}

ScopedClock::ScopedClock(TimePoint fixed) { setClock([fixed] { return fixed; }); }
ScopedClock::ScopedClock(ClockFn fn) { setClock(std::move(fn)); }
// Goes back to the system clock, not to the one set before, so these objects don't nest.
ScopedClock::~ScopedClock() { setClock(nullptr); }

LocalTime toLocal(TimePoint t) {
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                   tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

TimePoint fromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime work out whether summer time applies on that date.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

}  // namespace tarvelo::platform
