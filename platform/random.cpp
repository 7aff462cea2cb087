/*
 * Fills buffers from RAND_bytes or from a replacement kept behind a mutex. The source is copied
 * under the lock and run outside it, so a replacement must bear calls from several threads at
 * once.
 */
#include "platform/random.h"

#include <openssl/rand.h>

#include <climits>
#include <mutex>
#include <stdexcept>

namespace tarvelo::platform {
namespace {

std::mutex randomMu;
RandomFn& randomFn() {
  static RandomFn fn;
  return fn;
}

void opensslBytes(unsigned char* out, std::size_t n) {
  while (n > 0) {
    // RAND_bytes takes an int count, so larger requests go in pieces of at most INT_MAX bytes.
    int chunk = n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
    if (RAND_bytes(out, chunk) != 1) throw std::runtime_error("RAND_bytes falló");
    out += chunk;
    n -= static_cast<std::size_t>(chunk);
  }
}

}  // namespace

void randomBytes(unsigned char* out, std::size_t n) {
  RandomFn fn;
  {
    std::lock_guard<std::mutex> g(randomMu);
    fn = randomFn();
  }
  if (fn) {
    fn(out, n);
  } else {
    opensslBytes(out, n);
  }
}

std::string randomBytes(std::size_t n) {
  std::string b(n, '\0');
  randomBytes(reinterpret_cast<unsigned char*>(b.data()), n);
  return b;
}

void setRandom(RandomFn fn) {
  std::lock_guard<std::mutex> g(randomMu);
  randomFn() = std::move(fn);
}

ScopedRandom::ScopedRandom(RandomFn fn) { setRandom(std::move(fn)); }
// Goes back to RAND_bytes and not to an earlier replacement.
ScopedRandom::~ScopedRandom() { setRandom(nullptr); }

}  // namespace tarvelo::platform
