#include "web/servidor.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/ThreadPool.h>

#include <atomic>
#include <charconv>
#include <thread>

#include "web/gzip.h"

namespace tarvelo {

class Servidor {
 public:
  Poco::ThreadPool pool{2, kHilosServidor};
  std::unique_ptr<Poco::Net::HTTPServer> http;
  int puerto = 0;
  std::atomic<int> enCurso{0};  // requests being answered now
  ~Servidor() {
    if (http) http->stopAll(true);
  }
};

namespace {

class Manejador : public Poco::Net::HTTPRequestHandler {
 public:
  Manejador(Router& r, std::atomic<int>& enCurso) : router_(r), enCurso_(enCurso) {}
  void handleRequest(Poco::Net::HTTPServerRequest& req,
                     Poco::Net::HTTPServerResponse& resp) override {
    ++enCurso_;
    struct Fin {
      std::atomic<int>& n;
      ~Fin() { --n; }
    } fin{enCurso_};
    Pedido p = Pedido::desde(req.getMethod(), req.getURI());
    for (const auto& [n, v] : req) p.cabeceras.emplace_back(n, v);
    p.remoto = req.clientAddress().toString();
    std::istream& cuerpo = req.stream();
    std::string tipo = req.getContentType();
    p.setLector([&cuerpo, tipo](Campos& f, std::vector<Archivo>& a, bool* exc) {
      leerCuerpo(cuerpo, tipo, f, a, exc);
    });
    Respuesta w(&resp);
    w.aceptarGzip(aceptaGzip(p.cabecera("Accept-Encoding")));
    try {
      router_.servir(w, p);
    } catch (const std::exception& e) {
      if (!w.enviado())
        w.texto(500, "text/plain; charset=utf-8", std::string("Error: ") + e.what());
    }
    if (!w.enviado()) w.cuerpo();
  }

 private:
  Router& router_;
  std::atomic<int>& enCurso_;
};

class Fabrica : public Poco::Net::HTTPRequestHandlerFactory {
 public:
  Fabrica(Router& r, std::atomic<int>& enCurso) : router_(r), enCurso_(enCurso) {}
  Poco::Net::HTTPRequestHandler* createRequestHandler(
      const Poco::Net::HTTPServerRequest&) override {
    return new Manejador(router_, enCurso_);
  }

 private:
  Router& router_;
  std::atomic<int>& enCurso_;
};

}  // namespace

Result<std::shared_ptr<Servidor>> iniciarServidor(Router& router, const std::string& port,
                                                  bool soloLocal) {
  int n = -1;
  auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
  if (ec != std::errc() || ptr != port.data() + port.size() || n < 0 || n > 65535)
    return Result<std::shared_ptr<Servidor>>::fail("puerto inválido: " + port);
  auto s = std::make_shared<Servidor>();
  try {
    Poco::Net::ServerSocket sock;
    Poco::Net::SocketAddress addr(soloLocal ? "127.0.0.1" : "0.0.0.0",
                                  static_cast<Poco::UInt16>(n));
    sock.bind(addr, true);
    sock.listen(128);
    s->puerto = sock.address().port();
    auto* params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(kHilosServidor);
    params->setMaxQueued(kColaServidor);
    params->setKeepAlive(true);
    params->setKeepAliveTimeout(Poco::Timespan(kSegundosKeepAlive, 0));
    params->setMaxKeepAliveRequests(1000);
    params->setTimeout(Poco::Timespan(kSegundosLectura, 0));
    params->setServerName("Tarvelo");
    s->http = std::make_unique<Poco::Net::HTTPServer>(new Fabrica(router, s->enCurso), s->pool,
                                                      sock, params);
    s->http->start();
  } catch (const Poco::Exception& e) {
    return Result<std::shared_ptr<Servidor>>::fail(e.displayText());
  } catch (const std::exception& e) {
    return Result<std::shared_ptr<Servidor>>::fail(e.what());
  }
  return s;
}

int puertoDe(const Servidor& s) { return s.puerto; }

void cortarServidor(Servidor& s) {
  if (s.http) s.http->stopAll(true);
}

bool pararServidorTrasPedidos(Servidor& s, std::chrono::milliseconds espera) {
  if (s.http) s.http->stopAll(false);
  auto hasta = std::chrono::steady_clock::now() + espera;
  while (s.enCurso.load() > 0) {
    if (std::chrono::steady_clock::now() >= hasta) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace tarvelo
