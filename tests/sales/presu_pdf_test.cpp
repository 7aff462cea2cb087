/*
 * Checks a quote's PDF at three stages: the pdfDoc built from the stored rows, the HTTP answer of
 * the route, and the finished file as external PDF tools read it. Each test builds its own
 * PdfPresu, so a change to the configuration, such as the VAT condition, ends with that test. The
 * first two tests call the document builder directly, while the last two go through the route with
 * a user's token and so pass the permission check as well.
 */
#include "sales/presu_pdf.h"

#include <gtest/gtest.h>

#include "presu_fixture.h"
#include "sales/presu.h"
#include "store/candado.h"
#include "store/formats.h"
#include "tests/exchange/lectores.h"

namespace tarvelo::prueba {
namespace {

// Quotes for the documents: 0001 pending with a discount and a kilo line,
// 0002 expired with VAT stamps, 0003 rejected, 0004 of 60 lines, 0005 accepted.
struct PdfPresu : TiendaPresu {
  PdfPresu() {
    s.D.Config.negocio = "Almacén Ñandú";
    // Line totals are stored with the discount already taken: 3 x 100 = 300 less 10 % is 270, and
    // 1.5 x 8000 = 12000 less 10 % is 10800. The document's TOTAL adds these, 11070.
    presu(lineaPresu("0001", "Yerba", "3", "100", "270", {{"descuento", "10"}}));
    presu(lineaPresu("0001", "Almendras", "1.5", "8000", "10800",
                     {{"descuento", "10"}, {"unidad", "kg"}}));
    // At 21 % included, 2420 holds 2420 - 2420 / 1.21 = 420 of VAT, the figure the note must show.
    // The empty customer makes the subtitle drop its "Cliente" part.
    presu(lineaPresu("0002", "Azúcar", "2", "1210", "2420",
                     {{"valido_hasta", "2025-03-06"}, {"_iva", "21"}, {"cliente", ""}}));
    presu(lineaPresu("0003", "Sal", "1", "500", "500", {{"estado", "Rechazado"}}));
    // Sixty lines of 10 add up to 600 and overflow the first page, which is how the page break
    // gets tested.
    for (int i = 1; i <= 60; ++i)
      presu(lineaPresu("0004", "Producto " + std::to_string(i), "1", "10", "10"));
    presu(lineaPresu("0005", "Sal", "1", "500", "500", {{"estado", "Aceptado"}, {"venta", "9"}}));
    presu(lineaPresu("0006", std::string(kLargo), "2", "4500", "9000"));
  }
  // Names that tell two products apart only at their end.
  static constexpr std::string_view kLargo =
      "Pan dulce con frutas abrillantadas y nueces edición Navidad 2026 (caja de cartón) 1 kg";
  // The read guard has to span both calls: presuRows hands back pointers to the stored rows, and
  // presuDocDe reads through them. The document is returned by value before the guard lets go.
  pdfDoc doc(std::string_view nro) {
    LecturaGuard g(s.mu);
    return presuDocDe(s, presuRows(s.D, nro), today());
  }
};

TEST(PresuPDF, TheDocumentOfAQuote) {
  PdfPresu t;
  pdfDoc d = t.doc("0001");
  EXPECT_EQ(d.Titulo, "Presupuesto Nº 0001");
  EXPECT_EQ(d.Sub, "Fecha: 01/03/2025   ·   Válido hasta: 16/03/2025   ·   Cliente: Ana");
  EXPECT_EQ(d.Cols,
            (std::vector<std::string>{"Producto", "Cantidad", "Precio unit.", "Desc.", "Total"}));
  EXPECT_EQ(d.Der, (std::vector<bool>{false, true, true, true, true}));
  EXPECT_TRUE(d.Ancho);
  // Two product rows plus the TOTAL row. ASSERT, because the indexing below would run past the end
  // of a shorter table.
  ASSERT_EQ(d.Filas.size(), 3u);
  EXPECT_EQ(d.Filas[0], (std::vector<std::string>{"Yerba", "3", "$ 100", "10 %", "$ 270"}));
  EXPECT_EQ(d.Filas[1],
            (std::vector<std::string>{"Almendras", "1,5 kg", "$ 8.000 /kg", "10 %", "$ 10.800"}));
  EXPECT_EQ(d.Filas[2], (std::vector<std::string>{"TOTAL", "", "", "", "$ 11.070"}));
  EXPECT_EQ(d.Nota,
            "Presupuesto — no es factura ni comprobante de venta. Precios válidos hasta el "
            "16/03/2025.");
  EXPECT_EQ(d.PieIzq, "Almacén Ñandú");  // the brand
  EXPECT_EQ(archivoPresu("0001"), "presupuesto_0001.pdf");
  // A run of unsuitable characters becomes a single underscore: the quote mark, CR and LF give
  // one, the colon and blank another. Left in, they would break the quoted filename in the
  // Content-Disposition header.
  EXPECT_EQ(archivoPresu("12\"\r\nX: y"), "presupuesto_12_X_y.pdf");
}

TEST(PresuPDF, TheNoteByComputedStateWithTheVATSentenceInFront) {
  PdfPresu t;
  EXPECT_EQ(t.doc("0002").Nota,
            "PRESUPUESTO VENCIDO el 06/03/2025: los precios pueden haber cambiado. Presupuesto — "
            "no es factura ni comprobante de venta.");
  // No trailing separator remains when the customer is empty.
  EXPECT_EQ(t.doc("0002").Sub, "Fecha: 01/03/2025   ·   Válido hasta: 06/03/2025");
  EXPECT_EQ(t.doc("0003").Nota,
            "PRESUPUESTO RECHAZADO. Presupuesto — no es factura ni comprobante de venta. Precios "
            "válidos hasta el 16/03/2025.");
  // An accepted quote gets the same note as a pending one, with no state sentence in front.
  EXPECT_EQ(t.doc("0005").Nota,
            "Presupuesto — no es factura ni comprobante de venta. Precios válidos hasta el "
            "16/03/2025.");
  // The VAT sentence needs both this condition and rows stamped with _iva; the same quote 0002 had
  // no such sentence before this line.
  t.s.D.Config.empresa.IVA = "Responsable inscripto";
  EXPECT_EQ(t.doc("0002").Nota,
            "Precios con IVA incluido · IVA contenido $ 420. PRESUPUESTO VENCIDO el 06/03/2025: "
            "los precios pueden haber cambiado. Presupuesto — no es factura ni comprobante de "
            "venta.");
  // Rows without _iva: no sentence.
  EXPECT_EQ(t.doc("0003").Nota.substr(0, 23), "PRESUPUESTO RECHAZADO. ");
}

TEST(PresuPDF, TheRouteSendsItInlineAndRefusesWhatItMust) {
  PdfPresu t;
  auto w = t.get(t.vendedor, "/presupuestos/0001/pdf");
  EXPECT_EQ(w->status(), 200);
  EXPECT_EQ(w->get("Content-Type"), "application/pdf");
  EXPECT_EQ(w->get("Content-Disposition"), "inline; filename=\"presupuesto_0001.pdf\"");
  EXPECT_EQ(w->escrito().substr(0, 8), "%PDF-1.4");
  // Asked for by the admin, so the 404 comes from the missing quote and not from a lack of rights.
  EXPECT_EQ(t.get(t.admin, "/presupuestos/0099/pdf")->status(), 404);
  EXPECT_EQ(t.get(t.deposito, "/presupuestos/0001/pdf")->status(), 403);
  auto c = t.get(t.consulta, "/presupuestos/0001/pdf");
  EXPECT_EQ(c->status(), 403);
  EXPECT_NE(c->escrito().find("No tenés permiso"), std::string::npos);
}

TEST(PresuPDFLectores, QuotesOpenInTheReaders) {
  PdfPresu t;
  // Needed for the "IVA contenido" text expected of 0002.
  t.s.D.Config.empresa.IVA = "Responsable inscripto";
  CarpetaTemporal dir("tarvelo-pdf-");
  ASSERT_FALSE(dir.str().empty());
  struct Caso {
    const char* nro;
    std::vector<std::string> texto;
    // Kept as text because it is spliced into the "Pages: N" line searched for below.
    const char* paginas;
  };
  // Line breaks survive espaciosSimples, as the page check relies on, so a fragment that wraps in
  // the PDF would not be found. The long name of 0006 is therefore looked for by its beginning and
  // its end.
  const Caso casos[] = {
      {"0001",
       {"Presupuesto Nº 0001", "Yerba", "Almendras", "1,5 kg", "$ 8.000 /kg", "TOTAL", "$ 11.070",
        "Precios válidos hasta el 16/03/2025."},
       "1"},
      {"0002", {"Azúcar", "TOTAL", "PRESUPUESTO VENCIDO el", "IVA contenido"}, "1"},
      {"0003", {"Sal", "TOTAL", "PRESUPUESTO RECHAZADO."}, "1"},
      {"0004", {"Producto 1", "Producto 60", "TOTAL", "$ 600"}, "2"},
      {"0006", {"Pan dulce con frutas abrillantadas", "cartón) 1 kg", "$ 9.000"}, "1"},
  };
  for (const Caso& c : casos) {
    auto w = t.get(t.admin, std::string("/presupuestos/") + c.nro + "/pdf");
    ASSERT_EQ(w->status(), 200) << c.nro;
    const std::string path =
        dir.escribir(std::string("presupuesto_") + c.nro + ".pdf", w->escrito());
    esperarQpdfLimpio(path);
    const std::string texto = espaciosSimples(textoDe(path));
    for (const auto& x : c.texto) EXPECT_NE(texto.find(x), std::string::npos) << c.nro << ": " << x;
    // Three dots would mean a shortened cell; none of the fixture's texts contains them. For 0006
    // the end of the name must be printed, since that is what tells two products apart.
    EXPECT_EQ(texto.find("..."), std::string::npos) << c.nro << ": " << texto;
    // Single quotes keep the path one word for the shell.
    Salida info = correr("pdfinfo '" + path + "'");
    EXPECT_EQ(info.rc, 0) << info.texto;
    const std::string i = espaciosSimples(info.texto);
    // 595 x 842 points is A4 upright.
    EXPECT_NE(i.find("Page size: 595 x 842 pts"), std::string::npos) << c.nro << i;
    // The closing newline makes the count exact: "Pages: 1" alone would also match 10 or 12.
    EXPECT_NE(i.find(std::string("Pages: ") + c.paginas + "\n"), std::string::npos) << c.nro << i;
  }
}

}  // namespace
}  // namespace tarvelo::prueba
