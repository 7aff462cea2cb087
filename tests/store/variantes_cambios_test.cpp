// What an edit of a variant changes beyond its row, and the resolution cases
// of movement rows that the validation tables leave out.
#include "store/variantes_cambios.h"

#include <gtest/gtest.h>

#include "store/variantes_validar.h"
#include "tests/status_asserts.h"

namespace tarvelo {
namespace {

Data tienda() {
  Data d;
  auto& p = d.rowsMut("productos");
  p.push_back(Row{{"id", "1"}, {"nombre", "Remera"}, {"atr1", "Talle"}});
  p.push_back(Row{{"id", "2"}, {"nombre", "Té · Menta"}});
  p.push_back(Row{{"id", "3"}, {"nombre", "Té"}});
  p.push_back(Row{{"id", "4"}, {"nombre", "Buzo"}});
  auto& v = d.rowsMut("variantes");
  // Items in braces are evaluated left to right, so id has already been raised when _orden1 reads
  // it: XS gets id 10 and _orden1 11, XL gets 14 and 15.
  int id = 10;
  for (const char* t : {"XS", "S", "M", "L", "XL"})
    v.push_back(Row{{"id", std::to_string(id++)},
                    {"producto", "Remera"},
                    {"valor1", t},
                    {"_orden1", std::to_string(id)}});
  // Makes "Té · Menta" ambiguous on purpose: it is a product name and also reads as product Té
  // with variant Menta.
  v.push_back(Row{{"id", "20"}, {"producto", "Té"}, {"valor1", "Menta"}});
  return d;
}

// Renaming matches product and variant together, ignoring case and outer blanks, across five
// movement tables. The revision of a touched row stays as it was, and a row without one does not
// gain it.
TEST(RenombrarVariante, MovementsFollowWithoutRevisionsOrLog) {
  Data d = tienda();
  d.rowsMut("ventas") = {
      Row{{"producto", "Remera"}, {"variante", "M"}, {"_rev", "3"}},
      Row{{"producto", " remera "}, {"variante", "m "}, {"anulada", "2025-06-01"}},
      Row{{"producto", "Remera"}, {"variante", "L"}},
      Row{{"producto", "Buzo"}, {"variante", "M"}},
  };
  d.rowsMut("compras") = {Row{{"producto", "REMERA"}, {"variante", "M"}}};
  d.rowsMut("ajustes") = {Row{{"producto", "Remera"}, {"variante", "M"}}};
  d.rowsMut("devoluciones") = {Row{{"producto", "Remera"}, {"variante", "M"}}};
  d.rowsMut("presupuestos") = {Row{{"producto", "Remera"}, {"variante", "M"}}};
  d.rowsMut("cobros") = {Row{{"producto", "Remera"}, {"variante", "M"}}};  // not a variant table
  // Two sales match, plus one row in each of compras, ajustes, devoluciones and presupuestos: 2 +
  // 4 = 6. The L sale, the Buzo sale and the cobros row are not counted.
  EXPECT_EQ(renombrarVariante(d, "Remera", "M", "Mediano"), 6);
  EXPECT_EQ(d.rows("ventas")[0].get("variante"), "Mediano");
  EXPECT_EQ(d.rows("ventas")[0].get("_rev"), "3");
  EXPECT_FALSE(d.rows("ventas")[1].has("_rev"));
  EXPECT_EQ(d.rows("ventas")[1].get("variante"), "Mediano");  // voided rows follow too
  EXPECT_EQ(d.rows("ventas")[2].get("variante"), "L");
  EXPECT_EQ(d.rows("ventas")[3].get("variante"), "M");
  EXPECT_EQ(d.rows("cobros")[0].get("variante"), "M");
  for (const char* t : {"compras", "ajustes", "devoluciones", "presupuestos"})
    EXPECT_EQ(d.rows(t)[0].get("variante"), "Mediano") << t;
  EXPECT_TRUE(d.Cambios.empty());
  // No movement carries XXL, so the count is 0 and that is not an error.
  EXPECT_EQ(renombrarVariante(d, "Remera", "XXL", "Otro"), 0);
}

// One log entry is written per field whose text changed. The subject joins the product with the
// variant's label, whose two values are parted by a slash.
TEST(LogCambiosVariante, SubjectAndFieldsInDefinitionOrder) {
  Data d = tienda();
  User u;
  u.Usuario = "ana";
  Row antes{{"producto", "Remera"},
            {"valor1", "M"},
            {"codigo", "A1"},
            {"stock_inicial", "3"},
            {"_rev", "1"}};
  Row despues{{"producto", "Remera"}, {"valor1", "M"},        {"valor2", "Rojo"},
              {"codigo", "A2"},       {"stock_inicial", "3"}, {"_rev", "2"}};
  logCambiosVariante(d, u, antes, despues);
  // Only valor2 and codigo count. stock_inicial is equal on both sides, and _rev went from 1 to 2
  // without being logged.
  ASSERT_EQ(d.Cambios.size(), 2u);
  EXPECT_EQ(d.Cambios[0].Tabla, "Variantes");
  EXPECT_EQ(d.Cambios[0].Registro, "Remera · M / Rojo");
  EXPECT_EQ(d.Cambios[0].Campo, "Valor del 2do atributo");
  EXPECT_EQ(d.Cambios[0].Antes, "");
  EXPECT_EQ(d.Cambios[0].Despues, "Rojo");
  EXPECT_EQ(d.Cambios[1].Campo, "Código de barras");
  EXPECT_EQ(d.Cambios[1].Antes, "A1");
  EXPECT_EQ(d.Cambios[1].Despues, "A2");

  // A blank label leaves the product alone as the subject; equal texts log nothing.
  Data e = tienda();
  // The label is built from the later row: valor1 is now a blank, which counts as empty, so no
  // separator follows the product name. The change from "x" is still logged.
  logCambiosVariante(e, u, Row{{"producto", "Buzo"}, {"valor1", "x"}},
                     Row{{"producto", "Buzo"}, {"valor1", " "}});
  ASSERT_EQ(e.Cambios.size(), 1u);
  EXPECT_EQ(e.Cambios[0].Registro, "Buzo");
  logCambiosVariante(e, u, despues, despues);
  EXPECT_EQ(e.Cambios.size(), 1u);
}

TEST(ResolverVariante, NameWithADotAndFiveVariantsUnchosen) {
  Data d = tienda();
  Row te{{"producto", "té · menta"}};
  EXPECT_OK(resolverVariante(d, te));
  EXPECT_EQ(te.get("producto"), "Té · Menta");  // found whole, never split into Té and Menta
  EXPECT_FALSE(te.has("variante"));

  Row remera{{"producto", "Remera"}};
  // A product with variants cannot be left without one. The message names the first three of the
  // five as examples, so it stays short however many there are.
  EXPECT_EQ(resolverVariante(d, remera).message(),
            "\"Remera\" tiene variantes: elegí cuál (por ejemplo, XS, S, M).");
}

}  // namespace
}  // namespace tarvelo
