// Group commit: the writers whose changes wait for the file, and the one
// durable write at a time that takes them there together.
//
// A writer (escribirCambio, store/escribir.h) changes memory under the write
// lock, declares what it touched and joins the queue; then it gives up the
// write lock. When no write is in progress it leads: it takes, under the read
// lock, the bytes of the document as it stands (every change of the queue is
// in them), lets the lock go and writes them durably. Writers that arrive
// meanwhile change memory in turn, each seeing the earlier changes, and wait;
// when the write ends the oldest of them leads the next one, for all that
// queued by then (as LevelDB's writers join one log write). Under steady load
// the writers a write answered come straight back with their next change; the
// next leader waits for them a little (at most a quarter of the last write's
// time, never when that write carried one change), so that one write carries
// both halves instead of each half waiting for a write of its own.
//
// Each writer is answered once the write holding its change is durable. When
// a write fails, every change not yet durable (that write's and those queued
// after it, which were checked against them) is undone newest first under the
// write lock, declared again, and each of those writers gets the error; the
// document is then what datos.json holds. Their Deshacer objects are alive:
// their owners are waiting.
//
// Locks: the queue's mutex comes after the store lock and takes none. Only
// the thread that holds the file's turn (escribiendo) writes datos.json and
// touches Store::escrito: a leader, or a caller of save() under the write
// lock, which first waits for the write in progress (store/store.h), or
// conocerArchivo under the read lock at the start, which names the oldest
// queued writer leader when it gives the turn back (a leader that found the
// turn taken left its writers queued).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/deshacer.h"

namespace tarvelo {

struct Store;

// One writer's change on its way to the file.
struct EnEspera {
  Deshacer* undo = nullptr;
  uint64_t n = 0;      // order of arrival
  bool hecho = false;  // res holds the outcome
  bool lider = false;  // leads the next write
  Status res;
};

struct ColaEscritura {
  std::mutex mu;  // guards everything below
  std::condition_variable aviso;
  std::condition_variable llegada;   // a writer queued (for a leader gathering them)
  std::deque<EnEspera*> pendientes;  // in memory, in no write yet; oldest first
  std::vector<EnEspera*> enVuelo;    // in the write in progress, or in the one that failed
  bool activa = false;               // some leader will write what is queued
  bool escribiendo = false;          // the file's turn is taken (a write is being made)
  bool fallo = false;                // a write failed and its changes wait to be undone
  Status error;                      // why
  uint64_t ultimo = 0;               // n of the last writer queued
  uint64_t resuelto = 0;             // every writer up to this n has its outcome
  // The last writers refused by a failed write: (desde, hasta] and why.
  uint64_t falloDesde = 0, falloHasta = 0;
  Status falloRes;
  // The last durable write: how many changes it carried and how long it took.
  std::size_t ultimoLote = 0;
  std::chrono::steady_clock::duration ultimaEscritura{};
};

// The caller holds the write lock, has made its change (recorded in undo) and
// declared it. Queues it, gives the write lock up, waits until a write holds it
// (leading that write when its turn comes) and answers that write's outcome;
// the caller then holds the read lock until its guard's Unlock.
Status confirmarEnGrupo(Store& s, Deshacer& undo);

// Under the write lock: waits for the write in progress to end, undoes a
// failed one, and takes the file's turn; gives the writers still queued, whose
// changes the caller is about to write with the rest. The caller then writes
// and calls soltarTurno with the outcome.
std::vector<EnEspera*> tomarTurnoArchivo(Store& s);
// Ends the turn of tomarTurnoArchivo: the given writers get e. A failure
// undoes their changes (newest first) under the caller's write lock.
void soltarTurno(Store& s, std::vector<EnEspera*>& escritos, const Status& e);

// Under the write lock: waits until every change made before the call is
// durable or refused. When all of them already are, it answers Ok at once and
// the caller keeps the write lock; otherwise it gives the lock up to wait and
// the caller then holds the read lock (its guard's Unlock ends either), as
// after escribirCambio. Either way the caller changes nothing more. Gives the
// error of the failed write that refused the last of those changes, if it
// was refused; Ok otherwise.
Status esperarDurables(Store& s);

}  // namespace tarvelo
