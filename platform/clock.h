// The program's one source of the current moment.
//
// Everything that asks "what time is it" (today's date, change-log stamps,
// session expiry, backup names) goes through now(), so tests can pin the clock.
// Local calendar fields follow the process time zone (TZ), as the shop's
// computer does; tests pin TZ so dates never depend on the machine.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace tarvelo::platform {

using TimePoint = std::chrono::system_clock::time_point;
using ClockFn = std::function<TimePoint()>;

// The current moment: the system clock unless a test replaced it. Thread-safe.
TimePoint now();

// Replaces the clock for the whole process; an empty function restores the
// system clock. Thread-safe.
void setClock(ClockFn fn);

// Pins the clock to a fixed moment until the object goes away.
class ScopedClock {
 public:
  explicit ScopedClock(TimePoint fixed);
  explicit ScopedClock(ClockFn fn);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

// Calendar fields of a moment in local time.
struct LocalTime {
  int year = 0, month = 0, day = 0;      // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;  // 0..23, 0..59, 0..60
  int weekday = 0;                       // 0 = Sunday
};

LocalTime toLocal(TimePoint t);
// The moment of a local date and time; fields out of range are normalised as mktime does.
TimePoint fromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace tarvelo::platform
