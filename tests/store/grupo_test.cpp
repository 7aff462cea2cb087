// Group commit: writers that arrive while a write is in progress change memory
// in turn and go to the file together; each is answered only once its change
// is durable, and a failed write takes back every change not yet durable.
#include "store/grupo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "store/candado.h"
#include "store/deshacer.h"
#include "store/escribir.h"
#include "store/json_reader.h"
#include "store/json_writer.h"
#include "store/store.h"
#include "tests/carpeta_temporal.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;
using platform::PasoArchivo;

bool esDatos(const std::string& path) { return path.ends_with("datos.json.tmp"); }

// Holds the durable writes of datos.json at their first step until let go, and
// fails those it is told to: a write in progress the test can keep open.
class Compuerta {
 public:
  Compuerta()
      : seam_([this](PasoArchivo p, const std::string& path) {
          if (p != PasoArchivo::abrir || !esDatos(path)) return 0;
          std::unique_lock g(mu_);
          const int n = ++empezadas_;
          aviso_.notify_all();
          aviso_.wait(g, [&] { return abiertas_ >= n; });
          return fallan_.count(n) ? EIO : 0;
        }) {}
  ~Compuerta() { soltar(1000); }

  // Lets the writes up to the n-th (counted from 1) go on.
  void soltar(int n) {
    std::lock_guard g(mu_);
    abiertas_ = std::max(abiertas_, n);
    aviso_.notify_all();
  }
  void fallar(int n) {
    std::lock_guard g(mu_);
    fallan_.insert(n);
  }
  // Waits until n writes have started.
  void esperarEmpezadas(int n) {
    std::unique_lock g(mu_);
    aviso_.wait(g, [&] { return empezadas_ >= n; });
  }
  int empezadas() {
    std::lock_guard g(mu_);
    return empezadas_;
  }

 private:
  std::mutex mu_;
  std::condition_variable aviso_;
  int empezadas_ = 0, abiertas_ = 0;
  std::set<int> fallan_;
  platform::ScopedFallaArchivos seam_;
};

// A store on a fresh folder whose file equals memory: a counter every writer
// reads and moves by one, and a table of sales writers append to.
class Grupo : public ::testing::Test {
 protected:
  void SetUp() override {
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    s.D.Tables["productos"] = {Row{{"id", "1"}, {"nombre", "Yerba"}, {"stock", "0"}}};
    s.D.Tables["ventas"] = {};
    s.D.Seq = 1;
    EscrituraGuard g(s.mu);
    ASSERT_TRUE(save(s).ok());
  }

  // Adds one to the counter (what this writer saw plus one) and appends a
  // sale with the id; answers the outcome and what it saw.
  Status sumar(const std::string& id, int* visto = nullptr) {
    EscrituraGuard g(s.mu);
    Deshacer undo(s.D, s.D.Config);
    undo.fila(s.D, "productos", 0);
    undo.largo(s.D, "ventas");
    Row& p = s.D.rowsMut("productos")[0];
    const int n = std::stoi(p.get("stock"));
    if (visto) *visto = n;
    p.set("stock", std::to_string(n + 1));
    s.D.rowsMut("ventas").push_back(Row{{"id", id}});
    return escribirCambio(s, undo);
  }

  int contador() {
    LecturaGuard g(s.mu);
    return std::stoi(s.D.rows("productos")[0].get("stock"));
  }
  size_t ventas() {
    LecturaGuard g(s.mu);
    return s.D.rows("ventas").size();
  }
  std::string archivo() { return prueba::contenido(carpeta / "datos.json"); }
  std::string memoria() {
    LecturaGuard g(s.mu);
    return *encodeData(s.D);
  }

  prueba::CarpetaTemporal carpeta{"tarvelo-grupo-"};
  Store s;
};

