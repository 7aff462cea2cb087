// What one page costs the allocator on the big-shop document, with its
// revision's derived data already kept: the peak of live bytes the request
// adds, the bytes and the number of allocations it asks for, beside the size
// of the answer. Under many stations the peak of the process is about the
// kept document plus these peaks times the requests in flight, and the
// allocations are what the threads contend for.
//
// Counts what goes through operator new (the program, its templates and its
// dictionaries); the compressor's own buffers are a fixed few hundred KB.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/medir.h"
#include "bench/paginas.h"
#include "store/store.h"
#include "tables/dialogo.h"
#include "tables/ventas_agrupadas.h"
#include "web/app.h"

namespace {

std::atomic<long long> vivos{0}, pico{0}, pedidos{0}, total{0};

void anotar(size_t n) {
  long long v = vivos.fetch_add(static_cast<long long>(n)) + static_cast<long long>(n);
  long long p = pico.load();
  while (v > p && !pico.compare_exchange_weak(p, v)) {
  }
  pedidos.fetch_add(1);
  total.fetch_add(static_cast<long long>(n));
}

}  // namespace

// Each block carries its size in front, so that delete can count it back.
void* operator new(size_t n) {
  auto* p = static_cast<size_t*>(std::malloc(n + 16));
  if (!p) throw std::bad_alloc();
  *p = n;
  anotar(n);
  return reinterpret_cast<char*>(p) + 16;
}
void operator delete(void* q) noexcept {
  if (!q) return;
  auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - 16);
  vivos.fetch_sub(static_cast<long long>(*p));
  std::free(p);
}
void operator delete(void* q, size_t) noexcept { operator delete(q); }
// The aligned forms too: the page models' arenas ask through them.
void* operator new(size_t n, std::align_val_t) { return operator new(n); }
void operator delete(void* q, std::align_val_t) noexcept { operator delete(q); }
void operator delete(void* q, size_t, std::align_val_t) noexcept { operator delete(q); }
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* q) noexcept { operator delete(q); }
void operator delete[](void* q, size_t) noexcept { operator delete(q); }

using namespace tarvelo;

int main() {
  Store s;
  bench::generarTienda(s.D);
  auto app = newApp(s, "0");
  instalarVentasAgrupadas();
  instalarDialogos();
  const User admin = bench::administrador();
  std::printf("%-30s %12s %12s %10s %10s\n", "pagina", "pico KB", "pedido KB", "pedidos",
              "salida KB");
  for (const bench::Pagina& pg : bench::kPaginas) {
    size_t salida = 0;
    auto pedir = [&] { salida = bench::pedirPagina(*app, pg, admin, /*gzip=*/true); };
    pedir();  // the revision's derived data, kept
    const long long base = vivos.load();
    pico = base;
    const long long n0 = pedidos.load(), t0 = total.load();
    pedir();
    std::printf("%-30s %12lld %12lld %10lld %10zu\n", pg.nombre, (pico.load() - base) >> 10,
                (total.load() - t0) >> 10, pedidos.load() - n0, salida >> 10);
  }
}
