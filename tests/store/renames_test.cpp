/*
 * Checks that renaming a product, customer, supplier or payment method reaches the rows that refer
 * to it by name, and nothing else. Rows hold names as text instead of ids, so renombrar rewrites
 * matching cells table by table and returns how many it changed, while usos counts references
 * without changing them. renombrarMedios works on the whole Store, because it also updates the
 * year closes and drops the cached archives; renombrarMediosCierres is the part for the closes
 * alone.
 */
#include "store/renames.h"

#include <gtest/gtest.h>

#include "store/pagos.h"

namespace tarvelo {
namespace {

// A shop where "Yerba 1kg" is named in every place a product can be named,
// spelled as people type it, beside look-alikes that must stay.
Data tiendaConYerba() {
  Data d;
  d.Seq = 100;
  // The second row refers to the product through alimenta, in capitals and with a trailing space;
  // the third only starts with the same name.
  d.rowsMut("productos") = {
      Row{{"nombre", "Yerba 1kg"}, {"_rev", "2"}},
      Row{{"nombre", "Bolsa yerba"}, {"alimenta", "YERBA 1KG "}},
      Row{{"nombre", "Yerba 1kg extra"}},
  };
  d.rowsMut("clientes") = {Row{{"nombre", "Yerba 1kg"}}};
  // The first two rows must follow the rename, the voided one included. The last has the name in
  // its cliente cell, where a product rename must not touch it.
  d.rowsMut("ventas") = {
      Row{{"producto", "yerba 1KG"}, {"_rev", "5"}},
      Row{{"producto", "Yerba 1kg "}, {"anulada", "2024-03-01"}},
      Row{{"producto", "Yerba 1kg extra"}},
      Row{{"producto", "Yérba 1kg"}},  // accents count: another name
      Row{{"producto", "Té"}, {"cliente", "Yerba 1kg"}},
  };
  d.rowsMut("compras") = {Row{{"producto", "\tYerba 1kg"}}};
  d.rowsMut("ajustes") = {Row{{"producto", "Yerba 1kg"}}};
  d.rowsMut("devoluciones") = {Row{{"producto", "Yerba 1kg"}}};
  // One row with two references, since both the bag and the loose product are product names; each
  // counts separately.
  d.rowsMut("aperturas") = {Row{{"bolsa", "Yerba 1kg"}, {"suelto", "yerba 1kg"}}};
  d.rowsMut("variantes") = {Row{{"producto", "Yerba 1kg"}, {"valor1", "Suave"}}};
  d.rowsMut("presupuestos") = {Row{{"producto", "Yerba 1kg"}, {"estado", "Pendiente"}}};
  return d;
}

TEST(Renombrar, ProductRewritesEveryReferenceAndAlimenta) {
  Data d = tiendaConYerba();
  // Nine cells in the other tables (two sales, purchase, adjustment, return, two in the opening,
  // variant, quote) plus one alimenta make 10.
  EXPECT_EQ(renombrar(d, "productos", "Yerba 1kg", "Yerba 1 kg"), 10);
  EXPECT_EQ(d.rows("productos")[1].get("alimenta"), "Yerba 1 kg");
  for (int i : {0, 1}) EXPECT_EQ(d.rows("ventas")[i].get("producto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("ventas")[2].get("producto"), "Yerba 1kg extra");
  EXPECT_EQ(d.rows("ventas")[3].get("producto"), "Yérba 1kg");
  EXPECT_EQ(d.rows("ventas")[4].get("cliente"), "Yerba 1kg");  // a customer, not a product
  EXPECT_EQ(d.rows("compras")[0].get("producto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("ajustes")[0].get("producto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("devoluciones")[0].get("producto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("aperturas")[0].get("bolsa"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("aperturas")[0].get("suelto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("variantes")[0].get("producto"), "Yerba 1 kg");
  EXPECT_EQ(d.rows("presupuestos")[0].get("producto"), "Yerba 1 kg");
  // The master rows themselves are the caller's; revisions, log and counter stay.
  EXPECT_EQ(d.rows("productos")[0].get("nombre"), "Yerba 1kg");
  EXPECT_EQ(d.rows("clientes")[0].get("nombre"), "Yerba 1kg");
  EXPECT_EQ(d.rows("ventas")[0].get("_rev"), "5");
  EXPECT_TRUE(d.Cambios.empty());
  EXPECT_EQ(d.Seq, 100);
}

// Names match without regard to case or outer blanks, as in renombrar, but the total is one lower
// because alimenta is left out.
TEST(Usos, CountsReferencesButNotAlimenta) {
  Data d = tiendaConYerba();
  // Two sales (one voided), purchase, adjustment, return, bag and loose of the
  // opening, variant, quote.
  EXPECT_EQ(usos(d, "productos", "YERBA 1KG"), 9);
  // The single use is the cliente cell of the last sale.
  EXPECT_EQ(usos(d, "clientes", "yerba 1kg"), 1);
  EXPECT_EQ(usos(d, "proveedores", "Yerba 1kg"), 0);
  // Sales are not referred to by name, so the result is 0 although rows of that table contain the
  // text.
  EXPECT_EQ(usos(d, "ventas", "Yerba 1kg"), 0);
  d.rowsMut("productos").push_back(Row{{"nombre", "Bolsa maní"}, {"alimenta", "Maní suelto"}});
  // An alimenta cell is the only mention of this name, and it does not count as a use.
  EXPECT_EQ(usos(d, "productos", "Maní suelto"), 0);
}

TEST(Renombrar, BlankNameNamesNothing) {
  Data d;
  // One sale has an empty customer and the other has no such cell. Both read as "", so a blank
  // name taken literally would match them and put Ana on anonymous sales.
  d.rowsMut("ventas") = {Row{{"producto", "Té"}, {"cliente", ""}}, Row{{"producto", "Té"}}};
  EXPECT_EQ(usos(d, "clientes", " "), 0);
  EXPECT_EQ(renombrar(d, "clientes", "", "Ana"), 0);
  EXPECT_EQ(d.rows("ventas")[0].get("cliente"), "");
  EXPECT_FALSE(d.rows("ventas")[1].has("cliente"));
}

TEST(Renombrar, CustomerLeavesSuppliersOfTheSameName) {
  Data d;
  d.rowsMut("ventas") = {Row{{"cliente", "Pérez"}}};
  d.rowsMut("cobros") = {Row{{"cliente", "pérez"}}};
  d.rowsMut("devoluciones") = {Row{{"cliente", "PÉREZ"}}};
  d.rowsMut("presupuestos") = {Row{{"cliente", "Pérez"}}};
  d.rowsMut("compras") = {Row{{"proveedor", "Pérez"}}};
  d.rowsMut("pagos") = {Row{{"proveedor", "Pérez"}}};
  // Sale, collection, return and quote make 4; purchases and payments name suppliers and stay.
  EXPECT_EQ(renombrar(d, "clientes", "Pérez", "Juan Pérez"), 4);
  EXPECT_EQ(d.rows("cobros")[0].get("cliente"), "Juan Pérez");
  EXPECT_EQ(d.rows("compras")[0].get("proveedor"), "Pérez");
  EXPECT_EQ(d.rows("pagos")[0].get("proveedor"), "Pérez");
  EXPECT_EQ(renombrar(d, "proveedores", "pérez", "Distri Pérez"), 2);
  EXPECT_EQ(d.rows("pagos")[0].get("proveedor"), "Distri Pérez");
}

TEST(RenombrarMedios, RewritesMoneyMovementsAndSplitLegs) {
  Store s;
  Data& d = s.D;
  std::string split = textoPagos({{"Tarjeta", 100, 0}, {"Efectivo", 50, 100}});
  // Two sales change here, the first by its own cell and the second inside its split; with the
  // five tables below that makes 7.
  d.rowsMut("ventas") = {
      Row{{"medio", "TARJETA "}}, Row{{"medio", "Dividido"}, {"_split", split}},
      Row{{"medio", "Efectivo"}}, Row{{"medio", "Débito"}},  // already the new name
  };
  for (const char* t : {"compras", "cobros", "pagos", "gastos", "devoluciones"})
    d.rowsMut(t) = {Row{{"medio", "tarjeta"}}};
  // Quotes and adjustments have a medio cell too, but a payment method rename leaves them alone.
  d.rowsMut("presupuestos") = {Row{{"medio", "Tarjeta"}}};
  d.rowsMut("ajustes") = {Row{{"medio", "Tarjeta"}}};

  // The write lock is taken before the call and held until the test ends.
  EscrituraGuard g(s.mu);
  EXPECT_EQ(renombrarMedios(s, {{"tarjeta", "Débito"}}), 7);
  EXPECT_EQ(d.rows("ventas")[0].get("medio"), "Débito");
  EXPECT_EQ(d.rows("ventas")[1].get("medio"), "Dividido");
  // The row still says "Dividido"; the new name shows only in its legs, whose order and figures
  // must survive the rewrite.
  auto legs = parsePagos(d.rows("ventas")[1]);
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0], (PagoLeg{"Débito", 100, 0}));
  EXPECT_EQ(legs[1], (PagoLeg{"Efectivo", 50, 100}));
  for (const char* t : {"compras", "cobros", "pagos", "gastos", "devoluciones"})
    EXPECT_EQ(d.rows(t)[0].get("medio"), "Débito") << t;
  EXPECT_EQ(d.rows("presupuestos")[0].get("medio"), "Tarjeta");
  EXPECT_EQ(d.rows("ajustes")[0].get("medio"), "Tarjeta");
}

TEST(RenombrarMedios, FoldsIntoYearClosesAndDropsTheArchiveCache) {
  Store s;
  Cierre viejo;
  viejo.Anio = 2022;
  viejo.Medios = {{"tarjeta", "Débito"}, {"posnet", "Otro"}};
  Cierre nuevo;
  nuevo.Anio = 2023;
  s.D.Cierres = {viejo, nuevo};
  // A null entry is enough to show whether the cache was cleared.
  s.archivos[2022] = nullptr;

  EscrituraGuard g(s.mu);
  // No row holds this method, so the count is 0; changes to the closes are not part of it.
  EXPECT_EQ(renombrarMedios(s, {{"débito", "Tarjeta de débito"}}), 0);
  using M = std::map<std::string, std::string>;
  // A close maps lower-case old names to current ones. Entries that pointed at Débito move on to
  // the new name, débito gains its own entry, and posnet is unaffected.
  EXPECT_EQ(
      s.D.Cierres[0].Medios,
      (M{{"tarjeta", "Tarjeta de débito"}, {"débito", "Tarjeta de débito"}, {"posnet", "Otro"}}));
  // A close that had no map receives the entry as well.
  EXPECT_EQ(s.D.Cierres[1].Medios, (M{{"débito", "Tarjeta de débito"}}));
  EXPECT_TRUE(s.archivos.empty());
}

TEST(RenombrarMedios, KeepsAnOldNameAlreadyMapped) {
  std::vector<Cierre> cierres(1);
  cierres[0].Medios = {{"tarjeta", "Débito"}};
  // A new method that happens to be called Tarjeta is renamed too: the closed
  // year's tarjeta was another method, so it follows Débito, not Crédito.
  renombrarMediosCierres(cierres, {{"tarjeta", "Crédito"}, {"débito", "Débito VISA"}});
  // The tarjeta key is taken, so its value is followed from Débito to Débito VISA and not
  // replaced; only débito is added.
  EXPECT_EQ(cierres[0].Medios, (std::map<std::string, std::string>{{"tarjeta", "Débito VISA"},
                                                                   {"débito", "Débito VISA"}}));
}

TEST(RenombrarMedios, EmptyLookupChangesNothing) {
  Store s;
  s.D.rowsMut("ventas") = {Row{{"medio", "Tarjeta"}}};
  s.D.Cierres.resize(1);
  s.archivos[2023] = nullptr;
  EscrituraGuard g(s.mu);
  EXPECT_EQ(renombrarMedios(s, {}), 0);
  // With nothing to rename the cache must stay, unlike after a real rename.
  EXPECT_EQ(s.archivos.size(), 1u);
  EXPECT_TRUE(s.D.Cierres[0].Medios.empty());
}

}  // namespace
}  // namespace tarvelo
