/*
 * Counts the hashes under way and the addresses that hold a turn, both under one mutex. A
 * constructor sleeps until the total is below the limit and its address is free, and the
 * destructor gives both back.
 */
#include "web/login_turnos.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tarvelo {
namespace {

std::mutex mu;
std::condition_variable cv;
std::map<std::string, int, std::less<>> porDireccion;  // guarded by mu
int enCurso = 0;                                       // guarded by mu

}  // namespace

int hashesALaVez() {
  // An unknown processor count (0) still gives 2; 6 processors give 3, and 16 give 4.
  static const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 2, 4);
  return n;
}

TurnoHash::TurnoHash(std::string_view direccion) : dir_(direccion) {
  std::unique_lock g(mu);
  cv.wait(g, [&] { return enCurso < hashesALaVez() && !porDireccion.contains(dir_); });
  ++enCurso;
  porDireccion[dir_] = 1;
}

TurnoHash::~TurnoHash() {
  {
    std::lock_guard g(mu);
    --enCurso;
    porDireccion.erase(dir_);
  }
  // All waiters wake because each also waits for its own address: a single wake-up could go to a
  // thread that still can't start, leaving the free turn unused.
  cv.notify_all();
}

}  // namespace tarvelo
