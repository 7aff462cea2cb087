#include "store/candado.h"

#include <cstdio>
#include <cstdlib>

namespace tarvelo {
namespace {

[[noreturn]] void programmingError(const char* msg) {
  std::fprintf(stderr, "%s\n", msg);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void candado::RLock() {
  std::unique_lock<std::mutex> g(mu_);
  aviso_.wait(g, [this] { return !escribiendo_; });
  ++leyendo_;
}

void candado::RUnlock() {
  std::unique_lock<std::mutex> g(mu_);
  if (leyendo_ <= 0) {
    g.unlock();
    programmingError("candado: RUnlock sin RLock");
  }
  if (--leyendo_ == 0) aviso_.notify_all();
}

void candado::Lock() {
  std::unique_lock<std::mutex> g(mu_);
  aviso_.wait(g, [this] { return !escribiendo_ && leyendo_ == 0; });
  escribiendo_ = true;
}

void candado::Unlock() {
  std::unique_lock<std::mutex> g(mu_);
  if (!escribiendo_) {
    g.unlock();
    programmingError("candado: Unlock sin Lock");
  }
  escribiendo_ = false;
  aviso_.notify_all();
}

}  // namespace tarvelo
