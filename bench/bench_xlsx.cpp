// The spreadsheet files on a 20,000-row, 15-column workbook: the writer
// beside the plain Deflate of the same worksheet bytes at its level, and the
// reader beside a plain inflate of them plus an expat walk with empty
// handlers, in the same run.
#include <expat.h>

#include <cstdio>
#include <string>

#include "bench/deflate_plano.h"
#include "bench/medir.h"
#include "exchange/xlsx.h"

using namespace tarvelo;
using namespace tarvelo::bench;

namespace {

// Measures what expat costs by itself: empty handlers are set for elements and text, so the parser
// still splits tags, attributes and characters and makes every callback. The whole document goes
// in as one final chunk, and its length must fit an int.
void caminarVacio(const std::string& xml) {
  XML_Parser p = XML_ParserCreate(nullptr);
  XML_SetElementHandler(
      p, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
  XML_SetCharacterDataHandler(p, [](void*, const XML_Char*, int) {});
  XML_Parse(p, xml.data(), static_cast<int>(xml.size()), XML_TRUE);
  XML_ParserFree(p);
}

}  // namespace

int main() {
  std::vector<std::string> titulos;
  for (int j = 0; j < 15; ++j) titulos.push_back("Columna " + std::to_string(j + 1));
  std::vector<std::vector<Celda>> filas;
  for (int i = 0; i < 20000; ++i) {
    auto& f = filas.emplace_back();
    for (int j = 0; j < 15; ++j) {
      // Columns 0, 3, 6, 9 and 12 hold text and the other ten hold numbers. The ampersand can't
      // stand raw in XML, so the text cells also exercise escaping.
      if (j % 3 == 0) {
        f.emplace_back("Producto " + std::to_string(i) + " & variante " + std::to_string(j));
      } else {
        f.emplace_back(i * 1.25 + j * 0.01);
      }
    }
  }

  std::string libro;
  const double escribir = mejorDe(3, [&] {
    libro = writeXLSXCon("Productos", {}, titulos, filas, {});
    sumidero = libro.size();
  });
  // The worksheet's bytes, as the writer made them.
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves the buffer with libro, which must stay alive and unchanged until the archive is
  // discarded.
  zip_source_t* src = zip_source_buffer_create(libro.data(), libro.size(), 0, &err);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  const std::string hoja = *zipFile(z, "xl/worksheets/sheet1.xml");
  // Closes without writing and releases the source too; hoja is its own string, so it outlives the
  // archive.
  zip_discard(z);
  zip_error_fini(&err);

  std::string comprimida;
  const double deflate = mejorDe(3, [&] {
    comprimida = deflar(hoja);
    sumidero = comprimida.size();
  });
  const double inflate = mejorDe(3, [&] { sumidero = inflar(comprimida, hoja.size()).size(); });
  const double vacio = mejorDe(3, [&] { caminarVacio(hoja); });
  size_t filasLeidas = 0;
  const double leer = mejorDe(3, [&] {
    auto r = readXLSXCeldas(libro);
    // A failed read counts as 0 rows, so the printed row count shows whether the timing is of a
    // real read.
    filasLeidas = r.ok() ? r->filas.size() : 0;
    sumidero = filasLeidas;
  });

  std::printf("20000 rows x 15 columns: worksheet %.1f MB, file %.1f MB (level %d)\n",
              hoja.size() / 1e6, libro.size() / 1e6, kNivelDeflateXlsx);
  std::printf("plain Deflate of the worksheet: %.1f ms\n", deflate);
  std::printf("writeXLSXCon: %.1f ms -> %.2fx the plain Deflate (target 2x)\n", escribir,
              escribir / deflate);
  std::printf("plain inflate %.1f ms + empty expat walk %.1f ms = %.1f ms\n", inflate, vacio,
              inflate + vacio);
  // With 40 ms of inflate, 60 ms of walk and 130 ms of reading, this prints 1.30x.
  std::printf("readXLSXCeldas: %.1f ms, %zu rows -> %.2fx inflate + walk (target 1.5x)\n", leer,
              filasLeidas, leer / (inflate + vacio));
}
