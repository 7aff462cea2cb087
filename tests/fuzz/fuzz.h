// What the libFuzzer targets here share: the input as bytes, and the check of
// a property that must hold. A failed check aborts, so libFuzzer stops, keeps
// the input and shows where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace tarvelo::fuzz {

inline void exigir(bool c) {
  if (!c) std::abort();
}

inline std::string_view bytesDe(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tarvelo::fuzz
