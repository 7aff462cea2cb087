// Receipts made from fixtures, opened by the real PDF readers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "catalogue/imagen.h"
#include "sales/comprobante.h"
#include "tests/exchange/lectores.h"
#include "tests/sales/venta_fixture.h"

namespace tarvelo {
namespace {

using prueba::con;
using prueba::lineaVenta;

// TARVELO_SOURCE_DIR expands to a string literal, so it joins the corpus path at compile time and
// only the file name is added at run time.
std::string semilla(const std::string& nombre) {
  return prueba::contenido(TARVELO_SOURCE_DIR "/tests/catalogue/corpus/" + nombre);
}

// The shop's settings with a logo uploaded as a CMYK JPEG, as the settings page stores it.
Data tienda() {
  Data d = prueba::ventasBase();
  auto logo = processLogo(semilla("seed_cmyk.jpg"));
  EXPECT_TRUE(logo.ok()) << logo.error();
  // EXPECT does not stop the function, and an ASSERT cannot be used in one that returns a value,
  // so the result is tested again before it is dereferenced.
  if (logo.ok()) {
    d.Config.empresa.Logo = logo->base64;
    d.Config.empresa.LogoW = logo->w;
    d.Config.empresa.LogoH = logo->h;
  }
  d.Config.empresa.CUIT = "20-12345678-6";
  d.Config.empresa.Pie = "Alias: kiosco.ñandú";
  auto& v = d.rowsMut("ventas");
  v.push_back(con(lineaVenta("40", "000126", "Pan", "1", "50", "50"),
                  {{"anulada", "2025-03-05"}, {"motivo_anula", "Error de carga"}}));
  v.push_back(con(lineaVenta("50", "000125", "Remera", "1", "6000", "6000"),
                  {{"variante", "M"}, {"cambio_de", "000123"}, {"cambio_id", "11"}}));
  v.push_back(lineaVenta("70", "000127",
                         "Pan dulce con frutas abrillantadas y nueces edición Navidad 2026 (caja "
                         "de cartón) 1 kg",
                         "2", "4500", "9000"));
  // Assigning replaces the whole table. These 5000 brought back against the 6000 of the Remera
  // give the $ 1.000 to pay expected for id 50.
  d.rowsMut("devoluciones") = {Row{{"id", "60"},
                                   {"cambio", "000125"},
                                   {"producto", "Yerba"},
                                   {"cantidad", "2"},
                                   {"monto", "5000"}}};
  return d;
}

TEST(ComprobanteLectores, ReceiptExchangeAndVoidedOpenInTheReaders) {
  Data d = tienda();
  // Outlives the loop, so the receipts share one directory; their sale numbers differ, and with
  // them the file names.
  prueba::CarpetaTemporal dir("tarvelo-pdf-");
  ASSERT_FALSE(dir.str().empty());
  struct {
    const char* id;
    std::vector<std::string> texto;
  } casos[] = {
      {"11",
       {"Comprobante de venta Nº 000123", "Yerba", "Azúcar", "10 %", "TOTAL", "$ 5.810",
        "Comprobante no fiscal. No válido como factura.", "Kiosco Ñandú", "CUIT 20-12345678-6",
        "Alias: kiosco.ñandú", "Página 1 de 1"}},
      {"50",
       {"Cambio Nº 000125", "Cambio de la venta Nº 000123", "Trae: Yerba", "-$ 5.000",
        "Se lleva: Remera · M", "DIFERENCIA A PAGAR", "$ 1.000"}},
      {"40", {"Comprobante de venta Nº 000126", "VENTA ANULADA el 05/03/2025. Error de carga"}},
      // A long name wraps within its column instead of losing its end.
      {"70", {"Pan dulce con frutas abrillantadas", "cartón) 1 kg", "$ 9.000"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    auto r = armarComprobante(d, d.Config, c.id);
    ASSERT_TRUE(r);
    std::string p = dir.escribir(r->archivo, makePDF(r->doc));
    prueba::esperarQpdfLimpio(p);
    auto info = prueba::correr("pdfinfo '" + p + "'");
    // A4 upright, in points.
    EXPECT_NE(info.texto.find("595 x 842 pts"), std::string::npos) << info.texto;
    auto img = prueba::correr("pdfimages -list '" + p + "'");
    // pdfimages pads its columns, so runs of blanks are collapsed before the search. The row must
    // say RGB, 3 components, 8 bits, JPEG: the CMYK seed, with 4 components, has to be converted
    // before it reaches the PDF.
    EXPECT_NE(prueba::espaciosSimples(img.texto).find(" rgb 3 8 jpeg "), std::string::npos)
        << img.texto;
    std::string t = prueba::textoDe(p);
    for (const auto& s : c.texto) EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // Three dots would mean a text cut short to fit its column.
    EXPECT_EQ(t.find("..."), std::string::npos) << t;
  }
}

}  // namespace
}  // namespace tarvelo
