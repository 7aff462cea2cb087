// One return at the big shop without its save, beside one aggregate pass over
// the same document in the same run. The line returned is a live line of a
// split sale that an earlier return already points at by venta_id: the return
// walks the live returns for what is left and finds the sale's lines for its
// total through the index kept per revision of the sale lines.
#include <cstdio>
#include <string>
#include <unordered_map>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/devolver.h"
#include "sales/venta_lineas.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/users.h"

using namespace tarvelo;

namespace {

// The id of a live split line with something left to return, preferring one
// an earlier return points at; "" when the shop has none.
std::string lineaADevolver(const Data& d) {
  std::unordered_map<std::string, double> devuelto;
  for (const Row* r : devVivas(d)) devuelto[r->get("venta_id")] += num(r->get("cantidad"));
  std::string otra;
  for (const Row& v : d.rows("ventas")) {
    if (!v.get("anulada").empty() || v.get("medio") != "Dividido") continue;
    auto it = devuelto.find(v.get("id"));
    const double hecho = it == devuelto.end() ? 0 : it->second;
    if (num(v.get("cantidad")) - hecho < 1) continue;
    if (it != devuelto.end()) return v.get("id");
    if (otra.empty()) otra = v.get("id");
  }
  return otra;
}

}  // namespace

int main() {
  Store s;
  bench::generarTienda(s.D);
  const User u = bench::usuario("ana", rol::admin);
  const std::string id = lineaADevolver(s.D);
  if (id.empty()) {
    std::printf("the big shop has no split line to return\n");
    return 1;
  }
  std::printf("big shop: %zu sale lines, %zu returns; returning 1 of line %s\n",
              s.D.rows("ventas").size(), s.D.rows("devoluciones").size(), id.c_str());

  double pasada = bench::mejorDe(5, [&] { bench::sumidero = agg(s.D).Ventas.size(); });

  // Each return is taken back afterwards (its row and the id it drew), so
  // every run returns from the same line. The first run builds the index of
  // the sale lines, which the others find kept.
  EscrituraGuard g(s.mu);
  std::string msg;
  auto devolver = [&] {
    const int64_t seq = s.D.Seq;
    Result<std::string> r = anotarDevolucion(s, {id, "1", "bench"}, u);
    msg = r.ok() ? *r : r.error();
    if (r.ok()) s.D.rowsMut("devoluciones").pop_back();
    s.D.Seq = seq;
  };
  const double indice =
      bench::cronometrar([&] { bench::sumidero = lineasDeVenta(s, id)->lineas.size(); });
  const double primera = bench::cronometrar(devolver);
  const double devolucion = bench::mejorDe(5, devolver);

  std::printf("%s\n", msg.c_str());
  std::printf("agg pass               %8.1f ms\n", pasada);
  std::printf("sale lines index       %8.2f ms  (%.3fx agg)\n", indice, indice / pasada);
  std::printf("first return           %8.2f ms  (%.3fx agg)\n", primera, primera / pasada);
  std::printf("one return, no save    %8.2f ms  (%.3fx agg)\n", devolucion, devolucion / pasada);
  return 0;
}
