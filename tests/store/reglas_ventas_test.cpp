/*
 * Runs sale rows through the rules for the "ventas" table and checks what comes out. Each test
 * hands correr a list of cases: the row as typed, then the refusal text in msg, the warnings in
 * avisos or the resulting cells in queda. The fields id, rol, keep, sinBloqueo and prep set the
 * circumstances of a case. Expected figures such as a price of 10 or a stock of 2 rest on the shop
 * data behind the shared fixture, so a change there moves the results here.
 */
#include <gtest/gtest.h>

#include "tests/store/validar_fixture.h"

namespace tarvelo::prueba {
namespace {

// A sale line of today paid in cash, with the given cells on top.
Row venta(std::initializer_list<std::pair<std::string_view, std::string>> cells) {
  // Date and payment method go in first, so a case lists just the cells it is about.
  Row r{{"fecha", kHoy}, {"medio", "Efectivo"}};
  // set replaces a cell that is already there, so a case with its own "medio" wins over the cash
  // default. A cell given as blanks still enters the row, which is not the same as leaving it out:
  // the blank variant case depends on that.
  for (const auto& [k, v] : cells) r.set(k, v);
  return r;
}

// Given as prep by cases in which a shortage has to refuse the sale; with the setting left alone
// the same shortage ends in a warning. Cases that expect no refusal use it too, to prove that the
// stock really suffices or is not asked for.
void bloquear(Data& d) { d.Config.bloquear_sin_stock = true; }

// The total is quantity times price less the discount, and ganancia is that total less quantity
// times cost. In the first case 3 x 10 = 30, less 10 % gives 27, and 27 - 3 x 6 = 9. With Juan's
// standing 10 % a single unit totals 9 and earns 3; with the kept price, 2 x 12.5 = 25 and 25 - 2
// x 5 = 15.
TEST(ReglasVentas, PricesTotalsAndDiscounts) {
  // An absent discount and a typed "0" are different input: the first lets the customer's own
  // discount in, the second blocks it. A price of 0 counts as not given even under keep, so
  // today's price and cost are used. Product and payment method come back in their listed
  // spelling, but the customer stays as typed ("ana"). "Dividido" is the exception on case: it
  // must match exactly. Fields left out of a case take their defaults, and those given must follow
  // the order in which the struct declares them.
  correr({
      {.nombre = "3 units at 10 with cost 6 and 10 % off",
       .tabla = "ventas",
       .fila = venta({{"producto", " lapicera "}, {"cantidad", "3"}, {"descuento", "10"}}),
       .queda = {{"producto", "Lapicera"},
                 {"precio_unit", "10"},
                 {"costo_unit", "6"},
                 {"total", "27"},
                 {"ganancia", "9"},
                 {"unidad", kAusente},
                 {"variante", kAusente}}},
      {.nombre = "empty product is required before any look-up",
       .tabla = "ventas",
       .fila = venta({{"producto", "  "}, {"cantidad", "1"}}),
       .msg = "Producto es obligatorio."},
      {.nombre = "unknown product",
       .tabla = "ventas",
       .fila = venta({{"producto", "Birome"}, {"cantidad", "1"}}),
       .msg = "El producto \"Birome\" no existe. Cargalo primero en Productos."},
      {.nombre = "quantity 0",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "0"}}),
       .msg = "La cantidad tiene que ser mayor a 0."},
      {.nombre = "fractional units",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "2,5"}}),
       .msg = "\"Lapicera\" se vende por unidad: la cantidad tiene que ser un número entero "
              "(escribiste "
              "2,5)."},
      {.nombre = "discount above 100",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"descuento", "150"}}),
       .msg = "El descuento no puede pasar de 100%."},
      {.nombre = "current account without customer",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"medio", "cuenta CORRIENTE"}}),
       .msg = "Para vender en cuenta corriente tenés que elegir el cliente."},
      {.nombre = "current account with customer",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"},
                      {"cantidad", "1"},
                      {"medio", "cuenta corriente"},
                      {"cliente", "ana"}}),
       .queda = {{"medio", "Cuenta corriente"}, {"cliente", "ana"}}},
      {.nombre = "customer's standing discount filled in",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"cliente", "JUAN"}}),
       .queda = {{"descuento", "10"}, {"total", "9"}, {"ganancia", "3"}}},
      {.nombre = "a typed discount of 0 is kept",
       .tabla = "ventas",
       .fila = venta(
           {{"producto", "Lapicera"}, {"cantidad", "1"}, {"cliente", "Juan"}, {"descuento", "0"}}),
       .queda = {{"descuento", "0"}, {"total", "10"}}},
      {.nombre = "keep flag: no discount filled in, typed price kept",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"},
                      {"cantidad", "2"},
                      {"cliente", "Juan"},
                      {"precio_unit", "12.5"},
                      {"costo_unit", "5"}}),
       .queda = {{"descuento", ""},
                 {"precio_unit", "12.5"},
                 {"costo_unit", "5"},
                 {"total", "25"},
                 {"ganancia", "15"}},
       .keep = true},
      {.nombre = "keep flag with price 0 takes today's price",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"precio_unit", "0"}}),
       .queda = {{"precio_unit", "10"}, {"costo_unit", "6"}},
       .keep = true},
      {.nombre = "without keep flag a stale price is replaced",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"precio_unit", "12.5"}}),
       .queda = {{"precio_unit", "10"}}},
      {.nombre = "split payment passes untouched",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"medio", "Dividido"}}),
       .queda = {{"medio", "Dividido"}}},
      {.nombre = "lower-case dividido is just an unknown method",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1"}, {"medio", "dividido"}}),
       .msg = "Elegí un medio de pago de la lista."},
      {.nombre = "a service needs no stock and takes its price",
       .tabla = "ventas",
       .fila = venta({{"producto", "envío"}, {"cantidad", "1"}}),
       .queda = {{"producto", "Envío"}, {"precio_unit", "500"}, {"total", "500"}},
       .prep = bloquear},
  });
}

