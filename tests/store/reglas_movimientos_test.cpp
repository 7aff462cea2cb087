/*
 * Checks the rules for dated records: purchases, collections, payments, expenses, stock
 * adjustments and bag openings, plus the plain field checks on returns and quotes. Small builders
 * supply the cells a kind of record shares, and a case adds the rest along with the message,
 * warnings or final cells it expects. Many expected figures come from the fixture's current stock
 * and costs, such as 2 units of Goma at cost 9, so they move when that data moves. Closed years
 * and stock blocking are switched on case by case through prep.
 */
#include <gtest/gtest.h>

#include "tests/store/validar_fixture.h"

namespace tarvelo::prueba {
namespace {

Row con(Row base, std::initializer_list<std::pair<std::string_view, std::string>> cells) {
  // Later cells win over the base, so a case can replace a default such as the date with kManana,
  // or blank the supplier to test that it is required.
  for (const auto& [k, v] : cells) base.set(k, v);
  return base;
}
// Leaves out product, quantity and unit cost, which a case has to supply. The supplier Distri must
// exist in the fixture, because an unknown one is refused.
Row compra(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  return con({{"fecha", kHoy}, {"proveedor", "Distri"}, {"medio", "Efectivo"}}, c);
}
// Serves three tables: cobros adds a cliente, pagos a proveedor and gastos a categoria. The amount
// of 100 and the cash method are valid in all three, so a case that overrides one of them is
// refused for that cell alone.
Row dinero(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  return con({{"fecha", kHoy}, {"medio", "Efectivo"}, {"monto", "100"}}, c);
}
// The concept has to be one from the configured list, since an unlisted one is refused; with
// another default the accepted cases would fail. Type and product are left to the case because
// they decide which cells count: shrinkage reads real, the other types read cantidad.
Row ajuste(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  return con({{"fecha", kHoy}, {"concepto", "Error de pesaje"}}, c);
}
// The bag is the one cell a case must add. One bag is the usual amount, and it keeps the expected
// kilos equal to the content of a single bag.
Row apertura(std::initializer_list<std::pair<std::string_view, std::string>> c) {
  return con({{"fecha", kHoy}, {"cantidad", "1"}}, c);
}

// Turns the warning about missing bags into a refusal: the same opening of one bag with 0 in stock
// passes with an aviso without this and is rejected with it.
void bloquear(Data& d) { d.Config.bloquear_sin_stock = true; }
// The second argument is the last closed day, and it is included: a payment dated 2024-12-31 is
// refused and one dated 2025-01-01 passes.
void cerrado2024(Data& d) { d.Cierres.push_back(cierre(2024, "2024-12-31")); }

// How a lone point is read in a quantity depends on the product. "1.250" of Almendras, sold by the
// kilo, is 1.25, while "1.250" of Lapicera, sold by the unit, is 1250. The product must therefore
// be known before the quantity can be read. A unit cost is money, where the point marks thousands,
// so "1.500" is 1500.
TEST(ReglasCompras, TotalsQuantitiesAndDates) {
  // The total is worked out from the other cells and rounded to cents: 1.25 kilos at 12.5 make
  // 15.625, which is stored as 15.63. None of these rows sends a total.
  correr({
      {.nombre = "total is unit cost times quantity",
       .tabla = "compras",
       .fila = compra({{"producto", "Lapicera"}, {"cantidad", "2"}, {"costo_unit", "1.500"}}),
       .queda = {{"costo_unit", "1500"}, {"total", "3000"}, {"cantidad", "2"}}},
      {.nombre = "kilo quantity 1.250 is a kilo and a quarter",
       .tabla = "compras",
       .fila = compra({{"producto", "almendras"}, {"cantidad", "1.250"}, {"costo_unit", "12,50"}}),
       .queda = {{"producto", "Almendras"},
                 {"cantidad", "1.25"},
                 {"costo_unit", "12.5"},
                 {"total", "15.63"}}},
      {.nombre = "unit quantity 1.250 is a thousand two hundred and fifty",
       .tabla = "compras",
       .fila = compra({{"producto", "Lapicera"}, {"cantidad", "1.250"}, {"costo_unit", "1"}}),
       .queda = {{"cantidad", "1250"}}},
      {.nombre = "dated tomorrow",
       .tabla = "compras",
       .fila = compra(
           {{"fecha", kManana}, {"producto", "Lapicera"}, {"cantidad", "1"}, {"costo_unit", "1"}}),
       .msg = "La fecha de la compra no puede ser posterior a hoy."},
      {.nombre = "a service cannot be bought",
       .tabla = "compras",
       .fila = compra({{"producto", "Envío"}, {"cantidad", "1"}, {"costo_unit", "1"}}),
       .msg = "\"Envío\" es un servicio: no tiene stock, así que no se puede usar en compras."},
      {.nombre = "supplier required",
       .tabla = "compras",
       .fila = compra(
           {{"proveedor", ""}, {"producto", "Lapicera"}, {"cantidad", "1"}, {"costo_unit", "1"}}),
       .msg = "Proveedor es obligatorio."},
      {.nombre = "unknown supplier",
       .tabla = "compras",
       .fila = compra({{"proveedor", "Nadie"},
                       {"producto", "Lapicera"},
                       {"cantidad", "1"},
                       {"costo_unit", "1"}}),
       .msg = "El proveedor \"Nadie\" no existe. Cargalo primero en Proveedores."},
      {.nombre = "quantity 0",
       .tabla = "compras",
       .fila = compra({{"producto", "Lapicera"}, {"cantidad", "0"}, {"costo_unit", "1"}}),
       .msg = "La cantidad tiene que ser mayor a 0."},
      {.nombre = "fractional units",
       .tabla = "compras",
       .fila = compra({{"producto", "Lapicera"}, {"cantidad", "1,5"}, {"costo_unit", "1"}}),
       .msg = "\"Lapicera\" se vende por unidad: la cantidad tiene que ser un número entero "
              "(escribiste "
              "1,5)."},
      {.nombre = "closed year",
       .tabla = "compras",
       .fila = compra({{"fecha", "2024-12-31"},
                       {"producto", "Lapicera"},
                       {"cantidad", "1"},
                       {"costo_unit", "1"}}),
       .msg = "El año 2024 ya está cerrado: no se pueden cargar movimientos con fecha de ese año "
              "ni de "
              "antes. Revisá la fecha.",
       .prep = cerrado2024},
  });
}

// The current account is refused as a method in all three tables, whatever the capitals, because
// these records stand for money that really changed hands; an expense gets its own wording. The
// upper limit for an amount is inclusive: 1000000000000 passes and one more is too large. Zero and
// negative amounts are refused with different messages.
TEST(ReglasDinero, CollectionsPaymentsAndExpenses) {
  // Cells are not all tidied alike: the method "  efectivo " becomes the listed "Efectivo", but
  // the customer "juan" is matched and still stays as typed. Amounts end in plain notation with a
  // decimal point and no trailing zeros, so "12,50" becomes "12.5".
  correr({
      {.nombre = "collection of 0",
       .tabla = "cobros",
       .fila = dinero({{"cliente", "Juan"}, {"monto", "0"}}),
       .msg = "El monto tiene que ser mayor a 0."},
      {.nombre = "collection on the current account",
       .tabla = "cobros",
       .fila = dinero({{"cliente", "Juan"}, {"medio", "CUENTA CORRIENTE"}}),
       .msg = "El medio de pago no puede ser cuenta corriente."},
      {.nombre = "payment on the current account",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"medio", "cuenta corriente"}}),
       .msg = "El medio de pago no puede ser cuenta corriente."},
      {.nombre = "expense on the current account",
       .tabla = "gastos",
       .fila = dinero({{"categoria", "Alquiler"}, {"medio", "Cuenta Corriente"}}),
       .msg = "Un gasto no puede ser en cuenta corriente: elegí con qué lo pagaste (efectivo, "
              "transferencia...)."},
      {.nombre = "expense of 0",
       .tabla = "gastos",
       .fila = dinero({{"categoria", "Alquiler"}, {"monto", "0"}}),
       .msg = "El monto tiene que ser mayor a 0."},
      {.nombre = "expense dated tomorrow",
       .tabla = "gastos",
       .fila = dinero({{"fecha", kManana}, {"categoria", "Alquiler"}}),
       .msg = "La fecha no puede ser posterior a hoy: cargalo el día que pase."},
      {.nombre = "method typed with spaces and in lower case",
       .tabla = "gastos",
       .fila = dinero({{"categoria", "Alquiler"}, {"medio", "  efectivo "}, {"monto", "1.500"}}),
       .queda = {{"medio", "Efectivo"}, {"monto", "1500"}}},
      {.nombre = "money with cents",
       .tabla = "cobros",
       .fila = dinero({{"cliente", "juan"}, {"monto", "12,50"}}),
       .queda = {{"monto", "12.5"}, {"cliente", "juan"}}},
      {.nombre = "negative amount",
       .tabla = "cobros",
       .fila = dinero({{"cliente", "Juan"}, {"monto", "-5"}}),
       .msg = "Monto ($) no puede ser negativo."},
      {.nombre = "not a number",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"monto", "mucho"}}),
       .msg = "Monto ($): \"mucho\" no es un número. Escribilo con coma para los decimales y, si "
              "querés, "
              "punto para los miles (por ejemplo 1.500 o 12,50)."},
      {.nombre = "10^12 passes",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"monto", "1000000000000"}}),
       .queda = {{"monto", "1000000000000"}}},
      {.nombre = "10^12 + 1 is too large",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"monto", "1000000000001"}}),
       .msg = "Monto ($): el valor es demasiado grande."},
      {.nombre = "unknown customer",
       .tabla = "cobros",
       .fila = dinero({{"cliente", "Pedro"}}),
       .msg = "El cliente \"Pedro\" no existe. Cargalo primero en Clientes."},
      {.nombre = "closed through the last day",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"fecha", "2024-12-31"}}),
       .msg = "El año 2024 ya está cerrado: no se pueden cargar movimientos con fecha de ese año "
              "ni de "
              "antes. Revisá la fecha.",
       .prep = cerrado2024},
      {.nombre = "the day after the close passes",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"fecha", "2025-01-01"}}),
       .prep = cerrado2024},
      {.nombre = "of two closes of the same greatest year the first decides",
       .tabla = "pagos",
       .fila = dinero({{"proveedor", "Distri"}, {"fecha", "2025-01-10"}}),
       .msg = "El año 2025 ya está cerrado: no se pueden cargar movimientos con fecha de ese año "
              "ni de "
              "antes. Revisá la fecha.",
       .prep =
           [](Data& d) {
             // The order of these two closes is what the case tests. The payment of 2025-01-10
             // lies before the end of the first close and after the end of the second, so it is
             // refused only if the second does not take over. With the two lines swapped, the
             // first to decide would end on 2025-01-05 and the payment would pass.
             d.Cierres.push_back(cierre(2025, "2025-01-31"));
             d.Cierres.push_back(cierre(2025, "2025-01-05"));
           }},
      {.nombre = "a date that is not a date",
       .tabla = "gastos",
       .fila = dinero({{"fecha", "05/03/2025"}, {"categoria", "x"}}),
       .msg = "Fecha no válida."},
  });
}

