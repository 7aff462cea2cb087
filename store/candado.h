// candado: the store lock, a readers/writer lock with no priority for waiting
// writers.
//
// A reader waits only for a writer that holds the lock, never for one that is
// waiting, so a task holding the read lock may take it again, and the session
// mutex may nest with the read lock in either order. A task holding the write
// lock must never ask for either lock again. Misuse (RUnlock without RLock,
// Unlock without Lock) is a programming error: the process ends with
// "candado: RUnlock sin RLock" or "candado: Unlock sin Lock".
#pragma once

#include <condition_variable>
#include <mutex>

namespace tarvelo {

class candado {
 public:
  void RLock();
  void RUnlock();
  void Lock();
  void Unlock();

 private:
  std::mutex mu_;
  std::condition_variable aviso_;
  int leyendo_ = 0;
  bool escribiendo_ = false;
};

// Scoped holds, released on every way out.
class LecturaGuard {
 public:
  explicit LecturaGuard(candado& c) : c_(c) { c_.RLock(); }
  ~LecturaGuard() { c_.RUnlock(); }
  LecturaGuard(const LecturaGuard&) = delete;
  LecturaGuard& operator=(const LecturaGuard&) = delete;

 private:
  candado& c_;
};

class EscrituraGuard {
 public:
  explicit EscrituraGuard(candado& c) : c_(c) { c_.Lock(); }
  ~EscrituraGuard() { c_.Unlock(); }
  EscrituraGuard(const EscrituraGuard&) = delete;
  EscrituraGuard& operator=(const EscrituraGuard&) = delete;

 private:
  candado& c_;
};

}  // namespace tarvelo
