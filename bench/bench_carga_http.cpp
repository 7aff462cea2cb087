// The program under load over loopback: the big-shop document in a fresh data
// folder, the release build of tarvelo serving it, and 1, 8 and 32 clients
// loading pages back to back for 20 s each (keep-alive, gzip accepted, as a
// browser asks). Prints per page the median and the 99th percentile of the
// answer time, the requests per second and errors of each level, and the
// peak memory of the server during each level (VmHWM, reset before it) beside
// the file size. Then 32 clients write back to back (each saving a new
// customer or checking out a 10-line sale, in turn): writes per second, the
// median and the 99th percentile of a write, its errors and the peak memory,
// each beside its target.
//
// Run from the build folder's bench/ (make bench): the server is ../tarvelo.
// TARVELO_CARGA_SEGUNDOS shortens or lengthens each level; TARVELO_BIN names
// the server binary to load instead; TARVELO_CARGA_SOLO_ESCRITURA=1 runs only
// the writes over HTTP (to profile the server while it writes).
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPCookie.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/NullStream.h>
#include <Poco/StreamCopier.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bigshop.h"
#include "bench/carrito.h"
#include "bench/medir.h"
#include "platform/files.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/store.h"
#include "store/users.h"

extern char** environ;
namespace fs = std::filesystem;
using namespace tarvelo;
using bench::ms;
using bench::Reloj;

namespace {

const char* kPuerto = "18979";
const char* kClave = "clave-de-carga-1";

struct Pagina {
  const char* nombre;
  const char* ruta;
};
const Pagina kPaginas[] = {
    {"inicio", "/"},
    {"ventas", "/t/ventas"},
    {"productos 'alamos'", "/t/productos?q=alamos"},
    {"clientes", "/t/clientes"},
};

long kbDe(pid_t pid, const char* campo) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string l;
  const size_t n = std::strlen(campo);
  while (std::getline(in, l))
    if (l.compare(0, n, campo) == 0 && l.size() > n && l[n] == ':')
      return std::atol(l.c_str() + n + 1);
  return -1;
}

