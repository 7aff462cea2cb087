// The cryptographic random source: salts, session tokens, unlock nonces.
//
// Bytes come from OpenSSL's RAND_bytes unless a test replaced the source with
// setRandom/ScopedRandom (process-wide, thread-safe). A failing source is not
// something the program can go on without: randomBytes throws std::runtime_error.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tarvelo::platform {

// Fills n bytes at out.
using RandomFn = std::function<void(unsigned char* out, std::size_t n)>;

// Fills out[0..n) with random bytes.
void randomBytes(unsigned char* out, std::size_t n);
// n random bytes as a byte string.
std::string randomBytes(std::size_t n);

// Replaces the source for the whole process; an empty function restores RAND_bytes.
void setRandom(RandomFn fn);

// Replaces the source until the object goes away.
class ScopedRandom {
 public:
  explicit ScopedRandom(RandomFn fn);
  ~ScopedRandom();
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;
};

}  // namespace tarvelo::platform
