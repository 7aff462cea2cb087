/*
 * Walks the product table once, giving size variants to products not sold by the kilo and making a
 * bag for products that are, until each quota in VariantesTienda is met. Variant rows go straight
 * into their own table, while bag rows wait in a local vector and join productos after the walk.
 * Both kinds draw their id from d.Seq.
 */
#include "bench/bigshop_variantes.h"

#include <fmt/format.h>

#include <string>

namespace tarvelo::bench {

void agregarVariantesYBolsas(Data& d, const VariantesTienda& t) {
  static const char* const kTalles[] = {"S", "M", "L", "XL", "XXL", "XS"};
  auto nextId = [&] { return std::to_string(++d.Seq); };
  auto& productos = d.rowsMut("productos");
  auto& variantes = d.rowsMut("variantes");
  size_t conVariantes = 0, conBolsa = 0;
  std::vector<Row> bolsas;
  for (Row& p : productos) {
    const bool kilo = p.get("unidad") == "Kilo";
    if (!kilo && p.get("tipo") != "Servicio" && conVariantes < t.productos) {
      p.set("atr1", "Talle");
      for (size_t i = 0; i < t.porProducto; ++i) {
        Row v;
        v.set("id", nextId());
        v.set("_rev", "1");
        v.set("producto", p.get("nombre"));
        v.set("valor1", kTalles[i % std::size(kTalles)]);
        // The 1-based place of the size in kTalles: i = 0 stores S with 1 and i = 3 stores XL with
        // 4.
        v.set("_orden1", std::to_string(i % std::size(kTalles) + 1));
        v.set("codigo", fmt::format("V-{:05d}-{}", conVariantes, i));
        v.set("stock_inicial", std::to_string(3 + i));
        variantes.push_back(std::move(v));
      }
      ++conVariantes;
    } else if (kilo && conBolsa < t.bolsas) {
      Row b;
      b.set("id", nextId());
      b.set("_rev", "1");
      b.set("codigo", fmt::format("B-{:03d}", conBolsa));
      b.set("nombre", "Bolsa " + p.get("nombre") + " 10 kg");
      b.set("tipo", "Producto");
      b.set("unidad", "Unidad");
      b.set("alimenta", p.get("nombre"));
      b.set("contenido_kg", "10");
      b.set("costo", "9000");
      b.set("stock_inicial", "4");
      // Appending to productos here could reallocate it and leave p and the loop's iterators
      // dangling, so the bag waits in bolsas.
      bolsas.push_back(std::move(b));
      ++conBolsa;
    }
  }
  for (Row& b : bolsas) productos.push_back(std::move(b));
}

}  // namespace tarvelo::bench
