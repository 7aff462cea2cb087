// The server from outside, over raw loopback sockets: framing, answers given
// before a body was read, deadlines, per-address limits, delayed answers.
#include "web/servidor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "cliente_crudo.h"

namespace tarvelo::prueba {
namespace {

using namespace std::chrono_literals;
using Reloj = std::chrono::steady_clock;

// A server over a small handler: /lento answers after a delay it asks of the
// server, /ocupa keeps its thread for a second, anything else echoes what it read.
struct Eco {
  std::shared_ptr<Servidor> srv;
  int puerto = 0;
  explicit Eco(OpcionesServidor o = {}) {
    o.soloLocal = true;
    auto r = iniciarServidor(
        [](Respuesta& w, Pedido& p) {
          if (p.ruta == "/lento") w.demorar(500ms);
          if (p.ruta == "/ocupa") std::this_thread::sleep_for(1s);
          if (p.ruta == "/temprano") return w.redirigir(303, "/login");
          std::string out = p.metodo + " " + p.ruta;
          for (const auto& [k, v] : p.form().items()) out += " " + k + "=" + v;
          if (p.cuerpoCortado()) out += " cortado";
          if (p.cuerpoExcedido()) out += " excedido";
          w.texto(200, "text/plain; charset=utf-8", out);
        },
        "0", o);
    if (!r.ok()) throw std::runtime_error(r.error());
    srv = *r;
    puerto = puertoDe(*srv);
  }
  ~Eco() { cortarServidor(*srv); }
};

const char* kForm = "application/x-www-form-urlencoded";

TEST(Servidor, FramingOfBodiesAndKeptAliveConnections) {
  Eco e;
  struct Caso {
    const char* caso;
    std::string enviado;
    int status;
    std::string cuerpo;  // "" when not looked at
  } casos[] = {
      {.caso = "url-encoded body",
       .enviado = pedidoPost("/a", kForm, "x=1&y=%C3%B1"),
       .status = 200,
       .cuerpo = "POST /a x=1 y=ñ"},
      {.caso = "chunked body",
       .enviado = "POST /b HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + std::string(kForm) +
                  "\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nx=1\r\n4;e=v\r\n&z=2\r\n0\r\n\r\n",
       .status = 200,
       .cuerpo = "POST /b x=1 z=2"},
      {.caso = "HEAD has no body", .enviado = "HEAD /c HTTP/1.1\r\nHost: x\r\n\r\n", .status = 200},
      {.caso = "100-continue",
       .enviado = pedidoPost("/d", kForm, "q=1", "Expect: 100-continue\r\n"),
       .status = 200,
       .cuerpo = "POST /d q=1"},
  };
  // Every case on the same kept-alive connection, each followed by a plain GET.
  Crudo c(e.puerto);
  for (const auto& k : casos) {
    ASSERT_TRUE(c.enviar(k.enviado + pedidoGet("/sigue"))) << k.caso;
    auto r = c.leer(5s, k.enviado.starts_with("HEAD"));
    ASSERT_TRUE(r) << k.caso;
    EXPECT_EQ(r->status, k.status) << k.caso;
    if (!k.cuerpo.empty()) EXPECT_EQ(r->cuerpo, k.cuerpo) << k.caso;
    auto s = c.leer();
    ASSERT_TRUE(s) << k.caso;
    EXPECT_EQ(s->cuerpo, "GET /sigue") << k.caso;
  }
}

TEST(Servidor, MalformedHeadsAreAnsweredAndClosed) {
  Eco e;
  struct Caso {
    const char* caso;
    std::string enviado;
    int status;
  } casos[] = {
      {.caso = "both framings",
       .enviado = "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: "
                  "chunked\r\n\r\n0\r\n\r\n",
       .status = 400},
      {.caso = "two lengths",
       .enviado =
           "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
       .status = 400},
      {.caso = "length not a number",
       .enviado = "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: -3\r\n\r\n",
       .status = 400},
      {.caso = "no request line", .enviado = "hola\r\n\r\n", .status = 400},
      {.caso = "huge head",
       .enviado = "GET /a HTTP/1.1\r\nX: " + std::string(80 << 10, 'a') + "\r\n\r\n",
       .status = 431},
  };
  for (const auto& k : casos) {
    Crudo c(e.puerto);
    c.enviar(k.enviado);
    auto r = c.leer();
    ASSERT_TRUE(r) << k.caso;
    EXPECT_EQ(r->status, k.status) << k.caso;
    EXPECT_TRUE(r->cierra()) << k.caso;
    EXPECT_TRUE(c.cerradoPorElServidor(3s)) << k.caso;
  }
}

TEST(Servidor, CutBodiesReachTheHandlerFlaggedAndEmpty) {
  OpcionesServidor o;
  o.plazoCabeza = 800ms;
  Eco e(o);
  // The client ends its side inside a value.
  {
    Crudo c(e.puerto);
    std::string p = pedidoPost("/a", kForm, "nombre=Yerba&stock=120");
    c.enviar(p.substr(0, p.size() - 1));
    c.cerrarEnvio();
    auto r = c.leer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cuerpo, "POST /a cortado");
    EXPECT_TRUE(r->cierra());
  }
  // The client stops sending and waits: its deadline cuts it.
  {
    Crudo c(e.puerto);
    std::string p = pedidoPost("/a", kForm, "nombre=Yerba&stock=120");
    auto desde = Reloj::now();
    c.enviar(p.substr(0, p.size() - 3));
    auto r = c.leer(3s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cuerpo, "POST /a cortado");
    EXPECT_LT(Reloj::now() - desde, 2s);
  }
  // A chunked body over the small cap is never read whole.
  {
    Crudo c(e.puerto);
    c.enviar("POST /a HTTP/1.1\r\nHost: x\r\nContent-Type: " + std::string(kForm) +
             "\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string trozo = "100000\r\n" + std::string(0x100000, 'a') + "\r\n";
    c.enviar(trozo);
    c.enviar(trozo);
    auto r = c.leer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cuerpo, "POST /a excedido");
  }
  // Nor one of tiny chunks, whose framing is most of what comes.
  {
    Crudo c(e.puerto);
    std::string tiny;
    for (int i = 0; i < 300000; ++i) tiny += "1\r\na\r\n";
    c.enviar("POST /a HTTP/1.1\r\nHost: x\r\nContent-Type: " + std::string(kForm) +
             "\r\nTransfer-Encoding: chunked\r\n\r\n" + tiny);
    auto r = c.leer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cuerpo, "POST /a excedido");
  }
}

