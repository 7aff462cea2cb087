/*
 * Derives a short code from the machine identifier and keeps one code for the process behind a
 * mutex; readers get a copy.
 */
#include "web/equipo.h"

#include <openssl/sha.h>

#include <mutex>

namespace tarvelo {

namespace {
std::mutex mu;
std::string kept;
}  // namespace

std::string machineCode(std::string_view machineId) {
  std::string datos = "tv|";
  datos.append(machineId);
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(datos.data()), datos.size(), d);
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // A dash goes before bytes 2, 4 and 6: digest bytes 3F 2A 09 BC begin the code as 3F2A-09BC.
  for (int i = 0; i < 8; ++i) {
    if (i > 0 && i % 2 == 0) out += '-';
    out += hex[d[i] >> 4];
    out += hex[d[i] & 15];
  }
  return out;
}

std::string codigoComputadora() {
  std::lock_guard g(mu);
  return kept;
}

void fijarCodigoComputadora(std::string codigo) {
  std::lock_guard g(mu);
  kept = std::move(codigo);
}

}  // namespace tarvelo