// Runs f on n threads at once; gives their answers in thread order.
std::vector<Status> aLaVez(int n, const std::function<Status(int)>& f) {
  std::vector<Status> out(static_cast<size_t>(n));
  std::vector<std::thread> hilos;
  for (int i = 0; i < n; ++i) hilos.emplace_back([&, i] { out[static_cast<size_t>(i)] = f(i); });
  for (auto& h : hilos) h.join();
  return out;
}

TEST_F(Grupo, WritersQueuedBehindAWriteChangeMemoryInTurnAndGoToTheFileInOneWrite) {
  Compuerta c;
  Status primero;
  std::thread uno([&] { primero = sumar("v1"); });
  c.esperarEmpezadas(1);
  // The first write is open: the next writers change memory meanwhile, each
  // seeing the ones before, and none is answered yet.
  std::atomic<int> respondidos{0};
  std::vector<int> vistos(5, -1);
  std::thread resto([&] {
    aLaVez(5, [&](int i) {
      Status e = sumar("w" + std::to_string(i), &vistos[static_cast<size_t>(i)]);
      ++respondidos;
      return e;
    });
  });
  for (int i = 0; i < 500 && contador() < 6; ++i) std::this_thread::sleep_for(2ms);
  EXPECT_EQ(contador(), 6) << "every change reached memory while the first write was open";
  EXPECT_EQ(respondidos.load(), 0) << "nobody is answered before its write is durable";
  EXPECT_EQ(c.empezadas(), 1);
  std::set<int> distintos(vistos.begin(), vistos.end());
  EXPECT_EQ(distintos, (std::set<int>{1, 2, 3, 4, 5})) << "each saw the earlier changes";
  c.soltar(2);
  uno.join();
  resto.join();
  EXPECT_TRUE(primero.ok()) << primero.message();
  EXPECT_EQ(respondidos.load(), 5);
  EXPECT_EQ(c.empezadas(), 2) << "the five queued changes went in one write";
  EXPECT_EQ(archivo(), memoria());
  EXPECT_EQ(ventas(), 6u);
}

// A failed write refuses every change not yet durable, its own and those
// queued behind it, newest undone first; the durable ones stay.
TEST_F(Grupo, AFailedWriteUndoesEveryChangeNotYetDurable) {
  struct Caso {
    const char* nombre;
    int falla;      // which write fails
    int aceptados;  // changes that stay
  };
  for (const Caso& k : {Caso{"the first write fails", 1, 0}, Caso{"the second fails", 2, 1}}) {
    SCOPED_TRACE(k.nombre);
    {
      EscrituraGuard g(s.mu);
      s.D.rowsMut("productos")[0].set("stock", "0");
      s.D.rowsMut("ventas").clear();
      ASSERT_TRUE(save(s).ok());
    }
    const std::string enDisco = archivo();
    Compuerta c;
    c.fallar(k.falla);
    Status primero;
    std::thread uno([&] { primero = sumar("v1"); });
    c.esperarEmpezadas(1);
    std::vector<Status> resto;
    std::thread otros(
        [&] { resto = aLaVez(4, [&](int i) { return sumar("w" + std::to_string(i)); }); });
    for (int i = 0; i < 500 && contador() < 5; ++i) std::this_thread::sleep_for(2ms);
    c.soltar(3);
    uno.join();
    otros.join();
    resto.insert(resto.begin(), primero);
    int ok = 0;
    for (const Status& e : resto) {
      if (e.ok()) {
        ++ok;
        continue;
      }
      EXPECT_EQ(e.message().rfind(std::string(kNoSePudoGuardar), 0), 0u) << e.message();
      EXPECT_EQ(e.message().find("No se pudo guardar", 1), std::string::npos) << e.message();
    }
    EXPECT_EQ(ok, k.aceptados);
    EXPECT_EQ(contador(), k.aceptados);
    EXPECT_EQ(ventas(), static_cast<size_t>(k.aceptados));
    EXPECT_EQ(archivo(), memoria());
    if (k.aceptados == 0) EXPECT_EQ(archivo(), enDisco);
  }
  // The queue is free again.
  ASSERT_TRUE(sumar("despues").ok());
  EXPECT_EQ(archivo(), memoria());
}