TEST(Servidor, AnAnswerBeforeTheBodyLeavesTheConnectionUsable) {
  Eco e;
  // A body small enough to be read: the connection goes on.
  {
    Crudo c(e.puerto);
    c.enviar(pedidoPost("/temprano", kForm, "nombre=" + std::string(5000, 'x')));
    auto r = c.leer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    c.enviar(pedidoGet("/ping"));
    auto s = c.leer();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->status, 200);
    EXPECT_EQ(s->cuerpo, "GET /ping");
  }
  // A big body left unread: the answer says the connection ends, and it does,
  // with nothing read out of the body as if it were a request.
  {
    Crudo c(e.puerto);
    std::string cuerpo(3 << 20, 'z');
    std::thread t(
        [&] { c.enviar(pedidoPost("/temprano", "multipart/form-data; boundary=q", cuerpo)); });
    auto r = c.leer();
    t.join();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 303);
    EXPECT_TRUE(r->cierra());
    EXPECT_TRUE(c.cerradoPorElServidor(4s));
  }
}

TEST(Servidor, TheWholeHeadMustComeWithinItsDeadline) {
  OpcionesServidor o;
  o.plazoCabeza = 1s;
  Eco e(o);
  Crudo c(e.puerto);
  auto desde = Reloj::now();
  std::string p = pedidoGet("/a");
  // One byte every 100 ms would take far longer than the deadline.
  bool cerrado = false;
  for (char ch : p) {
    if (!c.enviar(std::string(1, ch))) break;
    if (c.cerradoPorElServidor(100ms)) {
      cerrado = true;
      break;
    }
  }
  EXPECT_TRUE(cerrado);
  EXPECT_LT(Reloj::now() - desde, 2500ms);
}

