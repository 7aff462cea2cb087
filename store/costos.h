// Purchase cost and price changes.
//
// A product's cost follows its purchases: recording a purchase line may set
// the product's `costo`, and the line keeps what it did in three stamps:
//   _costo_antes  the product's cost just before the line (whenever the product exists)
//   _fijo_costo   "1" when the line set the cost
//   _costo_deja   the cost it left (its unit cost)
// Voiding a line that set the cost puts the old cost back unless something
// changed the cost afterwards; purchases may be voided in any order.
//
// The amounts flag of the functions that word a message chooses between a
// short text without amounts (false: roles vendedor, cajero, deposito) and a
// detailed one with costs and prices (true: every other role).
//
// Products are found by name: the first `productos` row whose nombre equals
// the purchase's producto ignoring case (no trimming).
//
// Locks: none of its own. They read the document they are given, and
// actualizarCostoCompra and revertirCostoCompra change it; nothing here saves.
#pragma once

#include <string>
#include <vector>

#include "store/data.h"
#include "store/row.h"

namespace tarvelo {

// What a purchase line would do to its product's cost.
struct CostoFijo {
  const Row* producto = nullptr;  // none when the product does not exist
  bool fija = false;              // the line sets the cost
  double costo = 0;               // the new cost when it does, else 0
};
// The line sets the cost when its unit cost is above 0, differs from the
// product's, and no other live purchase of the product has a later date.
CostoFijo costoQueFija(const Data& d, const Row& compra);

// The price the product would have with that costo and precio_manual text.
double precioCon(const Data& d, const Row& producto, const std::string& costo,
                 const std::string& precioManual);

// Warnings, one per product whose cost the purchase would more than double or
// cut below half (the last line of a product decides); empty when none.
std::vector<std::string> cambiosGrandesCompra(const Data& d, const std::vector<Row>& lineas,
                                              bool montos);
// Zero or one warning when an edit more than doubles or halves the product's
// cost or sale price.
std::vector<std::string> cambiosGrandesProducto(const Data& d, const Row& antes, const Row& despues,
                                                bool montos);

// The outcome of recording a purchase line.
struct CostoActualizado {
  std::string msg;     // empty when the cost was not set
  bool aviso = false;  // show msg as a warning (price went down, manual price short)
};
// For a line about to be recorded (not yet in the table): stamps the line and,
// when it sets the cost, changes the product's costo and _rev in place.
CostoActualizado actualizarCostoCompra(Data& d, Row& compra, bool montos);

// The cost a purchase left: its _costo_deja, else its costo_unit.
double costoDeja(const Row& compra);

// For a purchase being voided: puts back the cost it found, walking back over
// purchases voided before it, unless the cost changed afterwards. The message
// is empty when there is nothing to say. May change the product's costo and _rev.
std::string revertirCostoCompra(Data& d, const Row& compra, bool montos);

// Purchase order: a is later than b by fecha (text order), then by id as a
// decimal integer (not a number: 0).
bool compraPosterior(const Row& a, const Row& b);

}  // namespace tarvelo