// For shrinkage the user types what is left and the loss is derived: 5 kilos of Maní on record
// less 4.25 counted give 0.75. With a count above the record the row turns into a surplus, as for
// Goma with 2 recorded and 5 counted, which gives 3 and a warning. An equal count is refused since
// there is nothing to record. An empty count is not taken as 0; zero has to be typed.
TEST(ReglasAjustes, ShrinkageAndStockWarnings) {
  // The text must match the listed option, accent and brackets included, since the type picks the
  // calculation. It is shared so that the typed and the expected cells cannot drift apart.
  const std::string merma = "Merma (cargo lo que quedó)";
  // An edit is judged as if the stored record had not happened. For id 81 the 2 units it took are
  // added back, so the record shows 9, and with 6 left the loss is 3. Raising id 80 to 3 gives no
  // warning for the same reason, though 2 - 3 alone would be below zero. A stored shrinkage (id
  // 82) keeps its product, type and figures whatever is sent, and takes only the note. The typed
  // cost of 7 survives on the same product; a new record takes Goma's 9, and a move to Lapicera
  // takes 6.
  correr({
      {.nombre = "kilo shrinkage: 4.250 left of 5",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "maní"}, {"tipo", merma}, {"real", "4.250"}}),
       .queda = {{"producto", "Maní"},
                 {"real", "4.25"},
                 {"cantidad", "0.75"},
                 {"stock_sistema", "5"},
                 {"tipo", merma},
                 {"costo_unit", "10"}}},
      {.nombre = "more left than recorded becomes a surplus",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}, {"real", "5"}}),
       .avisos =
           {"Quedó más de lo que decía el sistema (decía 2 y hay 5): se cargó como sobrante de 3."},
       .queda =
           {{"tipo", "Ajuste: sobra"}, {"cantidad", "3"}, {"real", "5"}, {"stock_sistema", "2"}}},
      {.nombre = "no difference",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}, {"real", "2"}}),
       .msg = "No hay diferencia: el sistema ya tiene 2 de \"Goma\". No hace falta cargar nada."},
      {.nombre = "no difference names the variant",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Remera"}, {"variante", "l"}, {"tipo", merma}, {"real", "3"}}),
       .msg = "No hay diferencia: el sistema ya tiene 3 de \"Remera · L\". No hace falta cargar "
              "nada."},
      {.nombre = "real left empty",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}}),
       .msg = "Escribí cuánto quedó de verdad (si no quedó nada, poné 0)."},
      {.nombre = "real negative",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}, {"real", "-1"}}),
       .msg = "Lo que quedó de verdad no puede ser negativo."},
      {.nombre = "real not a number",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}, {"real", "poco"}}),
       .msg =
           "Lo que quedó de verdad: \"poco\" no es un número (por ejemplo 12, o en kilos 1,250 o "
           "1.250)."},
      {.nombre = "nothing left",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", merma}, {"real", "0"}}),
       .queda = {{"cantidad", "2"}, {"real", "0"}}},
      {.nombre = "shrinkage of a service",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Envío"}, {"tipo", merma}, {"real", "0"}}),
       .msg = "\"Envío\" es un servicio: no tiene stock, así que no se puede usar en ajustes de "
              "stock."},
      {.nombre = "other adjustment of a service",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Envío"}, {"tipo", "Ajuste: falta"}, {"cantidad", "1"}}),
       .msg = "\"Envío\" es un servicio: no tiene stock, así que no se puede usar en ajustes de "
              "stock."},
      {.nombre = "other types lose real and stock_sistema",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Lapicera"},
                       {"tipo", "rotura o vencimiento"},
                       {"cantidad", "1"},
                       {"real", "5"},
                       {"stock_sistema", "9"}}),
       .queda = {{"real", ""}, {"stock_sistema", kAusente}, {"tipo", "rotura o vencimiento"}}},
      {.nombre = "a surplus never warns",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", "Ajuste: sobra"}, {"cantidad", "5"}})},
      {.nombre = "a loss below zero warns",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", "Ajuste: falta"}, {"cantidad", "5"}}),
       .avisos =
           {"Ojo: con este ajuste el stock de \"Goma\" queda en -3 (tenía 2). Si falta cargar una "
            "compra, cargala para que vuelva a dar bien."}},
      {.nombre = "editing a loss undoes its stored effect",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: falta"},
                       {"cantidad", "3"},
                       {"costo_unit", "7"}}),
       .queda = {{"costo_unit", "7"}},
       .id = "80"},
      {.nombre = "an edit on the same product keeps its cost",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: falta"},
                       {"cantidad", "1"},
                       {"costo_unit", "7"}}),
       .queda = {{"costo_unit", "7"}},
       .id = "80"},
      {.nombre = "moved to another product it takes that product's cost",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Lapicera"},
                       {"tipo", "Ajuste: falta"},
                       {"cantidad", "1"},
                       {"costo_unit", "7"}}),
       .queda = {{"costo_unit", "6"}},
       .id = "80"},
      {.nombre = "a new adjustment takes the current cost",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: falta"},
                       {"cantidad", "1"},
                       {"costo_unit", "7"}}),
       .queda = {{"costo_unit", "9"}}},
      {.nombre = "a stored loss turned into shrinkage counts its 2 units again",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Lápiz"}, {"tipo", merma}, {"real", "6"}}),
       .queda = {{"stock_sistema", "9"}, {"cantidad", "3"}},
       .id = "81"},
      {.nombre = "a stored shrinkage keeps its data",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: sobra"},
                       {"cantidad", "9"},
                       {"real", "1"},
                       {"stock_sistema", "0"},
                       {"nota", "recontado"}}),
       .queda = {{"producto", "Lápiz"},
                 {"tipo", merma},
                 {"cantidad", "1"},
                 {"real", "7"},
                 {"stock_sistema", "8"},
                 {"nota", "recontado"}},
       .id = "82"},
      {.nombre = "quantity 0",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", "Ajuste: falta"}, {"cantidad", "0"}}),
       .msg = "La cantidad tiene que ser mayor a 0."},
      {.nombre = "type not in the list",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"}, {"tipo", "Robo"}, {"cantidad", "1"}}),
       .msg = "Tipo de ajuste: elegí una opción de la lista."},
      {.nombre = "concept in the list's spelling",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: sobra"},
                       {"cantidad", "1"},
                       {"concepto", "pérdida al fraccionar"}}),
       .queda = {{"concepto", "Pérdida al fraccionar"}}},
      {.nombre = "concept not in the list",
       .tabla = "ajustes",
       .fila = ajuste({{"producto", "Goma"},
                       {"tipo", "Ajuste: sobra"},
                       {"cantidad", "1"},
                       {"concepto", "Magia"}}),
       .msg = "Concepto: elegí uno de la lista (se edita en Configuración)."},
      {.nombre = "dated tomorrow",
       .tabla = "ajustes",
       .fila = ajuste({{"fecha", kManana},
                       {"producto", "Goma"},
                       {"tipo", "Ajuste: sobra"},
                       {"cantidad", "1"}}),
       .msg = "La fecha no puede ser posterior a hoy: cargalo el día que pase."},
  });
}

