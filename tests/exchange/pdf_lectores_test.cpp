// The writer's files opened by the real readers: qpdf and poppler's tools.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "exchange/pdf.h"
#include "tests/exchange/lectores.h"

namespace tarvelo {
namespace {

using prueba::correr;

// The bytes of a corpus file. The path starts at TARVELO_SOURCE_DIR, joined to it by the compiler,
// so it does not hang on the folder the test is started from.
std::string semilla(const std::string& nombre) {
  return prueba::contenido(TARVELO_SOURCE_DIR "/tests/catalogue/corpus/" + nombre);
}

// Two portrait pages with every part: logo, company lines, a cut cell, footers.
pdfDoc completo() {
  pdfDoc d;
  d.Titulo = "Año (2024) — 10 €";
  d.Sub = "Exportado el 31/12/2024 18:05";
  // Six columns keep the page portrait; a seventh turns it, as LandscapeFromSevenColumns shows.
  d.Cols = {"Producto", "Cantidad", "Precio", "Desc.", "Total", "Nota"};
  d.Der = {false, true, true, true, true, false};
  // Sixty rows run over to a second page, and the 400 letters of row 3 are far too wide for their
  // cell, so the text must show them cut as "zzz...".
  for (int i = 0; i < 60; ++i)
    d.Filas.push_back({"Yerba " + std::to_string(i), "1", "$ 1.500", "", "$ 1.500",
                       i == 3 ? std::string(400, 'z') : "ok"});
  d.Nota = "Gracias por su compra.";
  d.PieIzq = "Kiosco";
  d.PieDer = "Tarvelo";
  d.PieEmpresa = "Alias: kiosco.mp";
  d.Encabezado = {"Kiosco", "CUIT 20-12345678-6"};
  d.Logo = semilla("seed_baseline.jpg");
  d.LogoW = 16;
  d.LogoH = 12;
  return d;
}

TEST(PdfLectores, InfoFontsImagesAndText) {
  prueba::CarpetaTemporal c("tarvelo-pdf-");
  ASSERT_FALSE(c.str().empty());
  pdfDoc d = completo();
  // Stops here if the seed was not read or has changed, before the picture checks further down
  // fail for a less obvious reason.
  ASSERT_EQ(d.Logo.size(), 643u);
  std::string p = c.escribir("completo.pdf", makePDF(d));
  prueba::esperarQpdfLimpio(p);

  auto info = correr("pdfinfo '" + p + "'");
  ASSERT_EQ(info.rc, 0) << info.texto;
  EXPECT_NE(prueba::espaciosSimples(info.texto).find("PDF version: 1.4"), std::string::npos)
      << info.texto;
  EXPECT_NE(prueba::espaciosSimples(info.texto).find("Pages: 2"), std::string::npos) << info.texto;
  EXPECT_NE(prueba::espaciosSimples(info.texto).find("Page size: 595 x 842 pts"), std::string::npos)
      << info.texto;

  auto fuentes = correr("pdffonts '" + p + "'");
  ASSERT_EQ(fuentes.rc, 0) << fuentes.texto;
  std::istringstream lineas(fuentes.texto);
  std::string l;
  int vistas = 0;
  while (std::getline(lineas, l)) {
    std::istringstream campos(l);
    std::string nombre, tipo1, tipo2, codif, emb;
    // The type "Type 1" is two words, so it takes two fields and the encoding is the fourth. The
    // heading and the dashes under it are passed over by the name test.
    campos >> nombre >> tipo1 >> tipo2 >> codif >> emb;
    if (nombre != "Helvetica" && nombre != "Helvetica-Bold") continue;
    ++vistas;
    EXPECT_EQ(tipo1 + " " + tipo2, "Type 1") << l;
    EXPECT_EQ(codif, "WinAnsi") << l;
    EXPECT_EQ(emb, "no") << l;
  }
  // The count makes a missing font fail, since the checks in the loop never run for it. An
  // embedded subset would fail here too: its name carries a prefix and matches neither.
  EXPECT_EQ(vistas, 2) << fuentes.texto;

  auto imagenes = correr("pdfimages -list '" + p + "'");
  ASSERT_EQ(imagenes.rc, 0) << imagenes.texto;
  // page num type width height color comp bpc enc
  std::istringstream il(imagenes.texto);
  // The first two lines are the heading and its dashes; the third is the first picture. With no
  // picture listed the fields stay empty and the comparison below fails.
  std::getline(il, l);
  std::getline(il, l);
  std::getline(il, l);
  std::istringstream campos(l);
  std::string pag, num, tipo, w, h, color, comp, bpc, enc;
  campos >> pag >> num >> tipo >> w >> h >> color >> comp >> bpc >> enc;
  EXPECT_EQ(w + "x" + h, "16x12") << imagenes.texto;
  EXPECT_EQ(color + " " + comp + " " + enc, "rgb 3 jpeg") << imagenes.texto;

  std::string texto = prueba::textoDe(p);
  // "Yerba 59" is the last row, so finding it shows that the table went on to its end over the
  // page break.
  for (const char* se :
       {"Año (2024) — 10 €", "Página 1 de 2", "Página 2 de 2", "zzz...", "Gracias por su compra.",
        "Alias: kiosco.mp", "CUIT 20-12345678-6", "Yerba 59"})
    EXPECT_NE(texto.find(se), std::string::npos) << se << "\n" << texto;
}

TEST(PdfLectores, LandscapeFromSevenColumns) {
  prueba::CarpetaTemporal c("tarvelo-pdf-");
  pdfDoc d;
  d.Cols = std::vector<std::string>(7, "C");
  d.Filas = {std::vector<std::string>(7, "x")};
  std::string p = c.escribir("apaisado.pdf", makePDF(d));
  prueba::esperarQpdfLimpio(p);
  auto info = correr("pdfinfo '" + p + "'");
  EXPECT_NE(prueba::espaciosSimples(info.texto).find("Page size: 842 x 595 pts"), std::string::npos)
      << info.texto;
}

TEST(PdfLectores, PixelsOfTheBarTheStripesAndTheTablesEnd) {
  prueba::CarpetaTemporal c("tarvelo-pdf-");
  pdfDoc d;
  d.Cols = std::vector<std::string>(6, "Columna");
  d.Filas =
      std::vector<std::vector<std::string>>(2, std::vector<std::string>(6, std::string(14, 'W')));
  std::string p = c.escribir("pixeles.pdf", makePDF(d));
  prueba::esperarQpdfLimpio(p);
  auto img = prueba::pagina72(c, p);
  // PPM::en does not check its range, and a failed pdftoppm leaves a 0 x 0 picture with no bytes,
  // so the size must stop the test before a pixel is read.
  ASSERT_EQ(img.w, 595);
  ASSERT_EQ(img.h, 842);
  using RGB = std::array<int, 3>;
  // Heading bar from y = 748 to 765 (rows 77-94 from the top), stripe of row 1
  // from y = 714 to 731 (rows 111-128); both end at x = 36 + U = 559.
  EXPECT_EQ(img.en(100, 85), (RGB{31, 59, 138}));
  // The right edge is exclusive: 558 is the last coloured column and 559 = 595 - 36 the first
  // white one. On the left, 36 is coloured and 35 is not.
  EXPECT_EQ(img.en(558, 85), (RGB{31, 59, 138}));
  EXPECT_EQ(img.en(559, 85), (RGB{255, 255, 255}));
  EXPECT_EQ(img.en(36, 85), (RGB{31, 59, 138}));
  EXPECT_EQ(img.en(35, 85), (RGB{255, 255, 255}));
  EXPECT_EQ(img.en(120, 112), (RGB{242, 245, 250}));
  EXPECT_EQ(img.en(558, 112), (RGB{242, 245, 250}));
  EXPECT_EQ(img.en(559, 112), (RGB{255, 255, 255}));
  // Row 0 is not striped.
  EXPECT_EQ(img.en(120, 97), (RGB{255, 255, 255}));
}

// A wrapping column: every long name whole on its row's lines, the row's
// other cells on its first line, rows never split over two pages.
TEST(PdfLectores, WrappedCellsKeepTheWholeTextOnTheirRow) {
  prueba::CarpetaTemporal c("tarvelo-pdf-");
  pdfDoc d;
  d.Cols = {"Producto", "Cantidad", "Precio unit.", "Desc.", "Total"};
  d.Der = {false, true, true, true, true};
  d.Ancho = true;
  // Just the first column is marked to wrap.
  d.Partir = {true};
  // The number stands at both ends of the name, so the first and the last line of a wrapped cell
  // can each be found in the text.
  auto nombre = [](int i) {
    return "Producto " + std::to_string(i) +
           " edición Navidad 2026 (caja de cartón) 1 kg, con un nombre largo que no entra en "
           "una sola línea de su columna lote " +
           std::to_string(i);
  };
  for (int i = 0; i < 60; ++i) d.Filas.push_back({nombre(i), "1", "$ 1.500", "", "$ 1.500"});
  d.Filas.push_back({"TOTAL", "", "", "", "$ 90.000"});
  std::string p = c.escribir("partido.pdf", makePDF(d));
  prueba::esperarQpdfLimpio(p);
  std::string texto = prueba::textoDe(p);
  // No cell was cut: a cut one would end in "...", as the long note in the first test does.
  EXPECT_EQ(texto.find("..."), std::string::npos) << texto;

  // Pages as pdftotext separates them, and lines as it lays them out.
  std::vector<std::vector<std::string>> paginas(1);
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) {
    // A form feed ends each page and so comes glued to the next page's first line. "\fProducto 7"
    // closes the current page with an empty line, opens a new one and leaves "Producto 7" for it.
    for (size_t f; (f = l.find('\f')) != std::string::npos; l.erase(0, f + 1)) {
      paginas.back().push_back(prueba::espaciosSimples(l.substr(0, f)));
      paginas.emplace_back();
    }
    paginas.back().push_back(prueba::espaciosSimples(l));
  }
  // The form feed after the last page opens one more, empty entry, so 3 entries mean two printed
  // pages.
  EXPECT_GE(paginas.size(), 3u);
  for (int i = 0; i < 60; ++i) {
    // The word after the number keeps "Producto 5" from matching "Producto 50"; the end of the
    // name is compared at the end of the line for the same reason.
    const std::string inicio = "Producto " + std::to_string(i) + " edición";
    const std::string fin = "lote " + std::to_string(i);
    int pagInicio = -1, pagFin = -1;
    std::string todo;
    for (size_t k = 0; k < paginas.size(); ++k)
      for (const std::string& l : paginas[k]) {
        if (l.find(inicio) != std::string::npos) {
          pagInicio = static_cast<int>(k);
          // The empty discount cell leaves just blanks, which espaciosSimples makes one, so the
          // quantity, price and total follow each other on the name's first line.
          EXPECT_NE(l.find("1 $ 1.500 $ 1.500"), std::string::npos) << l;
        }
        if (l.size() >= fin.size() && l.compare(l.size() - fin.size(), fin.size(), fin) == 0)
          pagFin = static_cast<int>(k);
      }
    // Needed before the comparison: a row found nowhere would leave both pages at -1, and they
    // would count as equal.
    EXPECT_GE(pagInicio, 0) << inicio << "\n" << texto;
    EXPECT_EQ(pagInicio, pagFin) << fin << "\n" << texto;
  }
  EXPECT_NE(prueba::espaciosSimples(texto).find("TOTAL $ 90.000"), std::string::npos) << texto;
}

}  // namespace
}  // namespace tarvelo