// The session cookie of a login as the administrator.
std::string entrar() {
  for (int intento = 0; intento < 100; ++intento) {
    try {
      Poco::Net::HTTPClientSession c("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
      Poco::Net::HTTPRequest q(Poco::Net::HTTPRequest::HTTP_POST, "/login",
                               Poco::Net::HTTPMessage::HTTP_1_1);
      const std::string cuerpo = std::string("usuario=admin&clave=") + kClave;
      q.setContentType("application/x-www-form-urlencoded");
      q.setContentLength(static_cast<std::streamsize>(cuerpo.size()));
      q.set("Origin", std::string("http://127.0.0.1:") + kPuerto);
      q.setHost("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
      c.sendRequest(q) << cuerpo;
      Poco::Net::HTTPResponse r;
      std::istream& in = c.receiveResponse(r);
      Poco::NullOutputStream nada;
      Poco::StreamCopier::copyStream(in, nada);
      std::vector<Poco::Net::HTTPCookie> cs;
      r.getCookies(cs);
      for (const auto& k : cs)
        if (k.getName() == "zqx") return k.getValue();
    } catch (...) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return {};
}

struct Medidas {
  std::map<std::string, std::vector<double>> porPagina;
  long pedidos = 0, errores = 0;
  std::mutex mu;
};

void cliente(const std::string& cookie, int desde, std::atomic<bool>& parar, Medidas& m) {
  Poco::Net::HTTPClientSession c("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
  c.setKeepAlive(true);
  c.setTimeout(Poco::Timespan(30, 0));
  std::map<std::string, std::vector<double>> mias;
  long pedidos = 0, errores = 0;
  for (int i = desde; !parar; ++i) {
    const Pagina& p = kPaginas[static_cast<size_t>(i) % std::size(kPaginas)];
    auto t0 = Reloj::now();
    try {
      Poco::Net::HTTPRequest q(Poco::Net::HTTPRequest::HTTP_GET, p.ruta,
                               Poco::Net::HTTPMessage::HTTP_1_1);
      q.setHost("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
      q.setKeepAlive(true);
      q.set("Accept-Encoding", "gzip, deflate");
      Poco::Net::NameValueCollection k;
      k.add("zqx", cookie);
      q.setCookies(k);
      c.sendRequest(q);
      Poco::Net::HTTPResponse r;
      std::istream& in = c.receiveResponse(r);
      Poco::NullOutputStream nada;
      Poco::StreamCopier::copyStream(in, nada);
      if (r.getStatus() != 200) ++errores;
    } catch (...) {
      ++errores;
      c.reset();
    }
    mias[p.nombre].push_back(ms(Reloj::now() - t0));
    ++pedidos;
  }
  std::lock_guard<std::mutex> g(m.mu);
  for (auto& [k, v] : mias) m.porPagina[k].insert(m.porPagina[k].end(), v.begin(), v.end());
  m.pedidos += pedidos;
  m.errores += errores;
}

// A POST of a form as the browser sends it; true when the answer is the
// redirect of a done write (no err= in it).
bool postear(Poco::Net::HTTPClientSession& c, const std::string& cookie, const std::string& ruta,
             const std::string& cuerpo) {
  Poco::Net::HTTPRequest q(Poco::Net::HTTPRequest::HTTP_POST, ruta,
                           Poco::Net::HTTPMessage::HTTP_1_1);
  q.setHost("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
  q.setKeepAlive(true);
  q.setContentType("application/x-www-form-urlencoded");
  q.setContentLength(static_cast<std::streamsize>(cuerpo.size()));
  q.set("Origin", std::string("http://127.0.0.1:") + kPuerto);
  Poco::Net::NameValueCollection k;
  k.add("zqx", cookie);
  q.setCookies(k);
  c.sendRequest(q) << cuerpo;
  Poco::Net::HTTPResponse r;
  std::istream& in = c.receiveResponse(r);
  Poco::NullOutputStream nada;
  Poco::StreamCopier::copyStream(in, nada);
  if (r.getStatus() != 303) return false;
  const std::string donde = r.get("Location", "");
  return donde.find("err=") == std::string::npos;
}

std::string enForm(std::string_view v) {
  std::string out;
  const char* hex = "0123456789ABCDEF";
  for (unsigned char ch : v) {
    if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

void escritor(const std::string& cookie, int n, const std::string& items, std::atomic<bool>& parar,
              Medidas& m) {
  Poco::Net::HTTPClientSession c("127.0.0.1", static_cast<Poco::UInt16>(std::atoi(kPuerto)));
  c.setKeepAlive(true);
  c.setTimeout(Poco::Timespan(60, 0));
  std::vector<double> mias;
  long pedidos = 0, errores = 0;
  for (int i = 0; !parar; ++i) {
    auto t0 = Reloj::now();
    bool bien = false;
    try {
      if ((i + n) % 2 == 0) {
        bien = postear(c, cookie, "/t/clientes/save",
                       "nombre=" + enForm(fmt::format("Carga {} {}", n, i)));
      } else {
        const std::string tok = fmt::format("carga{}x{}", n, i);
        bien = postear(c, cookie, "/venta/cobrar",
                       "items=" + enForm(items) + "&pagos=" +
                           enForm(R"([{"medio":"Efectivo","monto":0}])") + "&tok=" + tok);
      }
    } catch (...) {
      c.reset();
    }
    if (!bien) ++errores;
    mias.push_back(ms(Reloj::now() - t0));
    ++pedidos;
  }
  std::lock_guard<std::mutex> g(m.mu);
  auto& v = m.porPagina["escrituras"];
  v.insert(v.end(), mias.begin(), mias.end());
  m.pedidos += pedidos;
  m.errores += errores;
}

double percentil(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int, char** argv) {
  // TARVELO_BIN names another server binary (an earlier build, to compare).
  const fs::path binario =
      std::getenv("TARVELO_BIN")
          ? fs::path(std::getenv("TARVELO_BIN"))
          : fs::absolute(fs::path(argv[0])).lexically_normal().parent_path().parent_path() /
                "tarvelo";
  if (!fs::exists(binario)) {
    std::fprintf(stderr, "no está %s: construí tarvelo primero\n", binario.c_str());
    return 1;
  }
  const int segundos =
      std::getenv("TARVELO_CARGA_SEGUNDOS") ? std::atoi(std::getenv("TARVELO_CARGA_SEGUNDOS")) : 20;
  const bool soloEscritura = std::getenv("TARVELO_CARGA_SOLO_ESCRITURA") &&
                             std::string_view(std::getenv("TARVELO_CARGA_SOLO_ESCRITURA")) == "1";
  const fs::path dir = fs::temp_directory_path() / "tarvelo-bench-carga";
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    Store s;
    s.D = bench::bigShop();
    s.D.Users = {newUser("admin", "Ana Pérez", "admin", kClave)};
    s.D.Users[0].ID = 1;
    s.D.Users[0].Activo = true;
    s.dir = dir.string();
    s.path = (dir / "datos.json").string();
    {
      EscrituraGuard g(s.mu);
      if (!save(s).ok()) {
        std::fprintf(stderr, "no se pudo escribir el documento\n");
        return 1;
      }
    }
    // The group write alone, without the pages' own work: 32 threads each
    // appending a customer through escribirCambio, on the same document.
    const uint64_t largoAntes = s.D.rows("clientes").size();
    if (!soloEscritura) {
      std::atomic<bool> parar{false};
      std::atomic<long> fallidas{0};
      std::vector<std::vector<double>> tiempos(32);
      std::vector<std::thread> ts;
      for (int i = 0; i < 32; ++i) {
        ts.emplace_back([&, i] {
          for (int k = 0; !parar; ++k) {
            auto t0 = Reloj::now();
            EscrituraGuard g(s.mu);
            Deshacer undo(s.D, s.D.Config);
            undo.largo(s.D, "clientes");
            s.D.rowsMut("clientes")
                .push_back(Row{{"id", fmt::format("g{}-{}", i, k)},
                               {"nombre", fmt::format("Grupo {} {}", i, k)}});
            if (!escribirCambio(s, undo).ok()) ++fallidas;
            tiempos[static_cast<size_t>(i)].push_back(ms(Reloj::now() - t0));
          }
        });
      }
      const int seg = std::min(segundos, 10);
      std::this_thread::sleep_for(std::chrono::seconds(seg));
      parar = true;
      for (auto& t : ts) t.join();
      std::vector<double> todos;
      for (const auto& v : tiempos) todos.insert(todos.end(), v.begin(), v.end());
      std::printf(
          "escribirCambio directo, 32 hilos, %d s: %.1f escrituras/s, p50 %.1f ms, p99 %.1f ms, "
          "%ld "
          "fallidas\n",
          seg, static_cast<double>(todos.size()) / seg, percentil(todos, 0.5),
          percentil(todos, 0.99), fallidas.load());
    }
    // The server starts on the document as it was.
    EscrituraGuard g(s.mu);
    s.D.rowsMut("clientes").resize(largoAntes);
    if (!save(s).ok()) return 1;
  }
  std::string items;
  {
    const Data d = bench::bigShop();
    items = bench::itemsDeLaTienda(d, 10, 1);
  }
  const auto tamano = fs::file_size(dir / "datos.json");
  std::printf("documento: %.1f MB\n", static_cast<double>(tamano) / 1e6);

  std::vector<std::string> args = {binario.string(), "-datos", dir.string(),
                                   "-puerto",        kPuerto,  "-servidor"};
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  av.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, av[0], nullptr, nullptr, av.data(), environ) != 0) {
    std::fprintf(stderr, "no arrancó el servidor\n");
    return 1;
  }
  const std::string cookie = entrar();
  if (cookie.empty()) {
    std::fprintf(stderr, "no se pudo entrar\n");
    kill(pid, SIGTERM);
    return 1;
  }
  std::printf(
      "servidor en marcha, memoria tras cargar %ld MB (%.1fx el archivo), pico al arrancar %ld "
      "MB (%.1fx)\n",
      kbDe(pid, "VmRSS") / 1024,
      static_cast<double>(kbDe(pid, "VmRSS")) * 1024 / static_cast<double>(tamano),
      kbDe(pid, "VmHWM") / 1024,
      static_cast<double>(kbDe(pid, "VmHWM")) * 1024 / static_cast<double>(tamano));

  for (int n : {1, 8, 32}) {
    if (soloEscritura) break;
    // Each level's peak is its own: the start-up's (reading and the day's
    // copy) is printed above.
    { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }
    Medidas m;
    std::atomic<bool> parar{false};
    std::vector<std::thread> ts;
    for (int i = 0; i < n; ++i) ts.emplace_back(cliente, cookie, i, std::ref(parar), std::ref(m));
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    parar = true;
    for (auto& t : ts) t.join();
    std::printf(
        "-- %d cliente%s, %d s: %.1f pedidos/s, %ld errores, pico de memoria %ld MB "
        "(%.1fx el archivo)\n",
        n, n == 1 ? "" : "s", segundos, static_cast<double>(m.pedidos) / segundos, m.errores,
        kbDe(pid, "VmHWM") / 1024,
        static_cast<double>(kbDe(pid, "VmHWM")) * 1024 / static_cast<double>(tamano));
    for (const Pagina& p : kPaginas) {
      const auto& v = m.porPagina[p.nombre];
      std::printf("   %-22s p50 %8.1f ms   p99 %8.1f ms   (%zu pedidos)\n", p.nombre,
                  percentil(v, 0.5), percentil(v, 0.99), v.size());
    }
  }
  {
    // Writes: 32 clients, each saving a customer or checking out in turn.
    { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }
    constexpr int kEscritores = 32;
    Medidas m;
    std::atomic<bool> parar{false};
    std::vector<std::thread> ts;
    for (int i = 0; i < kEscritores; ++i)
      ts.emplace_back(escritor, cookie, i, std::cref(items), std::ref(parar), std::ref(m));
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    parar = true;
    for (auto& t : ts) t.join();
    const auto& v = m.porPagina["escrituras"];
    const double pico =
        static_cast<double>(kbDe(pid, "VmHWM")) * 1024 / static_cast<double>(tamano);
    std::printf("-- %d clientes escribiendo (guardar un cliente o cobrar 10 líneas), %d s\n",
                kEscritores, segundos);
    std::printf("   escrituras por segundo   %8.1f      (antes 4-5, meta >= 60)\n",
                static_cast<double>(m.pedidos) / segundos);
    std::printf("   p50 de una escritura     %8.1f ms\n", percentil(v, 0.5));
    std::printf("   p99 de una escritura     %8.1f ms   (meta <= 1000 ms)\n", percentil(v, 0.99));
    std::printf("   errores                  %8ld      (meta 0)\n", m.errores);
    std::printf("   pico de memoria / archivo %7.2fx     (antes 4.05x, meta <= 4x)\n", pico);
    // The writes per second hang on the durable write of the whole file: the
    // raw one now, on this machine as loaded as it is, to read them against.
    std::string bytes;
    if (platform::leerArchivo((dir / "datos.json").string(), bytes).ok()) {
      const std::string crudo = (dir / "crudo.json").string();
      double mejor = 1e9;
      for (int i = 0; i < 3; ++i) {
        auto t0 = Reloj::now();
        (void)platform::escribirDurable(crudo, bytes);
        mejor = std::min(mejor, ms(Reloj::now() - t0));
      }
      fs::remove(crudo);
      std::printf("   escritura cruda del archivo %6.1f ms (mejor de 3, tras la carga)\n", mejor);
    }
  }
  std::printf("memoria al final: %ld MB\n", kbDe(pid, "VmRSS") / 1024);
  kill(pid, SIGTERM);
  int st = 0;
  waitpid(pid, &st, 0);
  fs::remove_all(dir);
  return 0;
}
