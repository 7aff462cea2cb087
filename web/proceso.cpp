/*
 * Turns the machine's network interfaces into a short list of web addresses, and holds the
 * process-wide slots for the server and the update refresh. One mutex guards both slots, and the
 * getters return copies, so a caller keeps working on its own pointer or function after the lock
 * is gone. Stopping is a SIGTERM to the own process, gated by an atomic flag that storing the
 * server turns on.
 */
#include "web/proceso.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "store/folding.h"

namespace tarvelo {

using namespace std::chrono_literals;

std::vector<std::string> lanURLsDe(const std::vector<platform::InterfazRed>& ifs,
                                   const std::string& port) {
  // Compared as prefixes of the lower-cased interface name, so entries must be in lower case:
  // "vEthernet (x)" falls under "vethernet".
  static const char* virtuales[] = {
      "docker",    "br-",       "veth",     "virbr", "vmnet", "vbox", "virtualbox", "vmware",
      "tailscale", "tun",       "tap",      "zt",    "lxc",   "lxd",  "cni",        "flannel",
      "wg",        "vethernet", "loopback", "utun",  "awdl",  "llw",  "bridge"};
  std::vector<std::string> primeras, segundas;
  for (const auto& i : ifs) {
    if (!i.arriba || i.loopback) continue;
    const std::string nombre = minusculasAscii(i.nombre);
    bool virtual_ = false;
    for (const char* v : virtuales)
      if (nombre.starts_with(v)) virtual_ = true;
    if (virtual_) continue;
    for (const auto& d : i.dirs) {
      if (!d.conMascara) continue;
      const uint8_t* b = d.b.data();
      if (d.v6) {
        // An IPv6 entry counts only when it is an IPv4-mapped address (::ffff:a.b.c.d); its last
        // four bytes are then read as plain IPv4 below.
        static const uint8_t mapeada[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(b, mapeada, 12) != 0) continue;
        b += 12;
      }
      // The mask keeps 172.16 to 172.31: 20 & 0xf0 is 16 and passes, 32 & 0xf0 is 32 and does not.
      bool diez = b[0] == 10, c192 = b[0] == 192 && b[1] == 168,
           c172 = b[0] == 172 && (b[1] & 0xf0) == 16;
      if (!diez && !c192 && !c172) continue;
      std::string url = "http://" + std::to_string(b[0]) + "." + std::to_string(b[1]) + "." +
                        std::to_string(b[2]) + "." + std::to_string(b[3]) + ":" + port;
      (c172 ? segundas : primeras).push_back(url);
    }
  }
  primeras.insert(primeras.end(), segundas.begin(), segundas.end());
  // Cut after joining, so a 172.x address only fills a place the others left free.
  if (primeras.size() > 2) primeras.resize(2);
  return primeras;
}

std::vector<std::string> lanURLs(const std::string& port) {
  return lanURLsDe(platform::interfacesRed(), port);
}

namespace {

std::mutex procMu;
std::shared_ptr<Servidor> servidorProc;
std::function<void()> refresco;
std::atomic<bool> sirviendo{false};

}  // namespace

std::shared_ptr<Servidor> servidorDelProceso() {
  std::lock_guard g(procMu);
  return servidorProc;
}

void fijarServidorDelProceso(std::shared_ptr<Servidor> srv) {
  {
    std::lock_guard g(procMu);
    servidorProc = std::move(srv);
  }
  // Set after the slot is written, so a thread that sees the flag also finds the slot filled.
  sirviendo = true;
}

void fijarRefrescoActualizaciones(std::function<void()> f) {
  std::lock_guard g(procMu);
  refresco = std::move(f);
}

std::function<void()> refrescoActualizaciones() {
  std::lock_guard g(procMu);
  return refresco;
}

void pedirFin() {
  if (sirviendo) ::kill(::getpid(), SIGTERM);
}

void salirPronto() {
  // The thread captures nothing and is detached, so the caller can return and finish its answer at
  // once.
  std::thread([] {
    std::this_thread::sleep_for(400ms);
    pedirFin();
  }).detach();
}

}  // namespace tarvelo
