// The checkout of a 10-line sale over the big shop beside one aggregate pass,
// in the same run. The save is left out: the store's file lies in a folder
// that does not exist, so the save fails at once and the sale is undone in
// memory, which also leaves the document as it was for the next run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bigshop.h"
#include "bench/carrito.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/checkout.h"
#include "sales/firma_precio.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"

using namespace tarvelo;

int main() {
  prepararClaveFirma();
  Store s;
  s.D = bench::bigShop();
  bench::sinDisco(s);
  const User cajero = bench::usuario("caja", rol::cajero);

  Campos f;
  f.add("items", bench::itemsDeLaTienda(s.D, 10, 1));
  f.add("pagos", R"([{"medio":"Efectivo","monto":0}])");
  f.add("tok", "bench12345");
  std::printf("big shop: %zu products, %zu sale lines; a checkout of 10 lines\n",
              s.D.rows("productos").size(), s.D.rows("ventas").size());

  double pasada = bench::mejorDe(9, [&] { bench::sumidero = agg(s.D).Ventas.size(); });
  std::string err;
  double cobro = bench::mejorDe(9, [&] {
    Result<PedidoVenta> p = leerPedidoVenta(f);
    CobroHecho c = cobrar(s, *p, cajero);
    err = c.err;
    bench::sumidero = c.err.size();
  });
  if (!err.starts_with("No se pudo guardar: ")) {
    std::printf("unexpected answer: %s\n", err.c_str());
    return 1;
  }
  std::printf("agg pass: %.1f ms\n", pasada);
  std::printf("checkout, 10 lines, without the save: %.1f ms = %.2fx the agg pass (target 2x)\n",
              cobro, cobro / pasada);
  return 0;
}
