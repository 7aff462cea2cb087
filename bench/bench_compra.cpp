// Goods coming in at the big shop, with variants and bags added: the purchase
// page (its data and the template) and one bag opening without its save,
// each beside one aggregate pass over the same document in the same run.
// The opening takes two stock passes (one shared by the validation and the
// re-costing, one for the answer's figures after the row is added).
#include <cstdio>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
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

namespace {

// 500 products of 4 variants each, and a 10 kg bag for every loose product.
size_t agregarVariantesYBolsas(Data& d, std::string& unaBolsa) {
  auto& prods = d.rowsMut("productos");
  auto& vars = d.rowsMut("variantes");
  const size_t n = prods.size();
  size_t conVariantes = 0, bolsas = 0, id = 900000;
  for (size_t i = 0; i < n; ++i) {
    Row& p = prods[i];
    if (esKg(p)) {
      Row b;
      b.set("id", std::to_string(++id));
      b.set("_rev", "1");
      b.set("nombre", "Bolsa " + p.get("nombre") + " 10kg");
      b.set("tipo", "Producto");
      b.set("unidad", "Unidad");
      b.set("alimenta", p.get("nombre"));
      b.set("contenido_kg", "10");
      b.set("costo", fstr(num(p.get("costo")) * 9));
      b.set("stock_inicial", "40");
      if (unaBolsa.empty()) unaBolsa = b.get("nombre");
      prods.push_back(std::move(b));
      ++bolsas;
      continue;
    }
    if (conVariantes >= 500 || esServicio(p)) continue;
    p.set("atr1", "Talle");
    for (const char* t : {"S", "M", "L", "XL"}) {
      Row v;
      v.set("id", std::to_string(++id));
      v.set("_rev", "1");
      v.set("producto", p.get("nombre"));
      v.set("valor1", t);
      v.set("stock_inicial", "5");
      vars.push_back(std::move(v));
    }
    ++conVariantes;
  }
  d.Seq = static_cast<int64_t>(id);
  return bolsas;
}

}  // namespace

int main() {
  Store s;
  bench::generarTienda(s.D);
  std::string bolsa;
  size_t bolsas = agregarVariantesYBolsas(s.D, bolsa);
  cargarPlantillas();
  User u;
  u.Usuario = "ana";
  u.Rol = std::string(rol::gerente);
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
    std::string err;
    expandir("compra", v, html, err);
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
