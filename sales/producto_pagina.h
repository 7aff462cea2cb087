// A product, or one variant of it, as a page's script reads it: the sale
// screen, the purchase page and the exchange page offer their products with
// this one type. Each page fills what its script reads and writes it with its
// own writer under the keys that script reads (the sale screen's in
// sales/venta_catalogo.h, the purchase page's in sales/compra.h, the exchange
// page's in sales/cambio_pagina.h); each rounds the stock as it shows it.
#pragma once

#include <string>
#include <vector>

namespace tarvelo {

// A bag that feeds a product sold by the kilo.
struct BolsaPagina {
  std::string nombre;  // the bag product's nombre
  double kg = 0;       // its contenido_kg
  double stock = 0;    // its stock, rounded as the page shows it
};

struct ProductoPagina {
  std::string nombre;  // the sale screen: the product's; the others: "nombre · label" for a variant
  std::string base;    // the product's own nombre (the exchange page)
  std::string codigo;  // the variant's for a variant
  double precio = 0;   // today's price; a variant's is its product's
  double stock = 0;    // rounded as the page shows it
  double costo = 0;    // 0 for the roles that never see costs
  double iva = 0;      // VAT percent (the purchase page, Responsable inscripto)
  std::string firma;   // firmaPrecio(nombre, precio) (the sale screen)
  bool servicio = false;
  bool kg = false;                  // sold by the kilo; never on a variant
  std::string rev;                  // the product row's _rev
  std::vector<BolsaPagina> bolsas;  // bags that feed it (by-kilo products)
  std::string foto;                 // photo address (thumbnail)
  std::string categoria;            // trimmed categoria, or "Sin categoría"
  int variantes = 0;                // on a product entry: how many variant entries follow
  int deProducto = 0;    // on a variant entry: its product's position in the list, from 1
  std::string etiqueta;  // on a variant entry: its label (the sale screen)
};

}  // namespace tarvelo