// The wording of the warning guards the cost figure: vendedor and cajero read only that the sale
// was below cost, while admin and gerente also see the price and the cost. The sale goes through
// for all four roles.
TEST(ReglasVentas, BelowCostWarningDependsOnRole) {
  // One row serves the four cases, so the role is the sole difference. Azúcar sells at 80 and
  // costs 100, which gives a ganancia of 80 - 100 = -20.
  Row r = venta({{"producto", "Azúcar"}, {"cantidad", "1"}});
  // The admin case sets no rol and so relies on the fixture's default role; changing that default
  // would change which text is expected here.
  correr({
      {.nombre = "vendedor",
       .tabla = "ventas",
       .fila = r,
       .avisos = {"Ojo: vendiste \"Azúcar\" por debajo de su costo."},
       .queda = {{"precio_unit", "80"}, {"ganancia", "-20"}},
       .rol = "vendedor"},
      {.nombre = "cajero",
       .tabla = "ventas",
       .fila = r,
       .avisos = {"Ojo: vendiste \"Azúcar\" por debajo de su costo."},
       .rol = "cajero"},
      {.nombre = "admin",
       .tabla = "ventas",
       .fila = r,
       .avisos = {"Ojo: vendiste \"Azúcar\" a $ 80, por debajo de su costo ($ 100)."}},
      {.nombre = "gerente",
       .tabla = "ventas",
       .fila = r,
       .avisos = {"Ojo: vendiste \"Azúcar\" a $ 80, por debajo de su costo ($ 100)."},
       .rol = "gerente"},
  });
}

