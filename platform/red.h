// The network interfaces of this computer with their flags and addresses, in
// the order the system lists them (getifaddrs), one entry per interface.
//
// Reading never fails: an error gives an empty list. No shared state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelo::platform {

struct DireccionRed {
  bool v6 = false;              // an IPv6 address (IPv4 ones use the first 4 bytes)
  std::array<uint8_t, 16> b{};  // the address bytes, network order
  bool conMascara = false;      // the system gave a network mask with it
};

struct InterfazRed {
  std::string nombre;
  bool arriba = false;    // IFF_UP
  bool loopback = false;  // IFF_LOOPBACK
  std::vector<DireccionRed> dirs;
};

std::vector<InterfazRed> interfacesRed();

// An address from its text ("192.168.0.10", "::ffff:10.0.0.2"); conMascara set.
// A text that is no address gives an IPv6 address of zeros.
DireccionRed direccionDe(std::string_view texto);

}  // namespace tarvelo::platform
