// Voids at the big shop: one sale void without its save (the lines found by
// grupo, the returns looked over, the change-log entry, the undo record), and
// one purchase line void likewise, each beside one aggregate pass over the
// same document in the same run. Every void is put back afterwards (the undo
// it recorded), so each run voids the same live rows.
// Target: a sale void under 0.5x the aggregate pass.
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/anular.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/folding.h"
#include "store/store.h"
#include "store/users.h"

using namespace tarvelo;

namespace {

// The id of the first live row of the table that f accepts.
template <class F>
std::string primeraViva(const Data& d, std::string_view tabla, F&& f) {
  for (const Row& r : d.rows(tabla))
    if (recorta(r.get("anulada")).empty() && f(r)) return r.get("id");
  return "";
}

}  // namespace

int main() {
  Store s;
  bench::generarTienda(s.D);
  const User u = bench::usuario("ana", rol::admin);
  // A sale of several lines, taken from the latest ones.
  std::string venta;
  {
    const auto& v = s.D.rows("ventas");
    for (size_t i = v.size() - 1; i > 0 && venta.empty(); --i)
      if (recorta(v[i].get("anulada")).empty() && !v[i].get("grupo").empty() &&
          v[i].get("grupo") == v[i - 1].get("grupo") && v[i].get("cambio_de").empty())
        venta = v[i].get("id");
  }
  const std::string compra = primeraViva(s.D, "compras", [](const Row&) { return true; });
  std::printf("big shop: %zu sale lines, %zu returns, %zu purchase lines; sale %s, purchase %s\n",
              s.D.rows("ventas").size(), s.D.rows("devoluciones").size(),
              s.D.rows("compras").size(), venta.c_str(), compra.c_str());

  double pasada = bench::mejorDe(5, [&] { bench::sumidero = agg(s.D).Ventas.size(); });

  EscrituraGuard g(s.mu);
  auto anularUna = [&](std::string_view tabla, const std::string& id, std::string* msg) {
    Deshacer undo(s.D, s.D.Config);
    Result<std::string> r = anularEnMemoria(s, u, tabla, id, "bench", undo);
    if (msg) *msg = r.ok() ? *r : r.error();
    bench::sumidero = r.ok();
    undo.restaurar(s.D);
  };
  auto medir = [&](std::string_view tabla, const std::string& id, std::string* msg) {
    return bench::mejorDe(5, [&] { anularUna(tabla, id, msg); });
  };
  std::string mv, mc;
  // The first sale void builds the index of the sale lines; the others find it kept.
  const double tv0 = bench::cronometrar([&] { anularUna("ventas", venta, &mv); });
  const double tv = medir("ventas", venta, &mv);
  const double tc = medir("compras", compra, &mc);

  std::printf("agg pass                      %8.1f ms\n", pasada);
  std::printf("first sale void (index)       %8.2f ms  (%.3fx agg)\n", tv0, tv0 / pasada);
  std::printf("one sale void, no save        %8.2f ms  (%.3fx agg)  %s\n", tv, tv / pasada,
              mv.c_str());
  std::printf("one purchase line void, no save %6.2f ms  (%.3fx agg)\n", tc, tc / pasada);
  return 0;
}
