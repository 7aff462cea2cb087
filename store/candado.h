// candado: the store lock, a readers/writer lock that serves a waiting writer
// after the readers already inside, and the readers that waited for a writer
// before the next writer.
//
// A writer takes the writers' turn first (one writer at a time, for its
// change), then holds back readers that arrive later and waits only for the
// readers that held the lock when it took the turn. A thread that already
// holds the read lock takes it again at once, even while a writer waits (page
// handlers read again through the renderer); nested reads are counted per
// thread. When a writer ends its hold, the readers that waited for it enter
// before another writer takes the turn, so neither side starves while the
// other keeps coming: the leader of a group write and the writers answered by
// it (store/grupo.h) read once the change in progress is made, not after every
// writer queued behind it.
//
// Every change of the document ends through escribirCambio (store/escribir.h):
// handlers take the write lock, change, and call it. Writes go to the file in
// groups (store/grupo.h): the writer gives up the write lock as soon as its
// change is in memory and declared (soltarEscritura: the revision moves then),
// so the next writer changes memory, checked against this change, while a
// durable write is in progress; the changes made meanwhile go to the file
// together in the next single write. The bytes of a write are taken under the
// read lock (one consistent revision) and written with no lock held. The writer
// is answered once the write holding its change is durable or failed, and then
// holds the read lock (leerTrasEscribir) until its guard's Unlock: it may read
// the document to render its answer (later writers' changes included), and
// changes nothing more. A failed write is undone (newest change first, every
// change not yet durable) by whoever next takes the write lock for it.
//
// What readers see: the document in memory, which may hold changes not yet
// durable (as in the save hold before groups); a write that fails takes them
// back out. The save hold (guardar, retomar) stays for callers that write the
// file themselves: other writers wait for the turn, readers enter.
//
// A task holding the write lock or the save hold must never ask for the read or
// the write lock again. Lock order with the application's session mutex (smu,
// web/app.h): the store lock first, then smu; smu is never held while any mode
// of the store lock is requested. That order is what makes nested reads safe
// now that readers wait behind a waiting writer.
// escribirCambio asks for the read lock again after its write (and, to undo a
// failed write, the write lock): neither smu nor the year-archive cache may be
// held when it is called. The commit queue's own mutex (store/grupo.h) comes
// after the store lock and takes none.
//
// revision() moves each time a write hold ends (Unlock or soltarEscritura from
// the write lock, or guardar): derived data of the document is kept per
// revision (store/derivados.h). A failed write moves it twice (when its writer
// gave up the lock, and when the hold that undid it ends), each time for the
// parts the changes declared only.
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

  // Write lock -> nothing, for this thread's guard to end later: the write
  // hold ends now (the revision moves) and the thread may wait holding no
  // lock. leerTrasEscribir then takes the read lock, which the guard's Unlock
  // ends. Only escribirCambio's path (store/grupo.h) uses them.
  void soltarEscritura();
  void leerTrasEscribir();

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
  int esperanLeer_ = 0;       // readers waiting for a writer to end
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

// The write lock; Unlock on the way out ends the save hold too, or the read
// hold escribirCambio leaves its caller in.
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