// A writer that finds an earlier change still on its way (the checkout's
// repeated token) waits for it: Ok once it is durable, the write's error when
// it was refused, and the change is then gone.
TEST_F(Grupo, WaitingForEarlierChangesGivesTheirOutcome) {
  for (bool falla : {false, true}) {
    SCOPED_TRACE(falla ? "refused" : "durable");
    Compuerta c;
    if (falla) c.fallar(1);
    Status primero;
    std::thread uno([&] { primero = sumar("t"); });
    c.esperarEmpezadas(1);
    std::atomic<bool> listo{false};
    Status visto;
    bool presente = false;
    std::thread segundo([&] {
      EscrituraGuard g(s.mu);
      visto = esperarDurables(s);
      s.mu.AssertReadHeld();
      presente = s.D.rows("ventas").size() == (falla ? 0u : 1u);
      listo = true;
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(listo.load()) << "answered before the write ended";
    c.soltar(1);
    uno.join();
    segundo.join();
    EXPECT_EQ(primero.ok(), !falla);
    EXPECT_EQ(visto.ok(), !falla) << visto.message();
    EXPECT_TRUE(presente);
    c.soltar(1000);
    {
      EscrituraGuard g(s.mu);
      s.D.rowsMut("ventas").clear();
      ASSERT_TRUE(save(s).ok());
    }
  }
}

// save() under the write lock waits for the group write in progress and takes
// the queued changes with it.
TEST_F(Grupo, ASaveUnderTheWriteLockTakesTheQueueAlong) {
  Compuerta c;
  std::vector<Status> r;
  std::thread escritores([&] { r = aLaVez(3, [&](int i) { return sumar(std::to_string(i)); }); });
  c.esperarEmpezadas(1);
  for (int i = 0; i < 500 && contador() < 3; ++i) std::this_thread::sleep_for(2ms);
  std::thread directo([&] {
    EscrituraGuard g(s.mu);
    EXPECT_TRUE(save(s).ok());
  });
  c.soltar(10);
  directo.join();
  escritores.join();
  for (const Status& e : r) EXPECT_TRUE(e.ok()) << e.message();
  EXPECT_EQ(contador(), 3);
  EXPECT_EQ(archivo(), memoria());
}

// ---- the seeded property: concurrent writers, failing writes, readers

// Kept values the readers use: one folds appended sales in, one does not.
struct Filas {
  size_t n = 0;
};
struct Suma {
  long total = 0;
};

std::shared_ptr<const Filas> filasVentas(Store& s) {
  return s.derivados.obtener<Filas>(
      s.mu, "prueba:filas", {"ventas"}, [&] { return Filas{s.D.rows("ventas").size()}; },
      [&](Filas& f) { f.n = s.D.rows("ventas").size(); });
}
std::shared_ptr<const Suma> sumaStock(Store& s) {
  return s.derivados.obtener<Suma>(s.mu, "prueba:stock", {"productos"}, [&] {
    Suma x;
    for (const Row& r : s.D.rows("productos")) x.total += std::stol(r.get("stock"));
    return x;
  });
}

uint32_t semilla(uint32_t porOmision) {
  if (const char* v = std::getenv("TARVELO_SEMILLA"))
    return static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
  return porOmision;
}

TEST(GrupoPropiedad, ConcurrentWritersAndFailingWritesLeaveMemoryEqualToTheFile) {
  constexpr int kHilos = 6, kCambios = 30;
  for (uint32_t base : {11u, 2024u, 777u}) {
    const uint32_t sem = semilla(base);
    SCOPED_TRACE("semilla " + std::to_string(sem) + " (TARVELO_SEMILLA=n la repite)");
    prueba::CarpetaTemporal carpeta("tarvelo-grupo-prop-");
    Store s;
    s.dir = carpeta.str();
    s.path = (carpeta / "datos.json").string();
    // Row 0: the shared counter; row 1 + t: thread t's own row.
    s.D.Tables["productos"] = {Row{{"id", "c"}, {"stock", "0"}}};
    for (int t = 0; t < kHilos; ++t)
      s.D.rowsMut("productos").push_back(Row{{"id", "p" + std::to_string(t)}, {"stock", "0"}});
    s.D.Tables["ventas"] = {};
    {
      EscrituraGuard g(s.mu);
      ASSERT_TRUE(save(s).ok());
    }
    std::mutex azarMu;
    std::mt19937 azarFallas(sem);
    platform::ScopedFallaArchivos fallas([&](PasoArchivo p, const std::string& path) {
      if (p != PasoArchivo::sincronizar || !esDatos(path)) return 0;
      std::lock_guard g(azarMu);
      return std::uniform_int_distribution<int>(0, 5)(azarFallas) == 0 ? EIO : 0;
    });

    // What each thread was told: sale ids acknowledged and refused, and the
    // value its own row had after its last acknowledged change.
    struct Libro {
      std::vector<std::string> si, no;
      int propio = 0;
      int sumas = 0;  // acknowledged moves of the shared counter
    };
    std::vector<Libro> libros(kHilos);
    std::atomic<bool> fin{false};
    std::atomic<int> lecturasMalas{0};
    std::thread lector([&] {
      while (!fin) {
        LecturaGuard g(s.mu);
        if (filasVentas(s)->n != s.D.rows("ventas").size()) ++lecturasMalas;
        (void)sumaStock(s);
      }
    });
    std::vector<std::thread> hilos;
    for (int t = 0; t < kHilos; ++t) {
      hilos.emplace_back([&, t] {
        std::mt19937 z(sem * 31 + static_cast<uint32_t>(t));
        Libro& lb = libros[static_cast<size_t>(t)];
        int propio = 0;
        for (int k = 0; k < kCambios; ++k) {
          const int tipo = std::uniform_int_distribution<int>(0, 2)(z);
          const std::string id = std::to_string(t) + "-" + std::to_string(k);
          EscrituraGuard g(s.mu);
          Deshacer undo(s.D, s.D.Config);
          Row& mio = s.D.rowsMut("productos")[static_cast<size_t>(t) + 1];
          if (tipo == 0 || tipo == 2) {  // a sale appended, with the counter moved
            undo.largo(s.D, "ventas");
            undo.fila(s.D, "productos", 0);
            s.D.rowsMut("ventas").push_back(Row{{"id", id}});
            Row& c = s.D.rowsMut("productos")[0];
            c.set("stock", std::to_string(std::stoi(c.get("stock")) + 1));
          }
          if (tipo >= 1) {  // the thread's own row edited in place
            undo.fila(s.D, "productos", static_cast<size_t>(t) + 1);
            mio.set("stock", std::to_string(propio + k + 1));
          }
          const Status e = escribirCambio(s, undo);
          if (e.ok()) {
            if (tipo != 1) {
              lb.si.push_back(id);
              ++lb.sumas;
            }
            if (tipo >= 1) {
              propio += k + 1;
              lb.propio = propio;
            }
          } else {
            EXPECT_EQ(e.message().rfind(std::string(kNoSePudoGuardar), 0), 0u);
            if (tipo != 1) lb.no.push_back(id);
          }
          // After the answer the caller reads; it changes nothing more.
          s.mu.AssertReadHeld();
        }
      });
    }
    for (auto& h : hilos) h.join();
    fin = true;
    lector.join();

    LecturaGuard g(s.mu);
    EXPECT_EQ(lecturasMalas.load(), 0) << "a kept value read at another revision";
    const std::string enDisco = prueba::contenido(carpeta / "datos.json");
    EXPECT_EQ(enDisco, *encodeData(s.D)) << "memory equals the file";
    Result<Data> leido = decodeData(enDisco);
    ASSERT_TRUE(leido.ok()) << leido.status().message();
    EXPECT_EQ(*encodeData(*leido), enDisco);
    std::set<std::string> ids;
    for (const Row& r : s.D.rows("ventas")) ids.insert(r.get("id"));
    int sumas = 0, refusados = 0;
    for (int t = 0; t < kHilos; ++t) {
      const Libro& lb = libros[static_cast<size_t>(t)];
      for (const auto& id : lb.si) EXPECT_TRUE(ids.count(id)) << "acknowledged " << id;
      for (const auto& id : lb.no) EXPECT_FALSE(ids.count(id)) << "refused " << id;
      sumas += lb.sumas;
      refusados += static_cast<int>(lb.no.size());
      EXPECT_EQ(s.D.rows("productos")[static_cast<size_t>(t) + 1].get("stock"),
                std::to_string(lb.propio))
          << "thread " << t << ": its last acknowledged value";
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(sumas));
    EXPECT_EQ(s.D.rows("productos")[0].get("stock"), std::to_string(sumas))
        << "each move saw the acknowledged ones before it, and only those";
    EXPECT_GT(refusados, 0) << "the run met failing writes";
    // The kept values equal a fresh computation.
    EXPECT_EQ(filasVentas(s)->n, s.D.rows("ventas").size());
    long total = 0;
    for (const Row& r : s.D.rows("productos")) total += std::stol(r.get("stock"));
    EXPECT_EQ(sumaStock(s)->total, total);
  }
}

// ---- kill -9 while writers are batched

// A child process whose writers append sales and report each acknowledged id
// on fd, until it is killed.
[[noreturn]] void escritoresHastaMorir(const std::string& dir, int fd) {
  auto st = openStoreAt(dir);
  if (!st.ok()) ::_exit(3);
  Store& s = **st;
  std::vector<std::thread> hilos;
  for (int t = 0; t < 4; ++t) {
    hilos.emplace_back([&s, fd, t] {
      for (int k = 0;; ++k) {
        const std::string id =
            std::to_string(::getpid()) + "-" + std::to_string(t) + "-" + std::to_string(k);
        Status e;
        {
          EscrituraGuard g(s.mu);
          Deshacer undo(s.D, s.D.Config);
          undo.largo(s.D, "ventas");
          s.D.rowsMut("ventas").push_back(Row{{"id", id}, {"producto", "Yerba"}});
          e = escribirCambio(s, undo);
        }
        if (e.ok()) {
          const std::string linea = id + "\n";
          if (::write(fd, linea.data(), linea.size()) < 0) ::_exit(5);
        }
      }
    });
  }
  for (auto& h : hilos) h.join();
  ::_exit(0);
}

TEST(GrupoMuerte, KillDuringBatchedWritesLosesNothingAcknowledged) {
  prueba::CarpetaTemporal carpeta("tarvelo-grupo-kill-");
  std::mt19937 z(semilla(5));
  std::set<std::string> acusados;
  for (int ronda = 0; ronda < 6; ++ronda) {
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tubo[0]);
      escritoresHastaMorir(carpeta.str(), tubo[1]);
    }
    ::close(tubo[1]);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(40, 250)(z)));
    ::kill(pid, SIGKILL);
    // What was acknowledged before the kill is all in the pipe.
    std::string leido;
    char buf[4096];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;)
      leido.append(buf, static_cast<size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "the child ended by itself: " << estado;
    for (size_t a = 0, b; (b = leido.find('\n', a)) != std::string::npos; a = b + 1)
      acusados.insert(leido.substr(a, b - a));

    auto st = openStoreAt(carpeta.str());
    ASSERT_TRUE(st.ok()) << "the file decodes: " << st.status().message();
    std::set<std::string> ids;
    for (const Row& r : (*st)->D.rows("ventas")) ids.insert(r.get("id"));
    size_t faltan = 0;
    for (const auto& id : acusados) faltan += ids.count(id) == 0;
    EXPECT_EQ(faltan, 0u) << "round " << ronda << ": acknowledged sales lost";
  }
  EXPECT_GT(acusados.size(), 0u);
}

}  // namespace
}  // namespace tarvelo
