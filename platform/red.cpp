/*
 * Folds the per-address entries of getifaddrs into one record per interface name, and parses
 * address text into the same address type. The list from the system is freed here, after its bytes
 * have been copied out.
 */
#include "platform/red.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace tarvelo::platform {

std::vector<InterfazRed> interfacesRed() {
  std::vector<InterfazRed> out;
  ifaddrs* lista = nullptr;
  if (getifaddrs(&lista) != 0) return out;
  // An interface with an IPv4 and an IPv6 address comes up at least twice in this list. The record
  // made at its first entry is found again by name and keeps the flags of that entry.
  for (ifaddrs* i = lista; i; i = i->ifa_next) {
    if (!i->ifa_name) continue;
    InterfazRed* it = nullptr;
    for (auto& x : out)
      if (x.nombre == i->ifa_name) it = &x;
    if (!it) {
      out.push_back(InterfazRed{
          i->ifa_name, (i->ifa_flags & IFF_UP) != 0, (i->ifa_flags & IFF_LOOPBACK) != 0, {}});
      // This pointer holds for the current pass only, since a later push_back may move the
      // elements.
      it = &out.back();
    }
    if (!i->ifa_addr) continue;
    DireccionRed d;
    d.conMascara = i->ifa_netmask != nullptr;
    if (i->ifa_addr->sa_family == AF_INET) {
      const auto* sa = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
      std::memcpy(d.b.data(), &sa->sin_addr, 4);
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      const auto* sa = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
      d.v6 = true;
      std::memcpy(d.b.data(), &sa->sin6_addr, 16);
    } else {
      continue;  // link-layer entries carry no IP address
    }
    it->dirs.push_back(d);
  }
  freeifaddrs(lista);
  return out;
}

DireccionRed direccionDe(std::string_view texto) {
  DireccionRed d;
  d.conMascara = true;
  std::string t(texto);
  if (inet_pton(AF_INET, t.c_str(), d.b.data()) == 1) return d;
  d.v6 = true;
  d.b = {};
  if (inet_pton(AF_INET6, t.c_str(), d.b.data()) != 1) d.b = {};
  return d;
}

}  // namespace tarvelo::platform
