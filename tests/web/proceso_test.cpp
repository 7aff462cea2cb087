/*
 * Checks which addresses lanURLsDe offers to other computers on the network, using invented
 * adapters instead of the machine's own. Each row lists adapters and the exact URLs expected, so
 * order matters as well as content.
 */
#include "web/proceso.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

using platform::direccionDe;
using platform::InterfazRed;

InterfazRed red(std::string nombre, std::vector<std::string> dirs, bool arriba = true,
                bool loop = false) {
  // The fields are filled by position: name, up, loopback, addresses.
  InterfazRed i{std::move(nombre), arriba, loop, {}};
  for (const auto& d : dirs) i.dirs.push_back(direccionDe(d));
  return i;
}

TEST(LanURLs, PrivateAddressesOfRealAdaptersHomeNetworksFirstAtMostTwo) {
  auto sinMascara = red("eth9", {"192.168.9.9"});
  // The address is private and would be offered if it had a mask, so this row tests the mask
  // alone.
  sinMascara.dirs[0].conMascara = false;
  struct {
    const char* caso;
    std::vector<InterfazRed> ifs;
    std::vector<std::string> espera;
  } casos[] = {
      {"172 after 192",
       {red("eth0", {"172.20.1.5"}), red("wlan0", {"192.168.0.10"})},
       {"http://192.168.0.10:8080", "http://172.20.1.5:8080"}},
      {"only virtual adapters",
       {red("vEthernet (Default Switch)", {"172.17.0.1"}), red("vboxnet0", {"192.168.56.1"}),
        red("docker0", {"172.17.0.1"}), red("br-12ab", {"10.1.0.1"}), red("wg0", {"10.8.0.2"}),
        red("Tailscale", {"10.64.0.1"})},
       {}},
      {"three private addresses: two",
       {red("eth0", {"10.0.0.5", "192.168.1.2"}), red("eth1", {"192.168.2.2"})},
       {"http://10.0.0.5:8080", "http://192.168.1.2:8080"}},
      {"public, link-local, IPv6 and the edges of 172.16/12 left out",
       {red("eth0",
            {"8.8.8.8", "169.254.1.1", "fe80::1", "172.15.0.1", "172.32.0.1", "172.31.9.9"})},
       {"http://172.31.9.9:8080"}},
      {"IPv4 written as IPv6", {red("eth0", {"::ffff:10.1.2.3"})}, {"http://10.1.2.3:8080"}},
      {"down, loopback and maskless skipped",
       {red("eth0", {"10.0.0.1"}, false), red("lo", {"127.0.0.1", "10.9.9.9"}, true, true),
        sinMascara},
       {}},
  };
  for (const auto& c : casos) EXPECT_EQ(lanURLsDe(c.ifs, "8080"), c.espera) << c.caso;
  EXPECT_EQ(lanURLsDe({red("eth0", {"10.0.0.1"})}, "9000"),
            std::vector<std::string>{"http://10.0.0.1:9000"});
}

}  // namespace
}  // namespace tarvelo