// A sale is short when it asks for more than is available; asking for exactly the stock passes. A
// shortage refuses the sale only if the shop blocks such sales and the caller has not set
// sinBloqueo, which turns the refusal back into a warning.
TEST(ReglasVentas, StockShortBlocksOrWarns) {
  // Cuaderno has 2 units, so 3 is one too many. The first three cases share this row and differ
  // only in the setting and the flag.
  Row tres = venta({{"producto", "Cuaderno"}, {"cantidad", "3"}});
  // With an id the stored sale's own quantity is given back before comparing, otherwise saving it
  // again unchanged would be refused. Carpeta has 0 left and sale 70 holds 3 of it: editing sees 0
  // + 3 = 3, so 3 passes and 4 is short, and the message quotes 3 as what is left. A new sale has
  // nothing to give back and sees 0.
  correr({
      {.nombre = "short without block: warning",
       .tabla = "ventas",
       .fila = tres,
       .avisos =
           {"Ojo: de \"Cuaderno\" quedaban 2 unidades y vendiste 3. El stock quedó en negativo."}},
      {.nombre = "short with block: refused",
       .tabla = "ventas",
       .fila = tres,
       .msg =
           "No hay stock suficiente de \"Cuaderno\": quedan 2 y querés vender 3. Cargá la compra o "
           "hacé un ajuste de stock.",
       .prep = bloquear},
      {.nombre = "short with block but quotes' flag: warning",
       .tabla = "ventas",
       .fila = tres,
       .avisos =
           {"Ojo: de \"Cuaderno\" quedaban 2 unidades y vendiste 3. El stock quedó en negativo."},
       .sinBloqueo = true,
       .prep = bloquear},
      {.nombre = "exactly the stock",
       .tabla = "ventas",
       .fila = venta({{"producto", "Cuaderno"}, {"cantidad", "2"}}),
       .prep = bloquear},
      {.nombre = "editing a stored sale: its own 3 units are available",
       .tabla = "ventas",
       .fila = venta({{"producto", "Carpeta"}, {"cantidad", "3"}}),
       .id = "70",
       .prep = bloquear},
      {.nombre = "editing a stored sale: one more is short",
       .tabla = "ventas",
       .fila = venta({{"producto", "Carpeta"}, {"cantidad", "4"}}),
       .msg =
           "No hay stock suficiente de \"Carpeta\": quedan 3 y querés vender 4. Cargá la compra o "
           "hacé un ajuste de stock.",
       .id = "70",
       .prep = bloquear},
      {.nombre = "a new sale of the same product is short",
       .tabla = "ventas",
       .fila = venta({{"producto", "Carpeta"}, {"cantidad", "1"}}),
       .msg =
           "No hay stock suficiente de \"Carpeta\": quedan 0 y querés vender 1. Cargá la compra o "
           "hacé un ajuste de stock.",
       .prep = bloquear},
  });
}

// The same text means different amounts depending on how the product is sold: "1.250" is 1.25 for
// a kilo product but 1250 for one sold by unit, where the point groups thousands. So the product
// has to be known before the quantity can be read. The row keeps a point as decimal mark, while
// the messages show a comma.
TEST(ReglasVentas, KiloProductsAndBags) {
  // The first case checks queda next to msg: the quantity is already normalised when the sale is
  // refused. The advice to open a bag appears for Almendras and not for Nueces, which has no bag
  // to open. In the warning case 68 x 1.25 = 85, and a ganancia of 25 leaves 60 for cost, or 48 a
  // kilo. The unidad cell follows the product and not the typing: "u" becomes "kg" for Maní, and
  // "kg" is removed from Lapicera.
  correr({
      {.nombre = "kilo quantity read with the point as decimal mark; bag hint",
       .tabla = "ventas",
       .fila = venta({{"producto", "Almendras"}, {"cantidad", "1.250"}}),
       .msg = "No hay stock suficiente de \"Almendras\": quedan 0 kg y querés vender 1,25 kg. Para "
              "completar esta venta tenés que abrir una bolsa.",
       .queda = {{"cantidad", "1.25"}},
       .prep = bloquear},
      {.nombre = "loose product without bags",
       .tabla = "ventas",
       .fila = venta({{"producto", "Nueces"}, {"cantidad", "0,5"}}),
       .msg = "No hay stock suficiente de \"Nueces\": quedan 0 kg y querés vender 0,5 kg. Cargá la "
              "compra o hacé un ajuste de stock.",
       .prep = bloquear},
      {.nombre = "kilo warning without block",
       .tabla = "ventas",
       .fila = venta({{"producto", "Almendras"}, {"cantidad", "1.250"}}),
       .avisos =
           {"Ojo: de \"Almendras\" quedaban 0 kg y vendiste 1,25 kg. El stock quedó en negativo: "
            "abrí una bolsa para corregirlo."},
       .queda = {{"unidad", "kg"}, {"precio_unit", "68"}, {"total", "85"}, {"ganancia", "25"}}},
      {.nombre = "kilo within stock",
       .tabla = "ventas",
       .fila = venta({{"producto", "Maní"}, {"cantidad", "2,5"}, {"unidad", "u"}}),
       .queda = {{"cantidad", "2.5"}, {"unidad", "kg"}}},
      {.nombre = "unit product loses a stray unidad",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"cantidad", "1.250"}, {"unidad", "kg"}}),
       .avisos = {"Ojo: de \"Lapicera\" quedaban 100 unidades y vendiste 1250. El stock quedó en "
                  "negativo."},
       .queda = {{"cantidad", "1250"}, {"unidad", kAusente}}},
  });
}

