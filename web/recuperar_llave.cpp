#include "web/recuperar_llave.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>

#ifndef TARVELO_CLAVE_FABRICANTE
#define TARVELO_CLAVE_FABRICANTE ""
#endif

namespace tarvelo {
namespace {

constexpr int digito(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr bool hexValido(std::string_view h) {
  if (h.empty()) return true;
  if (h.size() != 64) return false;
  for (char c : h)
    if (digito(c) < 0) return false;
  return true;
}
static_assert(hexValido(TARVELO_CLAVE_FABRICANTE),
              "TARVELO_MAKER_PUBKEY: tienen que ser 64 dígitos hexadecimales");

// Byte i of the mask the key is kept under (a small xorshift stream).
constexpr std::array<uint8_t, 32> mascara() {
  std::array<uint8_t, 32> m{};
  uint32_t x = 0x9E3779B9u;
  for (auto& b : m) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x >> 11);
  }
  return m;
}

// The key as the program holds it: evaluated by the compiler, so only the
// scrambled bytes reach the binary, never the setting's text.
consteval std::array<uint8_t, 32> revuelta(std::string_view kHex) {
  std::array<uint8_t, 32> r{};
  if (kHex.empty()) return r;
  auto m = mascara();
  for (size_t i = 0; i < 32; ++i)
    r[i] = static_cast<uint8_t>((digito(kHex[2 * i]) << 4 | digito(kHex[2 * i + 1])) ^ m[i]);
  return r;
}
constexpr auto kRevuelta = revuelta(TARVELO_CLAVE_FABRICANTE);
constexpr bool kHayLlave = sizeof(TARVELO_CLAVE_FABRICANTE) > 1;

std::mutex mu;
std::function<std::string()>& fuente() {
  static std::function<std::string()> f;
  return f;
}

}  // namespace

std::string pubKey() {
  if (!kHayLlave) return {};
  auto m = mascara();
  std::string k(32, '\0');
  for (size_t i = 0; i < 32; ++i) k[i] = static_cast<char>(kRevuelta[i] ^ m[i]);
  return k;
}

std::string llaveFabricante() {
  std::function<std::string()> f;
  {
    std::lock_guard g(mu);
    f = fuente();
  }
  return f ? f() : pubKey();
}

void fijarLlaveParaPruebas(std::function<std::string()> fn) {
  std::lock_guard g(mu);
  fuente() = std::move(fn);
}

}  // namespace tarvelo
