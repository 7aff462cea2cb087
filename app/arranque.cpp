#include "app/arranque.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/bitacora.h"
#include "platform/equipo.h"
#include "platform/navegador.h"
#include "platform/notificar.h"
#include "store/backup.h"
#include "store/candado.h"
#include "store/folding.h"
#include "store/store.h"
#include "web/equipo.h"
#include "web/flags.h"
#include "web/formato_web.h"
#include "web/proceso.h"

namespace tarvelo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string puertoElegido(const std::string& flag) {
  if (!flag.empty()) return flag;
  if (const char* e = std::getenv("KELVO_PUERTO"); e && *e) return e;
  return "8080";
}

// --- Is our server already answering? ---------------------------------------

namespace {

// The body of an HTTP answer (Content-Length, chunked or up to the close).
std::string cuerpoDe(const std::string& resp) {
  auto fin = resp.find("\r\n\r\n");
  if (fin == std::string::npos || !resp.starts_with("HTTP/1.")) return {};
  const std::string cab = minusculasAscii(std::string_view(resp).substr(0, fin));
  std::string cuerpo = resp.substr(fin + 4);
  if (cab.find("\ntransfer-encoding: chunked") != std::string::npos) {
    auto eol = cuerpo.find("\r\n");
    if (eol == std::string::npos) return {};
    size_t n = 0;
    auto [p, ec] = std::from_chars(cuerpo.data(), cuerpo.data() + eol, n, 16);
    if (ec != std::errc()) return {};
    return cuerpo.substr(eol + 2, n);
  }
  if (auto cl = cab.find("\ncontent-length:"); cl != std::string::npos) {
    size_t i = cl + 16;
    while (i < cab.size() && cab[i] == ' ') ++i;
    size_t n = 0;
    std::from_chars(cab.data() + i, cab.data() + cab.size(), n);
    return cuerpo.substr(0, n);
  }
  return cuerpo;
}

}  // namespace

bool alreadyRunning(const std::string& port) { return alreadyRunning(port, 700ms); }

bool alreadyRunning(const std::string& port, std::chrono::milliseconds limite) {
  int n = 0;
  auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
  if (port.empty() || ec != std::errc() || ptr != port.data() + port.size() || n <= 0 || n > 65535)
    return false;
  auto hasta = std::chrono::steady_clock::now() + limite;
  auto resto = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  hasta - std::chrono::steady_clock::now())
                  .count();
    return static_cast<int>(ms < 0 ? 0 : ms);
  };
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  struct Cierre {
    int fd;
    ~Cierre() { ::close(fd); }
  } cierre{fd};
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(n));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, resto()) != 1) return false;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) return false;
  }
  std::string pedido =
      "GET /ping HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nConnection: close\r\n\r\n";
  size_t enviado = 0;
  while (enviado < pedido.size()) {
    ssize_t k = ::send(fd, pedido.data() + enviado, pedido.size() - enviado, MSG_NOSIGNAL);
    if (k > 0) {
      enviado += static_cast<size_t>(k);
      continue;
    }
    if (k < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, resto()) != 1) return false;
  }
  std::string resp;
  char buf[4096];
  while (resp.size() < 65536) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, resto()) != 1) break;  // time is up: judge what came
    ssize_t k = ::recv(fd, buf, sizeof buf, 0);
    if (k == 0) break;
    if (k < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      break;
    }
    resp.append(buf, static_cast<size_t>(k));
  }
  // The first 16 bytes of the body must be exactly our text.
  return cuerpoDe(resp).substr(0, 16) == "TARVELO";
}

// --- The short paths ------------------------------------------------------------

int abrirCuandoEste(const std::string& port, int intentos, std::chrono::milliseconds espera) {
  for (int i = 0; i < intentos; ++i) {
    if (alreadyRunning(port)) {
      platform::openBrowser("http://127.0.0.1:" + port);
      return 0;
    }
    std::this_thread::sleep_for(espera);
  }
  platform::notify(kProducto,
                   "El sistema todavía no terminó de iniciar. Esperá unos segundos y volvé a hacer "
                   "doble clic en el acceso directo.\n\nSi el problema sigue después de un rato, "
                   "reiniciá la computadora.");
  return 0;
}

std::string mensajePuerto(const std::string& port) {
  std::string c = contacto();
  return "No se pudo iniciar Tarvelo: el puerto " + port +
         " ya lo está usando otro programa de esta computadora.\n\nCerrá ese programa y volvé a "
         "intentar, o avisanos por WhatsApp o mail" +
         (c.empty() ? std::string(".") : " (" + c + ").");
}

// --- Background tasks ------------------------------------------------------------

