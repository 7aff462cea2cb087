#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/data.h"
#include "store/validar_util.h"

namespace tarvelo {
namespace {

Data conProductos() {
  Data d;
  d.Tables["productos"] = {Row{{"id", "1"}, {"nombre", "Lapicera"}},
                           Row{{"id", "2"}, {"nombre", "Cuaderno"}}};
  return d;
}

// The installed index answers the products of its document, with the name
// trimmed as the walk compares it; other documents, other tables and the
// look-ups after it goes still walk.
TEST(ProductosIndexados, AnswersOnlyForItsDocumentWhileInstalled) {
  Data d = conProductos();
  Data otro = conProductos();
  otro.Tables["clientes"] = {Row{{"nombre", "Lapicera"}}};
  std::vector<std::string> pedidos;
  {
    val::ProductosIndexados ix(d, [&](std::string_view n) -> const Row* {
      pedidos.emplace_back(n);
      return n == "lapicera" ? &d.rows("productos")[0] : nullptr;
    });
    EXPECT_EQ(val::producto(d, "  lapicera "), &d.rows("productos")[0]);
    EXPECT_EQ(val::producto(d, "Birome"), nullptr);
    EXPECT_EQ(val::producto(otro, "lapicera"), &otro.rows("productos")[0]);
    EXPECT_EQ(val::porNombre(otro, "clientes", "lapicera"), &otro.rows("clientes")[0]);
  }
  EXPECT_EQ(val::producto(d, "cuaderno"), &d.rows("productos")[1]);
  EXPECT_EQ(pedidos, (std::vector<std::string>{"lapicera", "Birome"}));
}

#ifndef NDEBUG
// An index that is not the table's (the products changed under it) stops a
// debug build instead of answering another product.
TEST(ProductosIndexadosDeath, AnIndexThatDisagreesWithTheTableStops) {
  Data d = conProductos();
  EXPECT_DEATH(
      {
        val::ProductosIndexados ix(d, [](std::string_view) -> const Row* { return nullptr; });
        (void)val::producto(d, "Lapicera");
      },
      "ProductosIndexados");
}
#endif

}  // namespace
}  // namespace tarvelo
