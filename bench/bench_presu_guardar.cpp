// The save of a 30-line quote over the big shop beside one aggregate pass, in
// the same run: once with the number counter where the shop left it, once
// with it at 1 while the 2,000 stored quotes hold 0001 to 2000, so the number
// takes every candidate up to 2001. The file write is left out: the store's
// file lies in a folder that does not exist, so the save fails at once and
// the quote is undone in memory, which also leaves the document as it was
// for the next run.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/carrito.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/firma_precio.h"
#include "sales/presu_guardar.h"
#include "store/agg.h"
#include "store/formats.h"

using namespace tarvelo;

int main() {
  prepararClaveFirma();
  Store s;
  s.D = bench::bigShop();
  bench::sinDisco(s);
  const User vendedor = bench::usuario("vero", rol::vendedor);

  Campos f;
  f.add("items", bench::itemsDeLaTienda(s.D, 30, 2));
  f.add("tok", "bench12345");
  Result<PedidoPresu> p = leerPedidoPresu(f);
  if (!p.ok() || p->items.size() != 30) {
    std::printf("could not build 30 lines\n");
    return 1;
  }
  std::printf("big shop: %zu products, %zu sale lines, %zu quote rows; a quote of 30 lines\n",
              s.D.rows("productos").size(), s.D.rows("ventas").size(),
              s.D.rows("presupuestos").size());

  double pasada = bench::mejorDe(9, [&] { bench::sumidero = agg(s.D).Ventas.size(); });
  std::string err;
  auto guardar = [&] {
    PresuGuardado g = guardarPresu(s, *p, vendedor);
    err = g.err;
    bench::sumidero = g.err.size();
  };
  double comun = bench::mejorDe(9, guardar);
  if (!err.starts_with("No se pudo guardar: ")) {
    std::printf("unexpected answer: %s\n", err.c_str());
    return 1;
  }
  s.D.Config.presu_sig = 1;
  double lleno = bench::mejorDe(9, guardar);
  if (!err.starts_with("No se pudo guardar: ") || s.D.Config.presu_sig != 1) {
    std::printf("unexpected answer: %s\n", err.c_str());
    return 1;
  }
  std::printf("agg pass: %.1f ms\n", pasada);
  std::printf(
      "quote save, 30 lines, without the file write: %.1f ms = %.2fx the agg pass (target "
      "2x)\n",
      comun, comun / pasada);
  std::printf(
      "the same with presu_sig 1 and 0001-2000 taken: %.1f ms = %.2fx the agg pass "
      "(target 2x)\n",
      lleno, lleno / pasada);
  return 0;
}
