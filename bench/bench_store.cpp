// Load and save of the big-shop document against the raw cost of its bytes.
//
// Prints the document size, then for save and load the best of a few runs beside
// the time to write the same bytes with fsync and to read them back, with the
// ratios, and the peak memory of a fresh process that loads the file (VmHWM) as
// a multiple of the file size, and the migration pass over a current document. Loads run in a child
// process (this program with
// --cargar) so the generator's memory does not count.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bigshop.h"
#include "bench/medir.h"
#include "platform/files.h"
#include "store/store.h"

namespace fs = std::filesystem;
using namespace tarvelo;
using bench::mejorDe;
using bench::ms;
using bench::Reloj;

namespace {

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
      return std::atol(line.c_str() + n + 1);
    }
  }
  return -1;
}

void escribirCrudo(const std::string& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w <= 0) std::abort();
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

// Child: open the folder once, report time and memory.
int cargar(const char* dir) {
  const long base = statusKb("VmHWM");
  auto t0 = Reloj::now();
  auto s = openStoreAt(dir, std::chrono::milliseconds(0));
  const double t = ms(Reloj::now() - t0);
  if (!s.ok()) {
    std::fprintf(stderr, "%s\n", s.error().c_str());
    return 1;
  }
  size_t filas = 0;
  for (const auto& [k, rows] : (*s)->D.Tables) filas += rows.size();
  std::printf("%f %ld %ld %zu\n", t, statusKb("VmHWM"), base, filas);
  return 0;
}

struct Carga {
  double ms = 0;
  long hwmKb = 0, baseKb = 0;
  size_t filas = 0;
};

Carga cargarEnHijo(const std::string& self, const std::string& dir) {
  std::string cmd = "'" + self + "' --cargar '" + dir + "'";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  Carga c;
  if (!p || std::fscanf(p, "%lf %ld %ld %zu", &c.ms, &c.hwmKb, &c.baseKb, &c.filas) != 4) {
    std::fprintf(stderr, "la carga en el proceso hijo falló\n");
    std::exit(1);
  }
  ::pclose(p);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--cargar") == 0) return cargar(argv[2]);
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = 0;

  Data d;
  const double gen = bench::generarTienda(d);
  auto bytes = encodeData(d);
  if (!bytes.ok()) return 1;
  const double mb = static_cast<double>(bytes->size()) / (1024.0 * 1024.0);

  char tmpl[] = "/tmp/tarvelo-bench-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const fs::path dir = tmpl;
  fs::create_directories(dir / "backups");

  std::printf("documento: %.1f MB (generado en %.0f ms)\n", mb, gen);

  const std::string crudo = (dir / "crudo.json").string();
  const double rawWrite = mejorDe(3, [&] { escribirCrudo(crudo, *bytes); });

  Store s;
  s.dir = dir.string();
  s.path = (dir / "datos.json").string();
  s.D = std::move(d);
  const double tEncode = mejorDe(3, [&] {
    auto b = encodeData(s.D);
    if (!b.ok()) std::abort();
  });
  const double tSave = mejorDe(3, [&] {
    if (!save(s).ok()) std::abort();
  });

  std::string leido;
  const double rawRead = mejorDe(3, [&] {
    if (!platform::leerArchivo(s.path, leido).ok()) std::abort();
  });
  Data otro;
  const double tDecode = mejorDe(1, [&] {
    otro = Data{};
    if (!decodeDataInto(leido, otro).ok()) std::abort();
  });
  leido.clear();
  leido.shrink_to_fit();
  // The pass every open makes, over rows as the reader lays them out; on a
  // current document it changes nothing.
  Store m;
  m.D = std::move(otro);
  const double tMigrar = mejorDe(3, [&] { migrar(m); });
  m.D = Data{};
  otro = Data{};

  cargarEnHijo(self, dir.string());  // the first open of the day also writes the daily backup
  Carga best;
  best.ms = 1e300;
  for (int i = 0; i < 3; ++i) {
    Carga c = cargarEnHijo(self, dir.string());
    if (c.ms < best.ms) best = c;
  }
  const double fileKb = static_cast<double>(bytes->size()) / 1024.0;

  std::printf("escritura cruda con fsync: %8.1f ms\n", rawWrite);
  std::printf("save (codificar + escritura durable): %8.1f ms  (codificar solo: %.1f ms)\n", tSave,
              tEncode);
  std::printf("save / escritura cruda: %.2fx (meta: 3x)\n", tSave / rawWrite);
  std::printf("migrar (documento al día): %8.1f ms\n", tMigrar);
  std::printf("lectura cruda: %8.1f ms\n", rawRead);
  std::printf("openStore (carga, %zu filas): %8.1f ms  (decodificar en memoria: %.1f ms)\n",
              best.filas, best.ms, tDecode);
  std::printf("openStore / lectura cruda: %.2fx (meta: 15x)\n", best.ms / rawRead);
  std::printf(
      "memoria pico tras cargar (VmHWM): %.1f MB = %.2fx el archivo (meta: 3x); "
      "sobre el arranque del proceso (%.1f MB): %.2fx\n",
      best.hwmKb / 1024.0, best.hwmKb / fileKb, best.baseKb / 1024.0,
      (best.hwmKb - best.baseKb) / fileKb);
  fs::remove_all(dir);
  return 0;
}