TEST(Servidor, AnIdleKeptAliveConnectionIsClosedAfterItsTime) {
  OpcionesServidor o;
  o.keepAlive = 300ms;
  Eco e(o);
  Crudo c(e.puerto);
  // Timed from before the request: the server's idle time starts once it has
  // answered, which the client only sees some time later on a loaded machine.
  auto pedido = Reloj::now();
  c.enviar(pedidoGet("/a"));
  auto r = c.leer();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->cierra());
  EXPECT_FALSE(c.cerradoPorElServidor(200ms));
  EXPECT_TRUE(c.cerradoPorElServidor(1500ms));
  auto ocioso = Reloj::now() - pedido;
  EXPECT_GE(ocioso, 300ms);
  EXPECT_LT(ocioso, 1300ms);
}

TEST(Servidor, ConnectionsPerAddressAreCapped) {
  OpcionesServidor o;
  o.conexionesPorDireccion = 4;
  Eco e(o);
  std::vector<Crudo> suyas;
  for (int i = 0; i < 4; ++i) suyas.emplace_back(e.puerto, "127.0.0.2");
  Crudo quinta(e.puerto, "127.0.0.2");
  EXPECT_TRUE(quinta.cerradoPorElServidor(2s));
  Crudo mia(e.puerto, "127.0.0.1");
  mia.enviar(pedidoGet("/ping"));
  auto r = mia.leer();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->cuerpo, "GET /ping");
  // The four still get answers.
  suyas[3].enviar(pedidoGet("/x"));
  EXPECT_TRUE(suyas[3].leer());
}

TEST(Servidor, DelayedAnswersAndOneAddressKeepNoThreadFromOthers) {
  OpcionesServidor o;
  o.hilos = 2;
  o.pedidosPorDireccion = 1;
  Eco e(o);
  // Eight delayed answers on two threads all come after about their delay.
  std::vector<Crudo> lentos;
  auto desde = Reloj::now();
  for (int i = 0; i < 8; ++i) {
    lentos.emplace_back(e.puerto);
    lentos.back().enviar(pedidoGet("/lento"));
  }
  for (auto& c : lentos) {
    auto r = c.leer();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cuerpo, "GET /lento");
  }
  EXPECT_GE(Reloj::now() - desde, 450ms);
  EXPECT_LT(Reloj::now() - desde, 1500ms);
  // Requests of one address that hold their thread take only their share.
  std::vector<Crudo> ocupan;
  for (int i = 0; i < 2; ++i) {
    ocupan.emplace_back(e.puerto, "127.0.0.2");
    ocupan.back().enviar(pedidoGet("/ocupa"));
  }
  std::this_thread::sleep_for(100ms);
  desde = Reloj::now();
  Crudo mia(e.puerto);
  mia.enviar(pedidoGet("/ping"));
  ASSERT_TRUE(mia.leer());
  EXPECT_LT(Reloj::now() - desde, 500ms);
  for (auto& c : ocupan) EXPECT_TRUE(c.leer(6s));
}

// Pages of one address take their own share of its requests: a write of that
// address (waiting for the file in its thread) is served beside them, a third
// page waits for one of the two to end.
TEST(Servidor, PagesOfOneAddressTakeTheirShareAndWritesGoBeside) {
  OpcionesServidor o;
  o.hilos = 4;
  o.pedidosPorDireccion = 3;
  o.lecturasPorDireccion = 2;
  Eco e(o);
  std::vector<Crudo> paginas;
  for (int i = 0; i < 3; ++i) paginas.emplace_back(e.puerto);
  const auto desde = Reloj::now();
  for (auto& c : paginas) c.enviar(pedidoGet("/ocupa"));
  std::this_thread::sleep_for(100ms);
  Crudo escritura(e.puerto);
  escritura.enviar(pedidoPost("/ocupa", kForm, "x=1"));
  ASSERT_TRUE(escritura.leer(6s));
  EXPECT_LT(Reloj::now() - desde, 1800ms) << "the write waited for the pages";
  std::vector<Reloj::duration> tiempos;
  for (auto& c : paginas) {
    ASSERT_TRUE(c.leer(6s));
    tiempos.push_back(Reloj::now() - desde);
  }
  std::sort(tiempos.begin(), tiempos.end());
  EXPECT_GE(tiempos.back(), 1900ms) << "three pages of one address ran at once";
}

}  // namespace
}  // namespace tarvelo::prueba