// The variant can arrive in its own cell, joined to the product name with a middle dot, or through
// a scanned code. All three end as separate product and variante cells in their listed spelling,
// whatever the case typed. A variant is compulsory when the product has some and refused when it
// has none.
TEST(ReglasVentas, Variants) {
  // Stock is counted per variant: Remera M has 2, so the scanned sale of 2 passes under the block
  // and a sale of 3 does not. The messages then name "Remera · M", so that the seller knows which
  // stock is short. A variante cell of only blanks is dropped from the row instead of being looked
  // up as an unknown variant.
  correr({
      {.nombre = "a product with variants needs one",
       .tabla = "ventas",
       .fila = venta({{"producto", "Remera"}, {"cantidad", "1"}}),
       .msg = "\"Remera\" tiene variantes: elegí cuál (por ejemplo, L, M)."},
      {.nombre = "product and variant typed together",
       .tabla = "ventas",
       .fila = venta({{"producto", "remera · m"}, {"cantidad", "1"}}),
       .queda = {{"producto", "Remera"}, {"variante", "M"}, {"precio_unit", "2000"}}},
      {.nombre = "variant bar code scanned",
       .tabla = "ventas",
       .fila = venta({{"producto", "rem-m"}, {"cantidad", "2"}}),
       .queda = {{"producto", "Remera"}, {"variante", "M"}},
       .prep = bloquear},
      {.nombre = "unknown variant",
       .tabla = "ventas",
       .fila = venta({{"producto", "Remera"}, {"variante", "XL"}, {"cantidad", "1"}}),
       .msg = "\"Remera\" no tiene la variante \"XL\". Cargala primero en Productos → Variantes y "
              "fotos."},
      {.nombre = "variant of a product without variants",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"variante", "M"}, {"cantidad", "1"}}),
       .msg = "\"Lapicera\" no tiene variantes cargadas: dejá la variante vacía."},
      {.nombre = "a blank variant disappears",
       .tabla = "ventas",
       .fila = venta({{"producto", "Lapicera"}, {"variante", "  "}, {"cantidad", "1"}}),
       .queda = {{"variante", kAusente}}},
      {.nombre = "the variant's own stock counts",
       .tabla = "ventas",
       .fila = venta({{"producto", "Remera"}, {"variante", "m"}, {"cantidad", "3"}}),
       .msg = "No hay stock suficiente de \"Remera · M\": quedan 2 y querés vender 3. Cargá la "
              "compra o "
              "hacé un ajuste de stock.",
       .prep = bloquear},
      {.nombre = "variant warning names the label",
       .tabla = "ventas",
       .fila = venta({{"producto", "Remera"}, {"variante", "M"}, {"cantidad", "3"}}),
       .avisos = {"Ojo: de \"Remera · M\" quedaban 2 unidades y vendiste 3. El stock quedó en "
                  "negativo."}},
  });
}

}  // namespace
}  // namespace tarvelo::prueba