namespace {

void tarea(std::function<void()> f) { std::thread(std::move(f)).detach(); }

#ifdef TARVELO_TEST_HOOKS
// Test builds: TARVELO_PRUEBA_NAVEGADOR names a file that receives each
// address instead of a browser being started.
class NavegadorArchivo : public platform::Navegador {
 public:
  explicit NavegadorArchivo(std::string f) : f_(std::move(f)) {}
  void abrir(const std::string& url) override { std::ofstream(f_, std::ios::app) << url << "\n"; }

 private:
  std::string f_;
};
#endif

}  // namespace

// --- main ----------------------------------------------------------------------

int ejecutar(const std::vector<std::string>& args, const std::vector<RegistrarRutas>& registros) {
  Flags f = leerFlags(args);
  if (f.ayuda) {
    std::cerr << usoFlags();
    return 0;
  }
  if (!f.error.empty()) {
    std::cerr << f.error << "\n" << usoFlags();
    return 2;
  }
  if (f.version) {
    std::cout << kProducto << " " << kVersion << std::endl;
    return 0;
  }
  if (!f.datos.empty()) ::setenv("KELVO_DATA", f.datos.c_str(), 1);
  std::string port = puertoElegido(f.puerto);
  std::string local = "http://127.0.0.1:" + port;
  std::string dir = dataDir();
  {
    std::error_code ec;  // a folder that cannot be made is reported by openStore
    fs::create_directories(dir, ec);
  }
  platform::abrirBitacora((fs::path(dir) / "programa.log").string());

#ifdef TARVELO_TEST_HOOKS
  std::unique_ptr<NavegadorArchivo> navPrueba;
  std::unique_ptr<platform::ScopedNavegador> navPuesto;
  if (const char* a = std::getenv("TARVELO_PRUEBA_NAVEGADOR"); a && *a) {
    navPrueba = std::make_unique<NavegadorArchivo>(a);
    navPuesto = std::make_unique<platform::ScopedNavegador>(*navPrueba);
  }
#endif

  if (f.abrir) return abrirCuandoEste(port, 6, 500ms);
  if (!f.servidor && alreadyRunning(port)) {
    platform::openBrowser(local);
    return 0;
  }

  // The stop signals are blocked before any thread starts, so only the wait
  // below receives them.
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGINT);
  sigaddset(&senales, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);

  auto st = openStore();
  if (!st.ok()) {
    platform::logLinea("ERROR: " + st.error());
    std::cout << "ERROR: " << st.error() << std::endl;
    platform::notify(kProducto, "No se pudo abrir la carpeta de datos:\n" + st.error());
    return 1;
  }
  std::unique_ptr<Store> store = std::move(*st);
  // Computed before any request can ask for it.
  fijarCodigoComputadora(machineCode(platform::machineID()));

  std::unique_ptr<App> app = newApp(*store, port);
  std::unique_ptr<Router> router = routes(*app);
  for (const auto& reg : registros) reg(*app, *router);

  auto srv = iniciarServidor(*router, port);
  if (!srv.ok()) {
    std::string m = mensajePuerto(port);
    platform::logLinea("ERROR: no se pudo abrir el puerto " + port + " : " + srv.error());
    std::cout << "ERROR: " << m << std::endl;
    platform::notify(kProducto, m);
    return 1;
  }
  fijarServidorDelProceso(*srv);

  // Where each table sits in the file, so the first write copies what it did not change.
  std::thread([s = store.get()] { conocerArchivo(*s); }).detach();

  // The day's extra copy that opening the store prepared, written off the start-up path.
  if (store->extraPendiente) {
    std::thread([s = store.get(), c = std::move(store->extraPendiente)]() mutable {
      escribirExtra(*s, *c);
    }).detach();
  }

  tarea([] {
    std::this_thread::sleep_for(20s);
    while (true) {
      if (auto r = refrescoActualizaciones()) r();
      std::this_thread::sleep_for(6h);
    }
  });

  std::cout << "Tarvelo funcionando en " << local << std::endl;
  for (const auto& u : lanURLs(port))
    std::cout << "Desde otros equipos de la red: " << u << std::endl;
  platform::logLinea("iniciado en puerto " + port + " datos en " + dir);

  Store* s = store.get();
  tarea([s] {
    while (true) {
      std::this_thread::sleep_for(6h);
      copiaPeriodica(*s);
    }
  });
  if (!f.servidor) {
    tarea([local] {
      std::this_thread::sleep_for(500ms);
      platform::openBrowser(local);
    });
  }

  int sig = 0;
  sigwait(&senales, &sig);
  platform::logLinea(sig == SIGINT ? "detenido (SIGINT)" : "detenido");
  if (!pararServidorTrasPedidos(**srv, 30s))
    platform::logLinea("se cortaron pedidos que seguían en curso");
  // Holding the write lock, no save can be running when the process ends.
  store->mu.Lock();
  std::cout.flush();
  std::_Exit(0);
}

}  // namespace tarvelo
