// The PDF writer on a long document: 20,000 sale lines of the big shop in 9
// columns, beside the least any writer must do with the same cells (each one
// through pdfStr into one buffer), in the same run.
#include <cstdio>
#include <cstdlib>

#include "bench/medir.h"
#include "exchange/pdf.h"
#include "store/formats.h"

using namespace tarvelo;
using namespace tarvelo::bench;

int main() {
  Data d;
  std::printf("big shop built in %.0f ms\n", generarTienda(d));
  const auto& ventas = d.rows("ventas");
  pdfDoc doc;
  doc.Titulo = "Ventas";
  doc.Sub = "Exportado el 31/12/2024 18:05";
  doc.Cols = {"Fecha",           "Nº",    "Cliente", "Producto", "Cantidad",
              "Precio unitario", "Total", "Medio",   "Usuario"};
  doc.Der = {false, false, false, false, true, true, true, false, false};
  doc.PieIzq = "Kiosco";
  doc.PieDer = "Tarvelo";
  for (size_t i = 0; i < ventas.size() && doc.Filas.size() < 20000; ++i) {
    const Row& r = ventas[i];
    doc.Filas.push_back({dmy(r.get("fecha")), r.get("nro"), r.get("cliente"), r.get("producto"),
                         qty(num(r.get("cantidad"))), money(num(r.get("precio_unit"))),
                         money(num(r.get("total"))), r.get("medio"), r.get("usuario")});
  }
  size_t celdas = doc.Filas.size() * doc.Cols.size();

  double copia = mejorDe(5, [&] {
    std::string b;
    for (const auto& f : doc.Filas)
      for (const auto& c : f) b += pdfStr(c);
    sumidero = b.size();
  });
  std::string p;
  double pdf = mejorDe(5, [&] {
    p = makePDF(doc);
    sumidero = p.size();
  });
  auto cuenta = p.find("/Count ");
  int paginas = cuenta == std::string::npos ? 0 : std::atoi(p.c_str() + cuenta + 7);
  std::printf("%zu rows x %zu columns (%zu cells)\n", doc.Filas.size(), doc.Cols.size(), celdas);
  std::printf("cells through pdfStr into one buffer: %.1f ms\n", copia);
  std::printf("makePDF: %.1f ms, %zu bytes, %d pages -> %.2fx the copy (target 6x)\n", pdf,
              p.size(), paginas, pdf / copia);
}
