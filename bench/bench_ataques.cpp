// The normal client under hostile load: its /ping and login page latencies
// (p50, p99) while another address runs each attack, beside the same client
// on an idle server, printed as ratios. Loopback only; the attacker is
// 127.0.0.2 and the client 127.0.0.1.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "bench/medir.h"
#include "tests/web/ataques.h"
#include "tests/web/cliente_crudo.h"
#include "tests/web/marco.h"
#include "web/login.h"
#include "web/servidor.h"

using namespace tarvelo;
using namespace std::chrono_literals;

namespace {

struct Cifras {
  double p50 = 0, p99 = 0;
  int fallas = 0;
};

// Requests of the normal client for `durante`, each on a new connection,
// alternating /ping and the login page.
Cifras medir(int puerto, std::chrono::milliseconds durante) {
  std::vector<double> ms;
  Cifras c;
  auto hasta = bench::Reloj::now() + durante;
  for (int i = 0; bench::Reloj::now() < hasta; ++i) {
    auto t0 = bench::Reloj::now();
    prueba::Crudo cl(puerto, "127.0.0.1");
    cl.enviar(prueba::pedidoGet(i % 2 ? "/login" : "/ping"));
    auto r = cl.leer(10s);
    ms.push_back(bench::ms(bench::Reloj::now() - t0));
    if (!r || r->status != 200) ++c.fallas;
  }
  std::sort(ms.begin(), ms.end());
  c.p50 = ms[ms.size() / 2];
  c.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  return c;
}

}  // namespace

int main() {
  prueba::Marco m;
  registrarRutasEntrada(*m.a, *m.r);
  m.usuario("ana", "admin");
  auto srv = iniciarServidor(*m.r, "0", true);
  if (!srv.ok()) {
    std::fprintf(stderr, "no se pudo escuchar: %s\n", srv.error().c_str());
    return 1;
  }
  const int puerto = puertoDe(**srv);
  const auto durante = 3s;

  Cifras idle = medir(puerto, durante);
  std::printf("%-32s %9s %9s %8s %8s %7s\n", "carga", "p50 ms", "p99 ms", "p50/idle", "p99/idle",
              "fallas");
  std::printf("%-32s %9.2f %9.2f %8.1f %8.1f %7d\n", "servidor en reposo", idle.p50, idle.p99, 1.0,
              1.0, idle.fallas);
  struct {
    prueba::TipoAtaque tipo;
    int n;
  } ataques[] = {{prueba::TipoAtaque::kLentos, 200},
                 {prueba::TipoAtaque::kQuietas, 200},
                 {prueba::TipoAtaque::kKeepAlive, 60},
                 {prueba::TipoAtaque::kClavesMalas, 100}};
  for (const auto& a : ataques) {
    Cifras c;
    {
      prueba::Ataque ataque(puerto, a.tipo, a.n);
      std::this_thread::sleep_for(1s);
      c = medir(puerto, durante);
    }
    char nombre[64];
    std::snprintf(nombre, sizeof nombre, "%s (%d)", prueba::nombreAtaque(a.tipo), a.n);
    std::printf("%-32s %9.2f %9.2f %8.1f %8.1f %7d\n", nombre, c.p50, c.p99, c.p50 / idle.p50,
                c.p99 / idle.p99, c.fallas);
  }
  cortarServidor(**srv);
  return 0;
}
