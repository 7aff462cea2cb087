#include "store/grupo.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "store/store.h"

namespace tarvelo {
namespace {

// A write hold that changed nothing names a part no kept value reads, so that
// ending it keeps every value (a hold naming nothing counts as a change of all).
constexpr std::string_view kParteNinguna = "ninguna";

// Under the write lock and q.mu, with no write in progress: every change not
// yet durable goes back, newest first, declared again so that the kept values
// of the parts they did not touch survive; each writer gets the error. The
// document is then what datos.json holds.
void deshacerTodo(Store& s, ColaEscritura& q) {
  s.mu.AssertWriteHeld();
  const Status e = q.error;
  uint64_t desde = q.resuelto;
  auto deshacer = [&](EnEspera* w) {
    w->undo->declarar(s.derivados, s.D, true);
    w->undo->restaurar(s.D);
    w->res = e;
    w->hecho = true;
  };
  for (auto it = q.pendientes.rbegin(); it != q.pendientes.rend(); ++it) deshacer(*it);
  for (auto it = q.enVuelo.rbegin(); it != q.enVuelo.rend(); ++it) deshacer(*it);
  q.pendientes.clear();
  q.enVuelo.clear();
  q.fallo = false;
  q.activa = false;
  q.falloDesde = desde;
  q.falloHasta = q.resuelto = q.ultimo;
  q.falloRes = e;
  q.aviso.notify_all();
}

// Under q.mu: the writers of the write that ended are durable.
void durables(ColaEscritura& q, std::vector<EnEspera*>& lote) {
  for (EnEspera* w : lote) {
    w->res = Status::Ok();
    w->hecho = true;
    if (w->n > q.resuelto) q.resuelto = w->n;
  }
  lote.clear();
}

// The longest a leader waits for the writers the last write answered; the
// wait is also held under a quarter of that write's time.
constexpr auto kEsperaMaxima = std::chrono::milliseconds(60);

// A leader named by the write that just ended: gives the writers it answered
// the time to queue their next change, up to as many as it carried.
void esperarCompaneros(ColaEscritura& q) {
  std::unique_lock g(q.mu);
  if (q.ultimoLote < 2) return;
  const auto espera =
      std::min<std::chrono::steady_clock::duration>(q.ultimaEscritura / 4, kEsperaMaxima);
  const std::size_t meta = q.pendientes.size() + q.ultimoLote;
  q.llegada.wait_for(g, espera,
                     [&] { return q.pendientes.size() >= meta || q.escribiendo || q.fallo; });
}

// Writes what is queued, as the leader: bytes taken under the read lock,
// written with none held. Ends with every writer of that write answered, or
// with the failure handed to the next holder of the write lock. A leader that
// follows another write (trasOtra) first waits for that write's writers.
void liderar(Store& s, ColaEscritura& q, bool trasOtra) {
  if (trasOtra) esperarCompaneros(q);
  s.mu.RLock();
  {
    std::unique_lock g(q.mu);
    // A caller of save() under the write lock may have written them already.
    if (q.pendientes.empty() || q.escribiendo || q.fallo) {
      g.unlock();
      s.mu.RUnlock();
      return;
    }
    q.enVuelo.assign(q.pendientes.begin(), q.pendientes.end());
    q.pendientes.clear();
    q.escribiendo = true;
  }
  const auto desde = std::chrono::steady_clock::now();
  const Status e = escribirDesdeLectura(s);  // releases the read lock
  {
    std::lock_guard g(q.mu);
    q.escribiendo = false;
    if (e.ok()) {
      q.ultimoLote = q.enVuelo.size();
      q.ultimaEscritura = std::chrono::steady_clock::now() - desde;
      durables(q, q.enVuelo);
      if (!q.pendientes.empty())
        q.pendientes.front()->lider = true;
      else
        q.activa = false;
      q.aviso.notify_all();
      return;
    }
    q.fallo = true;
    q.error = e;
    q.aviso.notify_all();
  }
  // Undone under the write lock, once the readers of the changes left; a
  // caller of save() that took it first may have done it already.
  s.mu.Lock();
  {
    std::lock_guard g(q.mu);
    if (q.fallo && !q.escribiendo) deshacerTodo(s, q);
  }
  s.derivados.declarar(kParteNinguna);
  s.mu.Unlock();
}

}  // namespace

Status confirmarEnGrupo(Store& s, Deshacer& undo) {
  s.mu.AssertWriteHeld();
  ColaEscritura& q = *s.cola;
  EnEspera yo;
  yo.undo = &undo;
  bool lidera = false;
  {
    std::lock_guard g(q.mu);
    yo.n = ++q.ultimo;
    q.pendientes.push_back(&yo);
    if (!q.activa) q.activa = lidera = true;
  }
  q.llegada.notify_one();
  // The change is in memory: the next writer may change it further while it
  // goes to the file.
  s.mu.soltarEscritura();
  if (lidera) liderar(s, q, false);
  for (;;) {
    std::unique_lock g(q.mu);
    q.aviso.wait(g, [&] { return yo.hecho || yo.lider; });
    if (yo.hecho) break;
    yo.lider = false;
    g.unlock();
    liderar(s, q, true);
  }
  s.mu.leerTrasEscribir();
  return yo.res;
}

std::vector<EnEspera*> tomarTurnoArchivo(Store& s) {
  s.mu.AssertWriteHeld();
  ColaEscritura& q = *s.cola;
  std::unique_lock g(q.mu);
  q.aviso.wait(g, [&] { return !q.escribiendo; });
  if (q.fallo) deshacerTodo(s, q);
  q.escribiendo = true;
  std::vector<EnEspera*> lote(q.pendientes.begin(), q.pendientes.end());
  q.pendientes.clear();
  return lote;
}

void soltarTurno(Store& s, std::vector<EnEspera*>& escritos, const Status& e) {
  ColaEscritura& q = *s.cola;
  std::lock_guard g(q.mu);
  q.escribiendo = false;
  if (e.ok()) {
    durables(q, escritos);
  } else if (!escritos.empty()) {
    // Those changes sit under the caller's, which it has not made yet (save()
    // under a queue comes before the caller's own change).
    q.enVuelo = std::move(escritos);
    escritos.clear();
    q.error = e;
    deshacerTodo(s, q);
  }
  // A leader woken for them finds nothing left to write.
  if (q.pendientes.empty()) q.activa = false;
  q.aviso.notify_all();
}

Status esperarDurables(Store& s) {
  s.mu.AssertWriteHeld();
  ColaEscritura& q = *s.cola;
  uint64_t hasta = 0;
  {
    std::lock_guard g(q.mu);
    hasta = q.ultimo;
    if (q.resuelto >= hasta) return Status::Ok();  // all of it is in the file already
  }
  // Declares nothing, as a hold that only read always did.
  s.mu.soltarEscritura();
  Status out;
  {
    std::unique_lock g(q.mu);
    q.aviso.wait(g, [&] { return q.resuelto >= hasta; });
    if (hasta > q.falloDesde && hasta <= q.falloHasta) out = q.falloRes;
  }
  s.mu.leerTrasEscribir();
  return out;
}

}  // namespace tarvelo
