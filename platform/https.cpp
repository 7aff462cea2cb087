/*
 * Runs one HTTPS GET at a time per call, plus a bare TCP connect probe. getHttps fixes a deadline
 * first, then resolves the name on a side thread, connects a plain socket, and lays TLS over it
 * while a Vigia thread watches the same descriptor. Body pieces go straight from the stream to the
 * caller's function, so the whole body is never held here. Poco exceptions end as Status values,
 * and the deadline has one text of its own whichever step it cuts.
 */
#include "platform/https.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SecureStreamSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/URI.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>

#include <condition_variable>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvelo::platform {

namespace {

using Reloj = std::chrono::steady_clock;

// Failures of the request itself carry this code (see esFallaDePedido).
Status fallaPedido(std::string msg) { return Status::Busy(std::move(msg)); }

// Each getHttps calls this, but the setup runs once; threads that arrive meanwhile wait for it to
// finish. The manager takes ownership of the handler.
void iniciarSsl() {
  static std::once_flag una;
  std::call_once(una, [] {
    Poco::Net::initializeSSL();
    // Never the console handler: a certificate that fails is refused, no one is asked.
    Poco::Net::SSLManager::instance().initializeClient(
        nullptr, new Poco::Net::RejectCertificateHandler(false), nullptr);
  });
}

Poco::Net::Context::Ptr contexto(const std::string& caPem) {
  using Poco::Net::Context;
  // The system's CAs are loaded only when caPem is empty, so a given PEM replaces them and does
  // not add to them.
  Context::Ptr c = new Context(Context::TLS_CLIENT_USE, "", "", "", Context::VERIFY_RELAXED, 9,
                               /*loadDefaultCAs=*/caPem.empty());
  c->disableProtocols(Context::PROTO_SSLV2 | Context::PROTO_SSLV3 | Context::PROTO_TLSV1 |
                      Context::PROTO_TLSV1_1);
  if (!caPem.empty()) {
    X509_STORE* almacen = SSL_CTX_get_cert_store(c->sslContext());
    BIO* bio = BIO_new_mem_buf(caPem.data(), static_cast<int>(caPem.size()));
    int n = 0;
    // A PEM text may hold several certificates; the read gives null after the last one. The store
    // takes its own reference to a certificate it accepts, so ours is freed either way.
    while (X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
      if (X509_STORE_add_cert(almacen, x) == 1) ++n;
      X509_free(x);
    }
    BIO_free(bio);
    // With no usable certificate the store would be empty and every peer refused without a clear
    // cause. getHttps turns this exception into a request failure.
    if (n == 0) throw Poco::Net::SSLException("la autoridad de prueba no es un certificado PEM");
  }
  return c;
}

// Shuts the socket down when the deadline passes, so any blocked read or
// write of the request returns at once.
class Vigia {
 public:
  Vigia(int fd, Reloj::time_point hasta)
      : hilo_([this, fd, hasta] {
          std::unique_lock g(mu_);
          if (!cv_.wait_until(g, hasta, [this] { return listo_; })) {
            // Marked under the lock and before the shutdown, so a read that returns because of it
            // already finds vencido() true.
            vencido_ = true;
            ::shutdown(fd, SHUT_RDWR);
          }
        }) {}
  // Wakes the thread and joins it, so no shutdown can come from this object once it is destroyed.
  // An early end does not wait for the deadline.
  ~Vigia() {
    {
      std::lock_guard g(mu_);
      listo_ = true;
    }
    cv_.notify_all();
    hilo_.join();
  }
  bool vencido() {
    std::lock_guard g(mu_);
    return vencido_;
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool listo_ = false, vencido_ = false;
  // Declared last: members are built in this order, and the thread uses the mutex, the condition
  // and both flags as soon as it starts.
  std::thread hilo_;
};

// The name lookup has no time limit of its own: it runs aside, and the caller
// stops waiting at the deadline (the lookup then ends on its own).
std::optional<Poco::Net::SocketAddress> resolver(const std::string& host, uint16_t puerto,
                                                 Reloj::time_point hasta, std::string& error) {
  // Shared by the caller and the detached thread. Whichever finishes last frees it, so a lookup
  // that outlives its caller still writes to live memory.
  struct Estado {
    std::mutex mu;
    std::condition_variable cv;
    bool listo = false;
    std::optional<Poco::Net::SocketAddress> dir;
    std::string error;
  };
  auto e = std::make_shared<Estado>();
  std::thread([e, host, puerto] {
    std::optional<Poco::Net::SocketAddress> d;
    std::string err;
    try {
      d.emplace(host, puerto);
    } catch (const Poco::Exception& x) {
      err = x.displayText();
    }
    std::lock_guard g(e->mu);
    e->dir = std::move(d);
    e->error = std::move(err);
    e->listo = true;
    e->cv.notify_all();
  }).detach();
  std::unique_lock g(e->mu);
  // On a timeout error is left as it was, while a failed lookup fills it. getHttps passes in an
  // empty string and tells the two cases apart by that.
  if (!e->cv.wait_until(g, hasta, [&] { return e->listo; })) return std::nullopt;
  error = e->error;
  return e->dir;
}

// Time left until the deadline, at least 1 ms: with 300 µs left, or with the deadline past, it
// gives 1000 µs. A zero socket timeout would mean waiting without limit.
Poco::Timespan resto(Reloj::time_point hasta) {
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(hasta - Reloj::now()).count();
  return Poco::Timespan(us < 1000 ? 1000 : us);
}

}  // namespace

// Goes by the code alone, so a body callback that returns Busy for its own reasons is counted as a
// request failure too.
bool esFallaDePedido(const Status& e) { return e.code() == Status::Code::kBusy; }

Result<RespuestaHttps> getHttps(std::string_view url, const OpcionesHttps& op,
                                const std::function<Status(std::string_view)>& cuerpo) {
  // Fixed before any work, so the time one step uses is taken from the steps after it.
  const auto hasta = Reloj::now() + op.plazo;
  Poco::URI uri;
  try {
    uri = Poco::URI(std::string(url));
  } catch (const Poco::Exception& e) {
    return Status::Invalid("dirección inválida: " + std::string(url));
  }
  // A bad address gives Invalid, unlike the Busy of the failures further down: trying again would
  // not help.
  if (uri.getScheme() != "https" || uri.getHost().empty())
    return Status::Invalid("dirección inválida (se espera https://): " + std::string(url));
  const std::string plazo = "se agotó el tiempo de espera (" +
                            std::to_string(op.plazo.count() / 1000) + " s) de " + uri.getHost();
  try {
    iniciarSsl();
    Poco::Net::Context::Ptr ctx = contexto(op.caPem);
    std::string errorNombre;
    auto dir = resolver(uri.getHost(), uri.getPort(), hasta, errorNombre);
    if (!dir) return fallaPedido(errorNombre.empty() ? plazo : errorNombre);
    Poco::Net::StreamSocket crudo;
    crudo.connect(*dir, resto(hasta));
    RespuestaHttps r;
    Status fallo;
    {
      // From here the watchdog covers the TLS handshake, the head and the body. The socket
      // timeouts alone would start again with each read.
      Vigia vigia(crudo.impl()->sockfd(), hasta);
      try {
        Poco::Net::SecureStreamSocket seguro =
            Poco::Net::SecureStreamSocket::attach(crudo, uri.getHost(), ctx);
        Poco::Net::HTTPClientSession sesion(seguro);
        sesion.setTimeout(resto(hasta));
        Poco::Net::HTTPRequest pedido(Poco::Net::HTTPRequest::HTTP_GET,
                                      uri.getPathAndQuery().empty() ? "/" : uri.getPathAndQuery(),
                                      Poco::Net::HTTPMessage::HTTP_1_1);
        pedido.setHost(uri.getHost(), uri.getPort());
        pedido.setKeepAlive(false);
        pedido.set("User-Agent", "Tarvelo");
        sesion.sendRequest(pedido);
        Poco::Net::HTTPResponse resp;
        std::istream& in = sesion.receiveResponse(resp);
        r.status = static_cast<int>(resp.getStatus());
        if (r.status == 200) {
          char buf[64 * 1024];
          while (fallo.ok()) {
            sesion.setTimeout(resto(hasta));
            uint64_t queda = op.tope - r.leidos;
            // Asks for one byte more than is allowed, to learn whether the body goes on. With tope
            // 100 and 100 bytes handed over, queda is 0 and one byte is asked for: if it comes,
            // cortado is set, n drops to 0 and cuerpo is not called; if none comes, the body
            // fitted exactly.
            size_t pido = queda < sizeof buf ? static_cast<size_t>(queda) + 1 : sizeof buf;
            in.read(buf, static_cast<std::streamsize>(pido));
            size_t n = static_cast<size_t>(in.gcount());
            if (n == 0) {
              // The shutdown can look like a plain end of the stream, so the watchdog is asked
              // before the body is taken as complete.
              if (in.bad() || vigia.vencido()) fallo = fallaPedido(plazo);
              break;
            }
            if (n > queda) {
              r.cortado = true;
              n = static_cast<size_t>(queda);
            }
            if (n > 0) fallo = cuerpo(std::string_view(buf, n));
            r.leidos += n;
            if (r.cortado) break;
            if (vigia.vencido()) fallo = fallaPedido(plazo);
          }
        }
      } catch (const Poco::Exception& e) {
        // The watchdog's shutdown surfaces as some network or TLS error; its flag picks the
        // deadline text over that one.
        fallo = fallaPedido(vigia.vencido() ? plazo : e.displayText());
      }
      // Also covers answers other than 200, whose body is not read, and a deadline that passes
      // just after the last piece.
      if (fallo.ok() && vigia.vencido()) fallo = fallaPedido(plazo);
    }
    if (!fallo.ok()) return fallo;
    return r;
  } catch (const Poco::TimeoutException&) {
    return fallaPedido(plazo);
  } catch (const Poco::Exception& e) {
    return fallaPedido(e.displayText());
  } catch (const std::exception& e) {
    return fallaPedido(e.what());
  }
}

// A malformed address, an unknown name, a refusal and a timeout all arrive as Poco exceptions and
// give the same false.
bool conectaTcp(std::string_view hostPuerto, std::chrono::milliseconds plazo) {
  try {
    Poco::Net::SocketAddress dir{std::string(hostPuerto)};
    Poco::Net::StreamSocket s;
    s.connect(dir,
              Poco::Timespan(std::chrono::duration_cast<std::chrono::microseconds>(plazo).count()));
    s.close();
    return true;
  } catch (const Poco::Exception&) {
    return false;
  }
}

}  // namespace tarvelo::platform
