// Goods coming in at the big shop, with its variants and bags: the purchase
// page (its data and the template) and one bag opening without its save,
// each beside one aggregate pass over the same document in the same run.
// The opening takes two stock passes (one shared by the validation and the
// re-costing, one for the answer's figures after the row is added).
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/bigshop_variantes.h"
#include "bench/medir.h"
#include "bench/paginas.h"
#include "sales/bolsa.h"
#include "sales/compra.h"
#include "store/agg.h"
#include "store/bolsas.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/users.h"
#include "web/plantillas.h"
#include "web/vista.h"

using namespace tarvelo;

int main() {
  Store s;
  bench::generarTienda(s.D);
  bench::agregarVariantesYBolsas(s.D);
  std::string bolsa;
  size_t bolsas = 0;
  for (const Row& p : s.D.rows("productos"))
    if (!p.get("alimenta").empty() && bolsas++ == 0) bolsa = p.get("nombre");
  cargarPlantillas();
  const User u = bench::usuario("ana", rol::gerente);
  std::printf("big shop: %zu products (%zu bags), %zu variants, %zu sale lines\n",
              s.D.rows("productos").size(), bolsas, s.D.rows("variantes").size(),
              s.D.rows("ventas").size());

  double pasada = bench::mejorDe(5, [&] { bench::sumidero = agg(s.D).Ventas.size(); });

  std::string html;
  double pagina = bench::mejorDe(5, [&] {
    CompraData c = compraData(s.D, u);
    Vista v;
    vistaCompra(c, v);
    html.clear();
    (void)expandir("compra", v, html);
    bench::sumidero = html.size();
  });

  // Each opening is put back afterwards (its row and the loose product's
  // cost) so every run opens the same bag into the same stock.
  size_t iSuelto = 0;
  for (const Row& p : s.D.rows("productos"))
    if (p.get("nombre") == bolsa)
      iSuelto = static_cast<size_t>(indiceSuelto(s.D, Row({{"suelto", p.get("alimenta")}})));
  double apertura = bench::mejorDe(5, [&] {
    const Row antes = s.D.rows("productos")[iSuelto];
    AbrirResp r = abrirBolsa(s, u, bolsa);
    bench::sumidero = r.ok;
    s.D.rowsMut("aperturas").pop_back();
    s.D.rowsMut("productos")[iSuelto] = antes;
  });

  std::printf("agg pass                 %8.1f ms\n", pasada);
  std::printf("/compra data + template  %8.1f ms  (%.2fx agg, %zu KB)\n", pagina, pagina / pasada,
              html.size() / 1024);
  std::printf("one bag opening, no save %8.1f ms  (%.2fx agg)\n", apertura, apertura / pasada);
  return 0;
}
