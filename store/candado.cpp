#include "store/candado.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tarvelo {
namespace {

[[noreturn]] void programmingError(const char* msg) {
  std::fprintf(stderr, "%s\n", msg);
  std::fflush(stderr);
  std::abort();
}

// The read holds of this thread, per lock: a thread that already reads may
// read again past a waiting writer. Entries leave when their count is 0.
thread_local std::vector<std::pair<const candado*, int>> lecturasHilo;

int* lecturasDe(const candado* c) {
  for (auto& [k, n] : lecturasHilo)
    if (k == c) return &n;
  return nullptr;
}

// Whether this thread holds the year-archive cache's mutex (Store::cmu), which
// comes after the store lock in the lock order.
thread_local int cacheTomada = 0;

// The locks whose write hold this thread gave up inside escribirCambio: the
// caller's guard still ends it, and its Unlock then ends the read hold the
// thread took after its write was durable.
thread_local std::vector<const candado*> cedidasHilo;

bool cedida(const candado* c) {
  return std::find(cedidasHilo.begin(), cedidasHilo.end(), c) != cedidasHilo.end();
}

void ordenConCache() {
#ifndef NDEBUG
  if (cacheTomada > 0) programmingError("candado: pedido con la caché de archivos tomada");
#endif
}

}  // namespace

void marcarCacheArchivos(bool tomada) { cacheTomada += tomada ? 1 : -1; }

bool candado::leyendoEsteHilo() const {
  const int* n = lecturasDe(this);
  return n && *n > 0;
}

bool candado::escribiendo() const {
  std::lock_guard<std::mutex> g(mu_);
  return escribiendo_;
}

void candado::RLock() {
  ordenConCache();
  int* mias = lecturasDe(this);
  std::unique_lock<std::mutex> g(mu_);
  if (!mias || *mias == 0) {
    // A writer holding the turn keeps new readers out, except while it saves.
    auto dentro = [this] { return !escribiendo_ && (!turno_ || guardando_); };
    if (!dentro()) {
      ++esperanLeer_;
      aviso_.wait(g, dentro);
      if (--esperanLeer_ == 0) aviso_.notify_all();  // a writer may take the turn now
    }
  }
  ++leyendo_;
  g.unlock();
  if (mias)
    ++*mias;
  else
    lecturasHilo.emplace_back(this, 1);
}

void candado::RUnlock() {
  std::unique_lock<std::mutex> g(mu_);
  if (leyendo_ <= 0) {
    g.unlock();
    programmingError("candado: RUnlock sin RLock");
  }
  if (--leyendo_ == 0) aviso_.notify_all();
  g.unlock();
  if (int* mias = lecturasDe(this); mias && --*mias <= 0) {
    lecturasHilo.erase(std::remove_if(lecturasHilo.begin(), lecturasHilo.end(),
                                      [this](const auto& e) { return e.first == this; }),
                       lecturasHilo.end());
  }
}

void candado::Lock() {
  ordenConCache();
  std::unique_lock<std::mutex> g(mu_);
  // The readers that waited for the last writer go in before the next one.
  aviso_.wait(g, [this] { return !turno_ && esperanLeer_ == 0; });
  turno_ = true;
  aviso_.wait(g, [this] { return leyendo_ == 0; });
  escribiendo_ = true;
  escritor_ = std::this_thread::get_id();
}

void candado::terminarEscritura() {
  if (alTerminarEscritura) alTerminarEscritura();
  revision_.fetch_add(1, std::memory_order_acq_rel);
}

void candado::guardar() {
  std::unique_lock<std::mutex> g(mu_);
  if (!escribiendo_) {
    g.unlock();
    programmingError("candado: guardar sin Lock");
  }
  terminarEscritura();
  escribiendo_ = false;
  guardando_ = true;
  aviso_.notify_all();
}

void candado::retomar() {
  std::unique_lock<std::mutex> g(mu_);
  if (!guardando_) {
    g.unlock();
    programmingError("candado: retomar sin guardar");
  }
  guardando_ = false;
  aviso_.wait(g, [this] { return leyendo_ == 0; });
  escribiendo_ = true;
}

void candado::soltarEscritura() {
  Unlock();
  cedidasHilo.push_back(this);
}

void candado::leerTrasEscribir() { RLock(); }

void candado::Unlock() {
  if (escritor_ != std::this_thread::get_id() && cedida(this)) {
    std::erase(cedidasHilo, this);
    RUnlock();
    return;
  }
  std::unique_lock<std::mutex> g(mu_);
  if (escribiendo_) {
    terminarEscritura();
    escribiendo_ = false;
  } else if (guardando_) {
    guardando_ = false;
  } else {
    g.unlock();
    programmingError("candado: Unlock sin Lock");
  }
  escritor_ = std::thread::id();
  turno_ = false;
  aviso_.notify_all();
}

#ifndef NDEBUG
void candado::AssertWriteHeld() const {
  std::lock_guard<std::mutex> g(mu_);
  if (!escribiendo_ || escritor_ != std::this_thread::get_id())
    programmingError("candado: hace falta el candado de escritura");
}

void candado::AssertSaveHeld() const {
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
