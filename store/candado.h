// candado: the store lock, a readers/writer lock that serves a waiting writer
// after the readers already inside.
//
// A writer takes the writers' turn first (one writer at a time, for its change
// and for its file write), then holds back readers that arrive later and waits
// only for the readers that held the lock when it took the turn. A thread that
// already holds the read lock takes it again at once, even while a writer
// waits (page handlers read again through the renderer); nested reads are
// counted per thread.
//
// A writer that has applied its change may let readers in while it writes the
// file (guardar: the save hold): other writers still wait for the turn, and the
// writer can take the lock back for itself (retomar) to undo its change when
// the write fails. Unlock ends the hold from either state.
//
// Every change of the document ends through escribirCambio (store/escribir.h),
// the one place that moves a writer into the save hold and back: handlers take
// the write lock, change, and call it; none calls guardar or retomar itself.
// So every save lets readers in while the file is written (the checkout, the
// quotes, the bag opening and the user pages used to keep them out), and a
// failed one is undone only after the readers of the changed document left.
//
// A task holding the write lock or the save hold must never ask for the read or
// the write lock again. Lock order with the application's session mutex (smu,
// web/app.h): the store lock first, then smu; smu is never held while any mode
// of the store lock is requested. That order is what makes nested reads safe
// now that readers wait behind a waiting writer.
//
// revision() moves each time a write hold ends (Unlock from the write lock, or
// guardar): derived data of the document is kept per revision (store/derivados.h).
// A failed write moves it twice (at guardar, and at Unlock after the undo),
// each time for the parts the change declared only.
// alTerminarEscritura runs at that moment, still under the write lock.
//
// Misuse (RUnlock without RLock, Unlock without Lock) is a programming error:
// the process ends with "candado: RUnlock sin RLock" or "candado: Unlock sin Lock".
//
// A function whose header says its caller holds the lock checks it first with
// AssertWriteHeld, AssertSaveHeld or AssertReadHeld (as LevelDB's
// Mutex::AssertHeld): in Debug builds a caller without the lock ends the
// process with "candado: hace falta el candado de escritura" (or "de
// lectura"); Release builds check nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvelo {

class candado {
 public:
  void RLock();
  void RUnlock();
  void Lock();
  void Unlock();

  // Write lock -> save hold: readers may enter again; other writers still wait.
  void guardar();
  // Save hold -> write lock again: waits for the readers inside to leave.
  void retomar();

  // Moves each time a write hold ends; readable under any hold of the lock.
  uint64_t revision() const { return revision_.load(std::memory_order_acquire); }

  // Runs when a write hold ends, before the revision moves, under the write
  // lock. Set once, before the lock is shared between threads.
  std::function<void()> alTerminarEscritura;

  // Whether the calling thread holds the read lock.
  bool leyendoEsteHilo() const;
  // Whether some writer holds the write lock now (not its save hold).
  bool escribiendo() const;

#ifdef NDEBUG
  void AssertWriteHeld() const {}
  void AssertSaveHeld() const {}
  void AssertReadHeld() const {}
#else
  // The calling thread holds the write lock (it may change the document).
  void AssertWriteHeld() const;
  // The calling thread holds the write lock or its save hold (nobody else can
  // change the document: enough to write it to the file).
  void AssertSaveHeld() const;
  // The calling thread holds the write lock or the save hold, or the read lock
  // is held.
  void AssertReadHeld() const;
#endif

 private:
  void terminarEscritura();  // caller holds mu_ and the write lock

  mutable std::mutex mu_;
  std::condition_variable aviso_;
  int leyendo_ = 0;           // read holds now, nested ones included
  bool escribiendo_ = false;  // a writer holds the write lock
  bool turno_ = false;        // a writer holds the writers' turn (waiting, writing or saving)
  bool guardando_ = false;    // the turn's writer is in the save hold
  std::atomic<uint64_t> revision_{0};
  // The thread holding the writers' turn once it writes or saves; none otherwise.
  std::atomic<std::thread::id> escritor_{};
};

// Kept by the guard of the year-archive cache (store/archivo_cierre.h): while
// a thread holds it, RLock and Lock from that thread are a programming error
// in debug builds ("candado: pedido con la caché de archivos tomada").
void marcarCacheArchivos(bool tomada);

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

// The write lock; Unlock on the way out ends the save hold too.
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
