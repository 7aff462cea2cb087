// The shop's own computer keeps being served while another machine of the
// network attacks the server: slow heads, idle connections, idle kept-alive
// connections, wrong passwords. Each attack runs for about two seconds.
#include "ataques.h"

#include <gtest/gtest.h>

#include <chrono>

#include "cliente_crudo.h"
#include "marco.h"
#include "web/login.h"
#include "web/servidor.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;
using Reloj = std::chrono::steady_clock;

class Ataques : public ::testing::TestWithParam<TipoAtaque> {
 protected:
  void SetUp() override {
    registrarRutasEntrada(*m.a, *m.r);
    m.usuario("ana", "admin");
    auto r = iniciarServidor(*m.r, "0", true);
    ASSERT_TRUE(r.ok()) << r.error();
    srv = *r;
    puerto = puertoDe(*srv);
  }
  void TearDown() override { cortarServidor(*srv); }

  // Milliseconds of one request of the normal client on a connection of its own.
  std::pair<int, Reloj::duration> pedir(const std::string& pedido) {
    auto desde = Reloj::now();
    Crudo c(puerto, "127.0.0.1");
    c.enviar(pedido);
    auto r = c.leer(5s);
    return {r ? r->status : 0, Reloj::now() - desde};
  }

  Marco m;
  std::shared_ptr<Servidor> srv;
  int puerto = 0;
};

TEST_P(Ataques, TheShopsComputerIsStillServed) {
  const int n = GetParam() == TipoAtaque::kKeepAlive     ? 60
                : GetParam() == TipoAtaque::kClavesMalas ? 100
                                                         : 200;
  Ataque ataque(puerto, GetParam(), n);
  std::this_thread::sleep_for(500ms);
  for (int i = 0; i < 8; ++i) {
    auto [st, t] = pedir(pedidoGet("/ping"));
    EXPECT_EQ(st, 200) << i;
    EXPECT_LT(t, 1s) << i;
    auto [st2, t2] = pedir(pedidoGet("/login"));
    EXPECT_EQ(st2, 200) << i;
    EXPECT_LT(t2, 1s) << i;
  }
  auto desde = Reloj::now();
  Crudo c(puerto, "127.0.0.1");
  c.enviar(pedidoPost("/login", "application/x-www-form-urlencoded", "usuario=ana&clave=clave123"));
  auto r = c.leer(5s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 303);
  EXPECT_EQ(r->cabecera("Location"), "/");
  EXPECT_TRUE(r->cabecera("Set-Cookie").starts_with("zqx="));
  EXPECT_LT(Reloj::now() - desde, 3s);
}

INSTANTIATE_TEST_SUITE_P(Servidor, Ataques,
                         ::testing::Values(TipoAtaque::kLentos, TipoAtaque::kQuietas,
                                           TipoAtaque::kKeepAlive, TipoAtaque::kClavesMalas),
                         [](const auto& i) {
                           switch (i.param) {
                             case TipoAtaque::kLentos:
                               return std::string("Lentos");
                             case TipoAtaque::kQuietas:
                               return std::string("Quietas");
                             case TipoAtaque::kKeepAlive:
                               return std::string("KeepAlive");
                             default:
                               return std::string("ClavesMalas");
                           }
                         });

}  // namespace
}  // namespace tarvelo::prueba
