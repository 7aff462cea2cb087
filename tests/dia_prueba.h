// The day the shop fixtures pin as today. One day for every fixture, so
// tests that combine fixtures never disagree about what "today" is.
#pragma once

namespace tarvelo::prueba {

inline constexpr const char* kHoy = "2025-06-15";

}  // namespace tarvelo::prueba
