// The price list's downloads opened by the outside readers: the PDF by qpdf
// and poppler.
#include <gtest/gtest.h>

#include <fstream>

#include "precios_fixture.h"
#include "tests/exchange/lectores.h"

namespace tarvelo::prueba {
namespace {

TEST(PreciosLectores, ThePdfOpensInTheReaders) {
  TiendaPrecios t;
  auto w = t.get(t.admin, "/precios/pdf?f=1&cod=1&stock=todos&nota=Hasta+el+viernes");
  ASSERT_EQ(w->status(), 200) << w->escrito().substr(0, 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  EXPECT_EQ(w->get("Content-Disposition"), "inline; filename=\"lista_de_precios_20261225.pdf\"");
  const std::string path = (t.carpeta / "lista.pdf").string();
  std::ofstream(path, std::ios::binary) << w->escrito();
  esperarQpdfLimpio(path);
  const std::string txt = espaciosSimples(textoDe(path));
  for (const char* s : {"Lista de precios - Almacén Ñandú", "Precios al 25/12/2026", "Código",
                        "Subcategoría", "Variantes", "Queso (precio por kg)", "$ 8.500",
                        "$ 1.234,50", "Talle / Color: S / Rojo, M / Rojo", "Hasta el viernes"})
    EXPECT_NE(txt.find(s), std::string::npos) << s << "\n" << txt;
}

}  // namespace
}  // namespace tarvelo::prueba
