/*
 * Signs a product name, a price and a day, and compares a posted signature with the expected one.
 * firmaPrecio supplies the process key and today's date to firmaPrecioCon, which does the hashing.
 * The key is the only state the calls share.
 */
#include "sales/firma_precio.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <mutex>

#include "platform/random.h"
#include "store/folding.h"
#include "store/formats.h"

namespace tarvelo {
namespace {

constexpr size_t kLargoClave = 32;
// 24 hex characters carry 12 of the 32 MAC bytes.
constexpr size_t kLargoFirma = 24;

std::once_flag claveLista;
std::string clave;  // written once under claveLista, read-only afterwards

const std::string& claveProceso() {
  // Threads that arrive during the first draw wait here, so none reads a half-written key.
  std::call_once(claveLista, [] { clave = platform::randomBytes(kLargoClave); });
  return clave;
}

}  // namespace

void prepararClaveFirma() { claveProceso(); }

std::string firmaPrecioCon(std::string_view k, std::string_view nombre, double precio,
                           std::string_view hoy) {
  std::string msg = minusculas(recorta(nombre));
  msg += '|';
  msg += fstr(precio);
  msg += '|';
  msg += hoy;
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), k.data(), static_cast<int>(k.size()),
       reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), mac, &n);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(kLargoFirma);
  // Each byte gives two characters, high half first: 0xa7 becomes "a7".
  for (unsigned int i = 0; i < n && out.size() < kLargoFirma; ++i) {
    out += kHex[mac[i] >> 4];
    out += kHex[mac[i] & 15];
  }
  return out;
}

std::string firmaPrecio(std::string_view nombre, double precio) {
  return firmaPrecioCon(claveProceso(), nombre, precio, today());
}

bool firmaCoincide(std::string_view esperada, std::string_view dada) {
  // An empty expected signature matches nothing, not even an empty posted one.
  if (esperada.size() != dada.size() || esperada.empty()) return false;
  return CRYPTO_memcmp(esperada.data(), dada.data(), esperada.size()) == 0;
}

}  // namespace tarvelo
