// The maker's Ed25519 public key: it checks the unlock codes of administrator
// password recovery, and the signed release records of the self-update.
//
// The key is the build setting TARVELO_MAKER_PUBKEY (64 hex digits), never a
// constant of the sources. The program holds it scrambled and rebuilds it at
// each call. A build without the setting has no key: recovery by code is off.
//
// Every use reads the key through a process-wide function value (llaveFabricante),
// which tests replace with a key of their own. Thread-safe.
#pragma once

#include <functional>
#include <string>

namespace tarvelo {

// The build's key: 32 bytes, a new copy at each call; "" when the build has none.
std::string pubKey();

// The key in use: pubKey unless a test put another source in its place.
std::string llaveFabricante();

// Tests only: the key source for the whole process; an empty function restores pubKey.
void fijarLlaveParaPruebas(std::function<std::string()> fn);

}  // namespace tarvelo
