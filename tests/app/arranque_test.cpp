/*
 * Checks the start of the program: how it tells its own server from another program on the same
 * port, what opening it does when the server answers or when it doesn't, and how notices and the
 * port choice behave. Ajeno plays the other program, a thread on a loopback port that answers raw
 * text, and that text decides whether alreadyRunning accepts it. NavGrabado and AvisoGrabado take
 * the place of the browser and the notifier through scoped overrides and keep what they are given,
 * so the tests can look at it afterwards.
 */
#include "app/arranque.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/navegador.h"
#include "platform/notificar.h"
#include "tests/web/marco.h"

namespace tarvelo {
namespace {

using namespace std::chrono_literals;

// A loopback listener that answers each connection with a fixed text (or never).
struct Ajeno {
  int fd = -1;
  int puerto = 0;
  // Atomic because the destructor sets it from the test's thread while the accept loop reads it.
  std::atomic<bool> fin{false};
  std::thread t;
  explicit Ajeno(std::string respuesta, bool callar = false) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and the system picks a free port; getsockname then reads the chosen
    // one back into puerto.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    ::listen(fd, 8);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    puerto = ntohs(sa.sin_port);
    // Started last, once fd and puerto are set. The text and the flag are captured by copy because
    // the constructor's parameters are gone while the thread still runs.
    t = std::thread([this, respuesta, callar] {
      while (!fin) {
        int c = ::accept(fd, nullptr, nullptr);
        if (c < 0) return;
        if (callar) {
          // Longer than the 1200 ms the silent-peer test allows, so the caller has to give up by
          // its own limit and not because this end closed.
          std::this_thread::sleep_for(1500ms);
        } else {
          char buf[1024];
          (void)::recv(c, buf, sizeof buf, 0);
          (void)::send(c, respuesta.data(), respuesta.size(), MSG_NOSIGNAL);
        }
        ::close(c);
      }
    });
  }
  ~Ajeno() {
    // The order matters: shutdown wakes a thread blocked in accept, whose negative result ends the
    // loop, and only then can join return.
    fin = true;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    t.join();
  }
  std::string port() const { return std::to_string(puerto); }
};

TEST(AlreadyRunning, OnlyOurOwnPingCounts) {
  prueba::Marco m;
  auto srv = iniciarServidor(*m.r, "0", true);
  ASSERT_TRUE(srv.ok()) << srv.error();
  EXPECT_TRUE(alreadyRunning(std::to_string(puertoDe(**srv))));

  // Eight bytes that begin with the expected seven: a prefix is not enough.
  Ajeno largo("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nTARVELOS");
  EXPECT_FALSE(alreadyRunning(largo.port()));
  Ajeno otro("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nhola");
  EXPECT_FALSE(alreadyRunning(otro.port()));
  // The right word without an HTTP response around it doesn't count either.
  Ajeno sinHTTP("TARVELO");
  EXPECT_FALSE(alreadyRunning(sinHTTP.port()));
  Ajeno trozos(
      "HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nTARVELO\r\n0\r\n\r\n");
  EXPECT_TRUE(alreadyRunning(trozos.port()));  // the status is not looked at

  for (const char* p : {"", "abc", "99999", "-1", "80a"}) EXPECT_FALSE(alreadyRunning(p)) << p;
  cortarServidor(**srv);
}

TEST(AlreadyRunning, ASilentPeerCostsAtMostTheTimeLimit) {
  Ajeno mudo("", true);
  auto desde = std::chrono::steady_clock::now();
  EXPECT_FALSE(alreadyRunning(mudo.port()));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  desde);
  // The lower bound shows that it really waited for an answer.
  EXPECT_GE(ms.count(), 650);
  EXPECT_LT(ms.count(), 1200);
}

struct NavGrabado : platform::Navegador {
  std::vector<std::string> urls;
  void abrir(const std::string& u) override { urls.push_back(u); }
};
struct AvisoGrabado : platform::Notificador {
  std::vector<std::pair<std::string, std::string>> avisos;
  // The views are copied into strings, since they may not outlive the call.
  void notificar(std::string_view t, std::string_view x) override {
    avisos.emplace_back(std::string(t), std::string(x));
  }
};

TEST(Abrir, OpensTheRunningServerOrTellsToWaitAfterTheTries) {
  NavGrabado nav;
  AvisoGrabado aviso;
  platform::ScopedNavegador sn(nav);
  platform::ScopedNotificador sa(aviso);
  prueba::Marco m;
  auto srv = iniciarServidor(*m.r, "0", true);
  ASSERT_TRUE(srv.ok());
  std::string p = std::to_string(puertoDe(**srv));
  EXPECT_EQ(abrirCuandoEste(p, 6, 1ms), 0);
  EXPECT_EQ(nav.urls, std::vector<std::string>{"http://127.0.0.1:" + p});
  cortarServidor(**srv);
  srv->reset();

  // The peer answers, but with "no", so the tries run out: no page is opened, one notice is given,
  // and the result is still 0.
  nav.urls.clear();
  Ajeno otro("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nno");
  EXPECT_EQ(abrirCuandoEste(otro.port(), 6, 1ms), 0);
  EXPECT_TRUE(nav.urls.empty());
  ASSERT_EQ(aviso.avisos.size(), 1u);
  EXPECT_EQ(aviso.avisos[0].first, "Tarvelo");
  // rfind from position 0 matches only at the start, so this compares a prefix and leaves the rest
  // of the text free.
  EXPECT_EQ(aviso.avisos[0].second.rfind("El sistema todavía no terminó de iniciar.", 0), 0u);
}

TEST(Notify, ATextWithANulShowsNothing) {
  AvisoGrabado aviso;
  platform::ScopedNotificador sa(aviso);
  // The explicit length keeps the NUL and what follows it; built from the bare literal, the string
  // would end at "a".
  platform::notify("Tarvelo", std::string("a\0b", 3));
  platform::notify(std::string("T\0", 2), "x");
  EXPECT_TRUE(aviso.avisos.empty());
  platform::notify("Tarvelo", "hola");
  EXPECT_EQ(aviso.avisos.size(), 1u);
}

TEST(Puerto, FlagThenEnvironmentThen8080) {
  const char* antes = std::getenv("KELVO_PUERTO");
  // Copied because setenv may invalidate the pointer getenv gave. The end of the test restores the
  // value, or unsets the variable if it wasn't there, so that other tests in the process don't see
  // 9090.
  std::string guardado = antes ? antes : "";
  ::setenv("KELVO_PUERTO", "", 1);
  // An empty variable counts as none.
  EXPECT_EQ(puertoElegido(""), "8080");
  ::setenv("KELVO_PUERTO", "9090", 1);
  EXPECT_EQ(puertoElegido(""), "9090");
  EXPECT_EQ(puertoElegido("abc"), "abc");  // a text, never tested for being a number
  if (antes)
    ::setenv("KELVO_PUERTO", guardado.c_str(), 1);
  else
    ::unsetenv("KELVO_PUERTO");
}

TEST(MensajePuerto, NamesThePort) {
  EXPECT_EQ(mensajePuerto("8080").rfind(
                "No se pudo iniciar Tarvelo: el puerto 8080 ya lo está usando otro programa de "
                "esta computadora.\n\nCerrá ese programa y volvé a intentar, o avisanos por "
                "WhatsApp o mail",
                0),
            0u);
}

}  // namespace
}  // namespace tarvelo