// The loose product, the kilos and the cost per kilo are filled in from the bag's own product: one
// bag of 10 kilos at 60 a kilo stands for 600. Only a product with content and a loose target
// counts as a bag, so Lapicera is refused, and the target must still exist when the bag is opened,
// which fails for Bolsa huérfana and its Pistachos.
TEST(ReglasAperturas, BagOpenings) {
  // Missing stock does not stop an opening by default: 0 bags less 1 leaves a negative stock and a
  // warning. Whole bags are required even though the content is measured in kilos, so 2,5 and 0
  // are both refused.
  correr({
      {.nombre = "a bag without stock opens with a warning and fills the derived fields",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "bolsa ALMENDRAS 10kg"}}),
       .avisos =
           {"Ojo: de \"Bolsa almendras 10kg\" quedaban 0 y abriste 1. El stock de bolsas quedó en "
            "negativo."},
       .queda = {{"bolsa", "Bolsa almendras 10kg"},
                 {"suelto", "Almendras"},
                 {"kg", "10"},
                 {"costo_kg", "60"}}},
      {.nombre = "refused when stock blocks",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Bolsa almendras 10kg"}}),
       .msg = "No quedan bolsas de \"Bolsa almendras 10kg\" para abrir (hay 0). Cargá primero la "
              "compra.",
       .prep = bloquear},
      {.nombre = "half a bag",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Bolsa almendras 10kg"}, {"cantidad", "2,5"}}),
       .msg = "Las bolsas se abren enteras: escribí un número entero (normalmente 1)."},
      {.nombre = "no bag",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Bolsa almendras 10kg"}, {"cantidad", "0"}}),
       .msg = "Cuántas bolsas: tiene que ser 1 o más."},
      {.nombre = "not a bag",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Lapicera"}}),
       .msg = "\"Lapicera\" no está cargada como bolsa: en Productos completá 'Contenido en kg' y "
              "'Alimenta al suelto'."},
      {.nombre = "unknown bag",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Nada"}}),
       .msg = "La bolsa \"Nada\" no existe. Cargala primero en Productos."},
      {.nombre = "the loose product is gone",
       .tabla = "aperturas",
       .fila = apertura({{"bolsa", "Bolsa huérfana"}}),
       .msg = "El producto suelto que alimenta \"Bolsa huérfana\" (\"Pistachos\") ya no existe."},
  });
}

// These two tables are held to the general checks on their fields and have no rules of their own
// here. The return carries nothing but a product, and the missing date is what gets it refused. In
// the quote, "1.500,5" uses the point for thousands and the comma for decimals, and becomes
// 1500.5.
TEST(ReglasSinPropias, ReturnsAndQuotesOnlyCheckFields) {
  correr({
      {.nombre = "a return without date",
       .tabla = "devoluciones",
       .fila = Row{{"producto", "x"}},
       .msg = "Fecha no válida."},
      {.nombre = "a quote with numbers in stored notation",
       .tabla = "presupuestos",
       .fila = Row{{"fecha", kHoy},
                   {"valido_hasta", "2025-06-30"},
                   {"cantidad", "2"},
                   {"precio_unit", "1.500,5"}},
       .queda = {{"precio_unit", "1500.5"}}},
  });
}

}  // namespace
}  // namespace tarvelo::prueba
