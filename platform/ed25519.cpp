/*
 * Verifies one signature in a single pass: the lengths are checked first, then the raw key becomes
 * an OpenSSL key object and the message is verified in one call, with a failure at any step giving
 * false.
 */
#include "platform/ed25519.h"

#include <openssl/evp.h>

#include <memory>

namespace tarvelo::platform {

bool verificarEd25519(std::string_view llave, std::string_view mensaje, std::string_view firma) {
  if (llave.size() != kEd25519Llave || firma.size() != kEd25519Firma) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pk(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                  reinterpret_cast<const unsigned char*>(llave.data()),
                                  llave.size()),
      EVP_PKEY_free);
  if (!pk) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx) return false;
  // Ed25519 takes no digest: the whole message goes to one DigestVerify.
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pk.get()) != 1) return false;
  // The call can also give a negative number on an error, so only 1 counts as valid; a plain truth
  // test would take that negative for a match.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.data()),
                          firma.size(), reinterpret_cast<const unsigned char*>(mensaje.data()),
                          mensaje.size()) == 1;
}

}  // namespace tarvelo::platform
