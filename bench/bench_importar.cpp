// Imports into the big-shop document: a 5,000-row products workbook and a
// 5,000-row sales workbook, each import's time printed with its backup and
// its save apart; beside them, in the same run, one aggregate pass and the
// validation of the same rows against one shared aggregate. Target: each
// import, backup and save left out, within 2x that validation.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "exchange/importar.h"
#include "exchange/xlsx.h"
#include "store/agg.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/formats.h"
#include "store/store.h"
#include "store/validar.h"

using namespace tarvelo;
using namespace tarvelo::bench;

namespace {

// Both workbooks get this many data rows, and an import that reports any other number of new rows
// prints a note.
constexpr int kFilas = 5000;

// The row number makes each name different, so no two rows of the workbook name the same product;
// costs run from 100 to 999 and start over every 900 rows.
std::string libroProductos() {
  std::vector<std::vector<Celda>> filas;
  for (int i = 0; i < kFilas; ++i)
    filas.push_back({std::string("Importado ") + std::to_string(i), 100.0 + i % 900,
                     std::string("Almacén"), 5.0});
  return writeXLSXCon("Productos", {}, {"Producto *", "Costo ($)", "Categoría", "Stock inicial"},
                      filas, {});
}

std::string libroVentas(const Data& d) {
  std::vector<std::vector<Celda>> filas;
  const auto& prods = d.rows("productos");
  // Stepping by 7 spreads the sales over the catalogue and wraps at its end: with 2,000 products,
  // row 300 gives 2100 % 2000 = 100. The product list must not be empty.
  for (int i = 0; i < kFilas; ++i)
    filas.push_back({dmy(today()), prods[static_cast<size_t>(i * 7) % prods.size()].get("nombre"),
                     1.0, std::string("Efectivo")});
  return writeXLSXCon("Ventas", {}, {"Fecha *", "Producto *", "Cantidad *", "Medio de pago *"},
                      filas, {});
}

// The rows of a workbook as the import builds them, validated against one
// aggregate (sales folded into it), on a copy of the document.
double validarCompartido(const Data& base, const Table& t, const std::string& libro, bool ventas) {
  // The copy and the reading of the workbook stay outside the timed part, which covers the
  // aggregate pass and the row loop.
  Data d = base;
  auto celdas = readXLSXCeldas(libro);
  const auto& h = celdas->filas[0];
  return cronometrar([&] {
    Agg a = agg(d);
    for (size_t i = 1; i < celdas->filas.size(); ++i) {
      Row r;
      // Every field starts out empty, so one without a column in the workbook is still present in
      // the row; a column whose heading matches no label is dropped.
      for (const Field& f : t.Fields) r.set(f.Key, "");
      for (size_t c = 0; c < h.size(); ++c)
        for (const Field& f : t.Fields)
          if (norm(h[c]) == norm(f.Label))
            r.set(f.Key, fixCell(celdas->filas[i][c], celdas->esTexto[i][c], f));
      Validacion v = validarFila(d, t, r, {.rol = "admin", .agg = &a});
      // The rows are never added to the document, so the shared aggregate alone carries earlier
      // sales forward to the validation of later ones. A rejected row is left out of it.
      if (v.ok() && ventas) sumarVenta(a, r);
      sumidero = sumidero + v.estado.message().size();
    }
  });
}

struct Tiempos {
  double total = 0, backup = 0, save = 0;
};

Tiempos importar(Store& s, const Table& t, const std::string& libro, const User& u) {
  Tiempos out;
  {
    // The lock covers just these two timings and is released at the end of the block, before the
    // import starts.
    EscrituraGuard g(s.mu);
    out.backup = cronometrar([&] { (void)backupNow(s, "bench"); });
    out.save = cronometrar([&] { (void)save(s); });
  }
  out.total = cronometrar([&] {
    auto r = importarArchivoConf(s, t, libro, "bench.xlsx", {.confirmado = true}, u);
    // A short or failed import is reported but its time is still returned, so the ratio printed
    // after such a note doesn't describe a full import.
    if (!r.ok() || r->Nuevos != kFilas)
      std::printf("  (the import said: %s, %d new, %zu errors: %s)\n", r.error().c_str(),
                  r.ok() ? r->Nuevos : 0, r.ok() ? r->Errores.size() : 0,
                  r.ok() && !r->Errores.empty() ? r->Errores[0].c_str() : "");
  });
  return out;
}

}  // namespace

int main() {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char plantilla[] = "/tmp/tarvelo-bench-importar-XXXXXX";
  if (!mkdtemp(plantilla)) return 1;
  const std::filesystem::path dir = plantilla;
  std::filesystem::create_directory(dir / "backups");

  Store s;
  s.dir = dir.string();
  s.path = (dir / "datos.json").string();
  std::printf("big shop built in %.0f ms\n", generarTienda(s.D));
  User admin;
  admin.ID = 1;
  admin.Usuario = admin.Nombre = "bench";
  admin.Rol = "admin";
  admin.Activo = true;

  const std::string prods = libroProductos();
  const std::string ventas = libroVentas(s.D);
  const Table& tp = *findTable("productos");
  const Table& tv = *findTable("ventas");

  std::printf("one aggregate pass: %.1f ms\n",
              mejorDe(3, [&] { sumidero = agg(s.D).Claves ? 1 : 0; }));
  // Validation goes before the import, while the document still lacks these products. Each import
  // changes the document, so it is timed once and not as the best of several runs.
  const double valP = validarCompartido(s.D, tp, prods, false);
  Tiempos ip = importar(s, tp, prods, admin);
  // For example, a total of 900 ms with a backup of 200 and a save of 300 leaves 400; against a
  // validation of 250 the ratio is 1.60.
  const double netoP = ip.total - ip.backup - ip.save;
  std::printf(
      "products: import %.0f ms (backup %.0f ms, save %.0f ms) -> %.0f ms without them; "
      "shared-aggregate validation %.0f ms; ratio %.2f (target <= 2)\n",
      ip.total, ip.backup, ip.save, netoP, valP, netoP / valP);

  // From here the document also holds the imported products, for the validation and the import
  // alike.
  const double valV = validarCompartido(s.D, tv, ventas, true);
  Tiempos iv = importar(s, tv, ventas, admin);
  const double netoV = iv.total - iv.backup - iv.save;
  std::printf(
      "sales: import %.0f ms (backup %.0f ms, save %.0f ms) -> %.0f ms without them; "
      "shared-aggregate validation %.0f ms; ratio %.2f (target <= 2)\n",
      iv.total, iv.backup, iv.save, netoV, valV, netoV / valV);

  std::filesystem::remove_all(dir);
  return 0;
}
