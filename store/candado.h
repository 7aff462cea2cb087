// candado: the store lock, a readers/writer lock with no priority for waiting
// writers.
//
// A reader waits only for a writer that holds the lock, never for one that is
// waiting, so a task holding the read lock may take it again, and the session
// mutex may nest with the read lock in either order. A task holding the write
// lock must never ask for either lock again. Misuse (RUnlock without RLock,
// Unlock without Lock) is a programming error: the process ends with
// "candado: RUnlock sin RLock" or "candado: Unlock sin Lock".
//
// A function whose header says its caller holds the lock checks it first with
// AssertWriteHeld or AssertReadHeld (as LevelDB's Mutex::AssertHeld): in Debug
// builds a caller without the lock ends the process with "candado: hace falta
// el candado de escritura" (or "de lectura"); Release builds check nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvelo {

class candado {
 public:
  void RLock();
  void RUnlock();
  void Lock();
  void Unlock();

#ifdef NDEBUG
  void AssertWriteHeld() const {}
  void AssertReadHeld() const {}
#else
  // The calling thread holds the write lock.
  void AssertWriteHeld() const;
  // The calling thread holds the write lock, or the read lock is held. Readers
  // are not counted per thread, so this one cannot tell whose read it is.
  void AssertReadHeld() const;
#endif

 private:
  mutable std::mutex mu_;
  std::condition_variable aviso_;
  int leyendo_ = 0;
  bool escribiendo_ = false;
  // The thread holding the write lock; none while nobody writes.
  std::atomic<std::thread::id> escritor_{};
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
