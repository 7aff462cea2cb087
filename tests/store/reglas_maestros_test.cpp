/*
 * Checks the rules for products, customers, suppliers and variants with tables of cases that are
 * handed to correr. A case names a table and a row as typed, then gives the refusal it expects,
 * the cells the row must end up with, or neither when being accepted is enough. An optional prep
 * changes the data first, an id makes the case an edit of a stored record, and despues inspects
 * the data afterwards. Many cases rest on records of the shared fixture, such as Azúcar with id 12
 * or the Remera variants 20 and 21, so changing those records changes what is tested here.
 */
#include <gtest/gtest.h>

#include "tests/store/validar_fixture.h"

namespace tarvelo::prueba {
namespace {

// Takes the base row by value, so the caller's row is untouched and the changed copy is handed
// back. The keys are string_views and own no text; the callers here pass literals, which outlive
// the call. The unnamed namespace keeps this helper local, which lets another test source define a
// con of its own without a clash at link time.
Row con(Row base, std::initializer_list<std::pair<std::string_view, std::string>> cells) {
  // Cells are written in list order on top of the base, so a case's value replaces the default of
  // the same name: producto({{"costo", ""}}) ends with an empty cost, not 10.
  for (const auto& [k, v] : cells) base.set(k, v);
  return base;
}
// Starts from a product that passes as it stands, which the cases with producto({}) rely on. A
// refusal can therefore be put down to the cells a case overrides. The name Tijera must stay
// unused in the fixture, or cases about other rules would trip over the duplicate name check, and
// two expected messages quote it.
Row producto(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  return con({{"nombre", "Tijera"}, {"tipo", "Producto"}, {"unidad", "Unidad"}, {"costo", "10"}},
             c);
}

void codigosAuto(Data& d) {
  // Codes are drawn in this mode alone: the manual case at the end of AutomaticCodes leaves this
  // prep out and expects codigo to stay empty.
  d.Config.cod_modo = "auto";
  d.Config.cod_pref = "P";
  // The number 7 is chosen because its code is already taken in the fixture: the first case
  // expects P0008 and a counter of 9, so P0007 is passed over, 8 is used and 9 is next.
  d.Config.cod_sig = 7;
}

// Two messages cover a duplicate name. A name that differs from the stored one in its accents,
// such as "azucar" against "Azúcar", gets the longer text that quotes the stored spelling; one
// that differs in capitals or outer blanks gets the short one. An edit must not collide with
// itself, hence the case with id 12. Codes are compared without case or outer blanks, and against
// variants as well as products.
TEST(ReglasProductos, NamesCostsAndFields) {
  // Number cells are read according to the field and the unit: for a kilo product an opening stock
  // of "1.250" is one and a quarter and is written as "1.25". A negative opening stock is refused
  // on a new product but accepted on id 15, where prep has stored the same -3 beforehand, so old
  // data does not block an edit.
  correr({
      {.nombre = "same name without accents",
       .tabla = "productos",
       .fila = producto({{"nombre", "azucar"}}),
       .msg = "Ya existe un producto «Azúcar»: es el mismo nombre, con o sin tildes. Usá ese."},
      {.nombre = "same name in capitals",
       .tabla = "productos",
       .fila = producto({{"nombre", "AZÚCAR"}}),
       .msg = "Ya existe un producto con ese nombre."},
      {.nombre = "same name, spaced",
       .tabla = "productos",
       .fila = producto({{"nombre", "  azúcar  "}}),
       .msg = "Ya existe un producto con ese nombre."},
      {.nombre = "its own name again (same id)",
       .tabla = "productos",
       .fila = producto({{"nombre", "Azúcar"}, {"codigo", "AZ-1"}}),
       .id = "12"},
      {.nombre = "cost required for goods",
       .tabla = "productos",
       .fila = producto({{"costo", " "}}),
       .msg = "Costo ($) es obligatorio (en los servicios es opcional)."},
      {.nombre = "a service without cost loses its expiry date",
       .tabla = "productos",
       .fila = producto({{"tipo", "servicio"}, {"costo", ""}, {"vence", "2025-07-01"}}),
       .queda = {{"vence", ""}, {"tipo", "servicio"}}},
      {.nombre = "a service is not sold by the kilo",
       .tabla = "productos",
       .fila = producto({{"tipo", "Servicio"}, {"unidad", "Kilo"}}),
       .msg = "Un servicio no se vende por kilo: dejá 'Se vende por' en Unidad."},
      {.nombre = "attribute names tidied and moved up",
       .tabla = "productos",
       .fila = producto({{"atr1", "  "}, {"atr2", "  Color   de  tela "}}),
       .queda = {{"atr1", "Color de tela"}, {"atr2", ""}}},
      {.nombre = "option typed in lower case stays as typed",
       .tabla = "productos",
       .fila = producto({{"unidad", "kilo"}}),
       .queda = {{"unidad", "kilo"}}},
      {.nombre = "option not in the list",
       .tabla = "productos",
       .fila = producto({{"unidad", "Gramo"}}),
       .msg = "Se vende por: elegí una opción de la lista."},
      {.nombre = "fractional opening stock of a unit product",
       .tabla = "productos",
       .fila = producto({{"stock_inicial", "2,5"}}),
       .msg = "\"Tijera\" se vende por unidad: el stock inicial tiene que ser un número entero "
              "(escribiste 2,5)."},
      {.nombre = "fractional minimum stock of a unit product",
       .tabla = "productos",
       .fila = producto({{"stock_minimo", "0,5"}}),
       .msg = "\"Tijera\" se vende por unidad: el stock mínimo tiene que ser un número entero "
              "(escribiste 0,5)."},
      {.nombre = "kilo product: opening stock in kilos",
       .tabla = "productos",
       .fila = producto({{"unidad", "Kilo"}, {"stock_inicial", "1.250"}, {"contenido_kg", ""}}),
       .queda = {{"stock_inicial", "1.25"}}},
      {.nombre = "a new negative opening stock",
       .tabla = "productos",
       .fila = producto({{"stock_inicial", "-3"}}),
       .msg = "Stock inicial no puede ser negativo."},
      {.nombre = "a stored negative opening stock may stay",
       .tabla = "productos",
       .fila = producto({{"nombre", "Vaso"}, {"stock_inicial", "-3"}}),
       .queda = {{"stock_inicial", "-3"}},
       .id = "15",
       .prep = [](Data& d) { d.rowsMut("productos")[14].set("stock_inicial", "-3"); }},
      {.nombre = "an optional date that does not exist",
       .tabla = "productos",
       .fila = producto({{"vence", "2024-02-30"}}),
       .msg = "Fecha de vencimiento: fecha no válida."},
      {.nombre = "an optional date left empty",
       .tabla = "productos",
       .fila = producto({{"vence", ""}})},
      {.nombre = "a code another product uses",
       .tabla = "productos",
       .fila = producto({{"codigo", " az-1 "}}),
       .msg = "El código \"az-1\" ya lo usa otro producto."},
      {.nombre = "a code a variant uses",
       .tabla = "productos",
       .fila = producto({{"codigo", "rem-m"}}),
       .msg = "El código \"rem-m\" ya lo usa otro producto."},
      {.nombre = "subcategory in the configured spelling",
       .tabla = "productos",
       .fila = producto({{"categoria", "Bebidas"}, {"subcategoria", "gaseosas"}}),
       .queda = {{"subcategoria", "Gaseosas"}}},
      {.nombre = "subcategory without category",
       .tabla = "productos",
       .fila = producto({{"subcategoria", "Gaseosas"}}),
       .msg = "Para elegir una subcategoría, elegí primero la categoría."},
      {.nombre = "subcategory not configured",
       .tabla = "productos",
       .fila = producto({{"categoria", "Bebidas"}, {"subcategoria", "Vinos"}}),
       .msg = "La subcategoría \"Vinos\" no está cargada dentro de \"Bebidas\". Agregala en "
              "Configuración → Subcategorías de producto."},
      {.nombre = "an edited product keeps a subcategory no longer configured",
       .tabla = "productos",
       .fila = producto({{"nombre", "Buzo"}, {"categoria", "bebidas"}, {"subcategoria", "VINOS"}}),
       .queda = {{"subcategoria", "VINOS"}},
       .id = "14",
       .prep =
           [](Data& d) {
             // Index 13 is the product with id 14, the one this case edits, so the order of the
             // fixture's products matters. Vinos is not configured under Bebidas, as the case
             // before shows with a new product; the edit passes because the pair is already
             // stored.
             d.rowsMut("productos")[13].set("categoria", "Bebidas");
             d.rowsMut("productos")[13].set("subcategoria", "Vinos");
           }},
      {.nombre = "the stored pair matched without its blanks",
       .tabla = "productos",
       .fila = producto({{"nombre", "Buzo"}, {"categoria", "bebidas"}, {"subcategoria", "VINOS"}}),
       .queda = {{"subcategoria", "VINOS"}},
       .id = "14",
       .prep =
           [](Data& d) {
             // The blanks sit in the stored cells here, not in the typed ones. The typed "bebidas"
             // and "VINOS" must still count as the same pair, so both sides have to be compared
             // without outer blanks and without regard to case. The typed spelling is what remains
             // in the row.
             d.rowsMut("productos")[13].set("categoria", " Bebidas ");
             d.rowsMut("productos")[13].set("subcategoria", "Vinos  ");
           }},
      {.nombre = "a configured subcategory with blanks matched and written trimmed",
       .tabla = "productos",
       .fila = producto({{"categoria", "Bebidas"}, {"subcategoria", "aguas"}}),
       .queda = {{"subcategoria", "Aguas"}},
       .prep =
           [](Data& d) {
             // Replaces the whole list for Bebidas, so Gaseosas is repeated to keep it. The blanks
             // around Aguas are the point: "aguas" has to match that entry, and the row gets
             // "Aguas" instead of the configured text with its blanks.
             d.Config.sub_cat["Bebidas"] = {"Gaseosas", " Aguas "};
           }},
  });
}

// A bag is a product sold by the unit that names a loose product in alimenta and says in
// contenido_kg how many kilos it holds. The link is guarded from both ends: the bag may only point
// to an existing product sold by the kilo, and Almendras (id 7) cannot leave the kilo while a bag
// feeds it.
TEST(ReglasProductos, LooseGoodsAndBags) {
  // The order of checks shows in the Nueces case: that row is sold by the kilo and also feeds
  // itself, so two refusals would fit, and the one about feeding itself has to come first. In
  // contenido_kg both "12,5" and "12.5" end as "12.5".
  correr({
      {.nombre = "a bag fed into a loose product",
       .tabla = "productos",
       .fila = producto({{"alimenta", "almendras"}, {"contenido_kg", "12,5"}}),
       .queda = {{"alimenta", "Almendras"}, {"contenido_kg", "12.5"}}},
      {.nombre = "contenido_kg reads a lone point as decimal",
       .tabla = "productos",
       .fila = producto({{"alimenta", "Almendras"}, {"contenido_kg", "12.5"}}),
       .queda = {{"contenido_kg", "12.5"}}},
      {.nombre = "a loose product feeding itself",
       .tabla = "productos",
       .fila = producto({{"nombre", "Nueces"},
                         {"unidad", "Kilo"},
                         {"alimenta", "nueces"},
                         {"contenido_kg", "5"}}),
       .msg =
           "Un producto no puede alimentarse a sí mismo: en 'Alimenta al suelto' elegí el producto "
           "que se vende por kilo.",
       .id = "9"},
      {.nombre = "a bag without content",
       .tabla = "productos",
       .fila = producto({{"alimenta", "Almendras"}}),
       .msg = "Completá 'Contenido en kg': cuántos kilos trae cada bolsa."},
      {.nombre = "a bag sold by the kilo",
       .tabla = "productos",
       .fila = producto({{"unidad", "Kilo"}, {"alimenta", "Nueces"}, {"contenido_kg", "5"}}),
       .msg = "Una bolsa cerrada se vende por unidad: dejá 'Se vende por' en Unidad (el que se "
              "vende por "
              "kilo es el suelto)."},
      {.nombre = "a service feeding",
       .tabla = "productos",
       .fila = producto({{"tipo", "Servicio"}, {"alimenta", "Nueces"}, {"contenido_kg", "5"}}),
       .msg = "Un servicio no puede alimentar a un producto suelto."},
      {.nombre = "feeding a product not sold by the kilo",
       .tabla = "productos",
       .fila = producto({{"alimenta", "Lapicera"}, {"contenido_kg", "5"}}),
       .msg = "\"Lapicera\" no se vende por kilo: en ese producto elegí 'Se vende por: Kilo'."},
      {.nombre = "feeding an unknown product",
       .tabla = "productos",
       .fila = producto({{"alimenta", "Pasas"}, {"contenido_kg", "5"}}),
       .msg = "El producto suelto \"Pasas\" no existe. Cargalo primero en Productos, con 'Se vende "
              "por: "
              "Kilo'."},
      {.nombre = "a loose product with bags stays by the kilo",
       .tabla = "productos",
       .fila = producto({{"nombre", "Almendras"}, {"unidad", "Unidad"}}),
       .msg =
           "\"Almendras\" tiene bolsas que lo alimentan (Bolsa almendras 10kg): tiene que seguir "
           "vendiéndose por kilo.",
       .id = "7"},
  });
}

// The counter moves on only when a code is drawn: a typed X-1 leaves it at 7. The refused product
// must still have an empty codigo, so drawing has to wait until the other checks have passed. The
// manual case has no prep and follows cases that switch the mode, so it also depends on no change
// leaking from one case to the next.
TEST(ReglasProductos, AutomaticCodes) {
  correr({
      {.nombre = "skips a code already used",
       .tabla = "productos",
       .fila = producto({}),
       .queda = {{"codigo", "P0008"}},
       .prep = codigosAuto,
       .despues = [](const Data& d) { EXPECT_EQ(d.Config.cod_sig, 9); }},
      {.nombre = "more than four digits",
       .tabla = "productos",
       .fila = producto({}),
       .queda = {{"codigo", "P12345"}},
       .prep =
           [](Data& d) {
             codigosAuto(d);
             // Four digits are a minimum width and not a limit: 8 is padded to P0008, while 12345
             // is written whole as P12345 and the counter goes to 12346.
             d.Config.cod_sig = 12345;
           },
       .despues = [](const Data& d) { EXPECT_EQ(d.Config.cod_sig, 12346); }},
      {.nombre = "a typed code is kept",
       .tabla = "productos",
       .fila = producto({{"codigo", "X-1"}}),
       .queda = {{"codigo", "X-1"}},
       .prep = codigosAuto,
       .despues = [](const Data& d) { EXPECT_EQ(d.Config.cod_sig, 7); }},
      {.nombre = "a refused product draws no code",
       .tabla = "productos",
       .fila = producto({{"costo", ""}}),
       .msg = "Costo ($) es obligatorio (en los servicios es opcional).",
       .queda = {{"codigo", ""}},
       .prep = codigosAuto},
      {.nombre = "manual mode draws none",
       .tabla = "productos",
       .fila = producto({}),
       .queda = {{"codigo", ""}}},
  });
}

TEST(ReglasProductos, VatRateOnlyForRegisteredBusinesses) {
  // The same "abc" is accepted without this prep and refused with it, so the check depends on the
  // business's own tax status. Once registered, " 21 " is rewritten as "21 %", while an empty rate
  // is left empty and not refused.
  auto ri = [](Data& d) { d.Config.empresa.IVA = "Responsable inscripto"; };
  correr({
      {.nombre = "not registered: any text stays",
       .tabla = "productos",
       .fila = producto({{"iva", "abc"}}),
       .queda = {{"iva", "abc"}}},
      {.nombre = "registered: refused",
       .tabla = "productos",
       .fila = producto({{"iva", "abc"}}),
       .msg = "IVA %: \"abc\" no es una alícuota de la lista (21, 10,5, 27 o Exento).",
       .prep = ri},
      {.nombre = "registered: canonical rate",
       .tabla = "productos",
       .fila = producto({{"iva", " 21 "}}),
       .queda = {{"iva", "21 %"}},
       .prep = ri},
      {.nombre = "registered: empty stays empty",
       .tabla = "productos",
       .fila = producto({{"iva", ""}}),
       .queda = {{"iva", ""}},
       .prep = ri},
  });
}

// The last CUIT digit is a check digit. For 20-12345678 the weighted sum is 148, which leaves 5
// when divided by 11, and 11 - 5 gives 6; so the number ending in 6 passes and gains its dashes,
// and the one ending in 7 is refused. An opening balance may be negative and keeps its third
// decimal. A payment term is rounded to whole days, so 29,6 becomes 30, and 3651 is the first
// value past the upper limit.
TEST(ReglasClientesProveedores, Rules) {
  correr({
      {.nombre = "CUIT as eleven digits",
       .tabla = "clientes",
       .fila = Row{{"nombre", "Zoe"}, {"cuit", " 20123456786 "}},
       .queda = {{"cuit", "20-12345678-6"}}},
      {.nombre = "bad CUIT",
       .tabla = "clientes",
       .fila = Row{{"nombre", "Zoe"}, {"cuit", "20-12345678-7"}},
       .msg = "El CUIT/CUIL no es válido (revisá los 11 dígitos)."},
      {.nombre = "standing discount above 100",
       .tabla = "clientes",
       .fila = Row{{"nombre", "Zoe"}, {"descuento", "150"}},
       .msg = "El descuento especial no puede pasar de 100%."},
      {.nombre = "negative opening balance, stored with up to 9 decimals",
       .tabla = "clientes",
       .fila = Row{{"nombre", "Zoe"}, {"saldo_inicial", "-500,123"}},
       .queda = {{"saldo_inicial", "-500.123"}}},
      {.nombre = "duplicate customer",
       .tabla = "clientes",
       .fila = Row{{"nombre", "juan"}},
       .msg = "Ya existe un cliente con ese nombre."},
      {.nombre = "name required",
       .tabla = "clientes",
       .fila = Row{{"nombre", " "}},
       .msg = "Cliente es obligatorio."},
      {.nombre = "payment term rounded",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Mayorista"}, {"plazo", "29,6"}},
       .queda = {{"plazo", "30"}}},
      // The dialog's "Contado" posts 0: a supplier paid cash, with no term.
      {.nombre = "payment term 0 is cash",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Mayorista"}, {"plazo", "0"}},
       .queda = {{"plazo", ""}}},
      {.nombre = "payment term negative",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Mayorista"}, {"plazo", "-1"}},
       .msg = "Plazo de pago (días) no puede ser negativo."},
      {.nombre = "payment term 3651",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Mayorista"}, {"plazo", "3651"}},
       .msg = "Plazo de pago: escribí una cantidad de días entre 1 y 3650, o dejalo vacío."},
      {.nombre = "payment term empty",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Mayorista"}, {"plazo", ""}},
       .queda = {{"plazo", ""}}},
      {.nombre = "duplicate supplier with accents",
       .tabla = "proveedores",
       .fila = Row{{"nombre", "Distrí"}},
       .msg = "Ya existe un proveedor «Distri»: es el mismo nombre, con o sin tildes. Usá ese."},
  });
}

// A variant is identified by its product and values, compared without case: "m" collides with the
// stored M, unless the row is that variant itself (id 20). The slash and the middle dot are
// refused inside values because they separate them. Variant 20 already has movements and must stay
// with Remera, while 21 has none and may go to Buzo.
TEST(ReglasVariantes, Rules) {
  // The product cell takes the stored spelling, and blanks inside a value shrink to one, so "  X
  // L " becomes "X L". The cases on codes and stock use the value S, which Remera does not have
  // yet; otherwise the duplicate check could answer in place of the rule under test.
  correr({
      {.nombre = "a new variant",
       .tabla = "variantes",
       .fila = Row{{"producto", "remera"}, {"valor1", "  X   L "}, {"valor2", " Rojo "}},
       .queda = {{"producto", "Remera"}, {"valor1", "X L"}, {"valor2", "Rojo"}}},
      {.nombre = "an existing combination",
       .tabla = "variantes",
       .fila = Row{{"producto", "Remera"}, {"valor1", "m"}},
       .msg = "\"Remera\" ya tiene la variante \"m\"."},
      {.nombre = "editing itself is no duplicate",
       .tabla = "variantes",
       .fila = Row{{"producto", "Remera"}, {"valor1", "M"}, {"codigo", "REM-M"}},
       .id = "20"},
      {.nombre = "a slash in a value",
       .tabla = "variantes",
       .fila = Row{{"producto", "Remera"}, {"valor1", "38/40"}},
       .msg = "Los valores de una variante no pueden llevar \"/\" ni \"·\" (se usan para separar): "
              "escribí por ejemplo 38-40 en vez de 38/40."},
      {.nombre = "a service",
       .tabla = "variantes",
       .fila = Row{{"producto", "Envío"}, {"valor1", "A"}},
       .msg = "\"Envío\" es un servicio: no lleva variantes."},
      {.nombre = "a kilo product",
       .tabla = "variantes",
       .fila = Row{{"producto", "Almendras"}, {"valor1", "A"}},
       .msg = "\"Almendras\" se vende por kilo: no lleva variantes."},
      {.nombre = "unknown product",
       .tabla = "variantes",
       .fila = Row{{"producto", "Pantalón"}, {"valor1", "A"}},
       .msg = "El producto \"Pantalón\" no existe. Cargalo primero en Productos."},
      {.nombre = "a used code",
       .tabla = "variantes",
       .fila = Row{{"producto", "Remera"}, {"valor1", "S"}, {"codigo", "az-1"}},
       .msg = "El código \"az-1\" ya lo usa otro producto o variante."},
      {.nombre = "fractional opening stock",
       .tabla = "variantes",
       .fila = Row{{"producto", "Remera"}, {"valor1", "S"}, {"stock_inicial", "1,5"}},
       .msg = "\"Remera\" se vende por unidad: el stock inicial tiene que ser un número entero "
              "(escribiste "
              "1,5)."},
      {.nombre = "a variant with movements keeps its product",
       .tabla = "variantes",
       .fila = Row{{"producto", "Buzo"}, {"valor1", "M"}},
       .msg = "Esta variante ya tiene movimientos: no se puede "
              "pasar a otro producto.",
       .id = "20"},
      {.nombre = "a variant without movements may move",
       .tabla = "variantes",
       .fila = Row{{"producto", "Buzo"}, {"valor1", "L"}},
       .queda = {{"producto", "Buzo"}},
       .id = "21"},
  });
}

}  // namespace
}  // namespace tarvelo::prueba
