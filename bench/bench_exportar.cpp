// The sales of the big-shop document (150,000 lines) exported as CSV, XLSX
// and PDF, set and body, beside one agg pass and the plain Deflate (at the
// writer's level) of the XLSX's worksheet bytes, in the same run. Each
// export's peak memory (VmHWM, reset before it) is printed beside its size.

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/deflate_plano.h"
#include "bench/medir.h"
#include "exchange/enviar.h"
#include "exchange/tablas_export.h"
#include "exchange/xlsx.h"
#include "store/agg.h"
#include "store/candado.h"
#include "store/rows.h"
#include "web/app.h"

using namespace tarvelo;
using namespace tarvelo::bench;

namespace {

long kbDe(const char* campo) {
  std::ifstream f("/proc/self/status");
  std::string l;
  const std::string clave = std::string(campo) + ":";
  while (std::getline(f, l))
    if (l.rfind(clave, 0) == 0) return std::stol(l.substr(clave.size()));
  return 0;
}

void reiniciarPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main() {
  Store s;
  const double gen = generarTienda(s.D);
  auto app = newApp(s, "0");
  const Table& ventas = *findTable("ventas");
  LecturaGuard g(s.mu);
  sumidero = ordenVigente(s, ventas)->size();  // the shared order, as a live server has it

  const double pasada = mejorDe(3, [&] { sumidero = agg(s.D).Ventas.size(); });
  std::printf("big shop built in %.0f ms, %zu sale lines; agg pass %.1f ms\n", gen,
              s.D.rows("ventas").size(), pasada);

  struct Medida {
    double ms = 0;
    size_t bytes = 0;
    long picoMB = 0;
    std::string cuerpo;
  };
  auto exportar = [&](const char* fmt) {
    Medida m;
    const long antes = kbDe("VmRSS");
    reiniciarPico();
    m.ms = mejorDe(3, [&] {
      Respuesta w;
      send(*app, w, fmt, tableFmt(s, ventas, fmt));
      m.cuerpo = w.escrito();
      sumidero = m.cuerpo.size();
    });
    m.bytes = m.cuerpo.size();
    m.picoMB = (kbDe("VmHWM") - antes) / 1024;
    return m;
  };

  Medida csv = exportar("csv");
  csv.cuerpo.clear();
  Medida xlsx = exportar("xlsx");
  Medida pdf = exportar("pdf");
  pdf.cuerpo.clear();

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* src = zip_source_buffer_create(xlsx.cuerpo.data(), xlsx.cuerpo.size(), 0, &err);
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  const std::string hoja = *zipFile(z, "xl/worksheets/sheet1.xml");
  zip_discard(z);
  zip_error_fini(&err);
  const double deflate = mejorDe(3, [&] { sumidero = deflar(hoja).size(); });

  std::printf("worksheet %.1f MB; plain Deflate at level %d %.1f ms\n", hoja.size() / 1e6,
              kNivelDeflateXlsx, deflate);
  std::printf("CSV  %.1f ms = %.2fx agg (target 8x); %.1f MB, peak +%ld MB\n", csv.ms,
              csv.ms / pasada, csv.bytes / 1e6, csv.picoMB);
  std::printf("XLSX %.1f ms = %.2fx (agg + Deflate) (target 2x); %.1f MB, peak +%ld MB\n", xlsx.ms,
              xlsx.ms / (pasada + deflate), xlsx.bytes / 1e6, xlsx.picoMB);
  std::printf("PDF  %.1f ms = %.2fx agg (target 12x); %.1f MB, peak +%ld MB\n", pdf.ms,
              pdf.ms / pasada, pdf.bytes / 1e6, pdf.picoMB);
}
