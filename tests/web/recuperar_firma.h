// Test-only signing of unlock codes: a key pair made at run time (never a
// stored private key) and codes signed with it as the maker's tool would.
#pragma once

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "web/recuperar_codigo.h"

namespace tarvelo::prueba {

class LlavesPrueba {
 public:
  LlavesPrueba() : k_(nuevo(), EVP_PKEY_free) {}

  // The raw 32-byte public key.
  std::string publica() const {
    std::string out(32, '\0');
    size_t n = out.size();
    if (EVP_PKEY_get_raw_public_key(k_.get(), reinterpret_cast<unsigned char*>(out.data()), &n) !=
            1 ||
        n != 32)
      throw std::runtime_error("no se pudo leer la llave pública");
    return out;
  }

  // The 64-byte signature of the bytes.
  std::string firmar(std::string_view msg) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string sig(64, '\0');
    size_t n = sig.size();
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, k_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(msg.data()), msg.size()) != 1 ||
        n != 64)
      throw std::runtime_error("no se pudo firmar");
    return sig;
  }

  // The unlock code for a computer code and a date.
  std::string codigo(std::string_view mach, std::string_view fecha) const {
    return std::string(kPrefijoDesbloqueo) + base64URL(firmar(mensajeDesbloqueo(mach, fecha)));
  }

 private:
  static EVP_PKEY* nuevo() {
    EVP_PKEY* k = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    if (!k) throw std::runtime_error("no se pudo generar la llave");
    return k;
  }
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k_;
};

}  // namespace tarvelo::prueba
