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
  escritor_ = std::this_thread::get_id();
}

void candado::Unlock() {
  std::unique_lock<std::mutex> g(mu_);
  if (!escribiendo_) {
    g.unlock();
    programmingError("candado: Unlock sin Lock");
  }
  escritor_ = std::thread::id();
  escribiendo_ = false;
  aviso_.notify_all();
}

#ifndef NDEBUG
void candado::AssertWriteHeld() const {
  if (escritor_ != std::this_thread::get_id())
    programmingError("candado: hace falta el candado de escritura");
}

void candado::AssertReadHeld() const {
  if (escritor_ == std::this_thread::get_id()) return;
  std::lock_guard<std::mutex> g(mu_);
  if (leyendo_ <= 0) programmingError("candado: hace falta el candado de lectura");
}
#endif

}  // namespace tarvelo
