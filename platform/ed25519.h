// Ed25519 signature checks (RFC 8032, plain Ed25519: no context, no
// pre-hashing) over OpenSSL.
//
// The program only verifies: the private keys that sign unlock codes and
// releases belong to the maker and never reach this code. Pure functions,
// safe from any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvelo::platform {

inline constexpr std::size_t kEd25519Llave = 32;  // public key bytes
inline constexpr std::size_t kEd25519Firma = 64;  // signature bytes

// True when firma is a valid signature of mensaje under the public key llave.
// A key or signature of the wrong length, a key that is not a curve point or
// a non-canonical signature gives false.
bool verificarEd25519(std::string_view llave, std::string_view mensaje, std::string_view firma);

}  // namespace tarvelo::platform
