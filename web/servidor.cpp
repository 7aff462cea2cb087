#include "web/servidor.h"

#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/PollSet.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketDefs.h>
#include <Poco/Net/StreamSocket.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <unordered_map>
#include <vector>

#include "web/gzip.h"
#include "web/servidor_cabeza.h"
#include "web/servidor_respuesta.h"

namespace tarvelo {

namespace {

using Reloj = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A closing connection keeps reading what the client still sends for this
// long, so that the answer already sent is not lost to a reset.
constexpr auto kPlazoCierre = 2s;
// An answer must leave within this once the handler wrote it.
constexpr auto kPlazoEnvio = 30s;

#ifdef MSG_NOSIGNAL
constexpr int kSinSenal = MSG_NOSIGNAL;  // a peer gone is an error, not SIGPIPE
#else
constexpr int kSinSenal = 0;
#endif

struct Conexion {
  enum class Estado { kEsperando, kLeyendo, kAtendiendo, kDemorada, kCerrando };

  Poco::Net::StreamSocket sock;
  int fd = -1;
  std::string dir;     // the peer's host: the key of the per-address limits
  std::string remoto;  // host:port
  Estado estado = Estado::kEsperando;
  Reloj::time_point plazo;   // when the present wait ends
  Reloj::time_point inicio;  // first byte of the present request
  std::string entrada;       // bytes read and not yet used
  bool eof = false;          // the peer sent its end

  // The present request, once its head is in.
  std::optional<Cabeza> cab;
  std::size_t finCab = 0;
  std::optional<Troceado> trozos;
  std::size_t usadosTrozos = 0;  // bytes of entrada the chunk decoder has taken
  std::string cuerpo;            // the whole body, when it was read here
  bool enMemoria = false;
  bool cortado = false, excedido = false;

  // After it was served (written by the pool thread, read by the reactor
  // once it takes the connection back).
  std::string pendiente;  // a delayed answer
  std::chrono::milliseconds demora{0};
  bool cerrar = false;

  // The reactor owns the connection (it may read its deadline and state).
  bool enReactor() const { return estado != Estado::kAtendiendo; }

  void reiniciar() {
    cab.reset();
    finCab = 0;
    trozos.reset();
    usadosTrozos = 0;
    cuerpo.clear();
    enMemoria = cortado = excedido = false;
    pendiente.clear();
    demora = std::chrono::milliseconds{0};
  }
};

using ConexionPtr = std::shared_ptr<Conexion>;

Reloj::duration restante(Reloj::time_point hasta) {
  auto r = hasta - Reloj::now();
  return r < Reloj::duration::zero() ? Reloj::duration::zero() : r;
}

Poco::Timespan span(Reloj::duration d) {
  return Poco::Timespan(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

// Reads what is there without waiting: the bytes, 0 at the peer's end, -1
// when nothing is there yet.
int recibir(Poco::Net::StreamSocket& s, char* buf, int n) {
  try {
    return s.receiveBytes(buf, n);
  } catch (const Poco::Exception&) {
    return 0;  // a reset reads as the end
  }
}

// Sends without waiting: bytes sent, -1 when the socket can take nothing now,
// -2 when the peer is gone.
int enviarYa(Poco::Net::StreamSocket& s, std::string_view b) {
  try {
    return s.sendBytes(b.data(), static_cast<int>(std::min<std::size_t>(b.size(), 1 << 20)),
                       kSinSenal);
  } catch (const Poco::Exception& e) {
    return e.code() == POCO_EAGAIN || e.code() == POCO_EWOULDBLOCK ? -1 : -2;
  }
}

bool enviarTodo(Poco::Net::StreamSocket& s, std::string_view b, Reloj::time_point hasta) {
  while (!b.empty()) {
    int n = enviarYa(s, b);
    if (n == -2) return false;
    if (n > 0) {
      b.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (Reloj::now() >= hasta) return false;
    try {
      s.poll(span(restante(hasta)), Poco::Net::Socket::SELECT_WRITE);
    } catch (const Poco::Exception&) {
      return false;
    }
  }
  return true;
}

// A body that is read on the pool thread (one too big to hold before): first
// what the reactor had already read, then the socket, never past the
// declared length, never past the request's deadline.
class CuerpoSocket : public std::streambuf {
 public:
  CuerpoSocket(Conexion& c, std::size_t largo, Reloj::time_point plazo)
      : c_(c), falta_(largo), plazo_(plazo), continuar_(c.cab->esperaContinuar) {
    c_.entrada.erase(0, c_.finCab);
  }
  bool completo() const { return falta_ == 0; }
  std::size_t falta() const { return falta_; }
  // Reads and drops the rest; true when it all came in time.
  bool descartarResto() {
    while (falta_ > 0)
      if (underflow() == traits_type::eof())
        return false;
      else
        setg(buf_, buf_, buf_);
    return true;
  }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (falta_ == 0) return traits_type::eof();
    std::size_t n = 0;
    if (!c_.entrada.empty()) {
      n = std::min({falta_, c_.entrada.size(), sizeof buf_});
      std::copy_n(c_.entrada.data(), n, buf_);
      c_.entrada.erase(0, n);
    } else {
      if (continuar_) {
        continuar_ = false;
        enviarTodo(c_.sock, "HTTP/1.1 100 Continue\r\n\r\n", plazo_);
      }
      while (true) {
        int got = recibir(c_.sock, buf_, static_cast<int>(std::min(falta_, sizeof buf_)));
        if (got == 0) return traits_type::eof();
        if (got > 0) {
          n = static_cast<std::size_t>(got);
          break;
        }
        if (Reloj::now() >= plazo_) return traits_type::eof();
        try {
          c_.sock.poll(span(restante(plazo_)), Poco::Net::Socket::SELECT_READ);
        } catch (const Poco::Exception&) {
          return traits_type::eof();
        }
      }
    }
    falta_ -= n;
    setg(buf_, buf_, buf_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  Conexion& c_;
  std::size_t falta_;
  Reloj::time_point plazo_;
  bool continuar_;
  char buf_[16384];
};

}  // namespace

class Servidor {
 public:
  Servidor(Manejo h, OpcionesServidor o) : h_(std::move(h)), o_(o) {}
  ~Servidor() { detener(); }

  int puerto = 0;

  void escuchar(const std::string& host, int port) {
    Poco::Net::SocketAddress addr(host, static_cast<Poco::UInt16>(port));
    // Reuse the address (a restart right after a stop) but never the port:
    // a second copy must fail to listen instead of sharing the connections.
    escucha_.bind(addr, true, false);
    escucha_.listen(256);
    escucha_.setBlocking(false);
    puerto = escucha_.address().port();
    despertador_.bind(Poco::Net::SocketAddress("127.0.0.1", 0), false);
    despertador_.setBlocking(false);
    dirDespertador_ = despertador_.address();
    poll_.add(escucha_, Poco::Net::PollSet::POLL_READ);
    poll_.add(despertador_, Poco::Net::PollSet::POLL_READ);
  }

  void arrancar() {
    reactor_ = std::thread([this] { bucle(); });
    for (int i = 0; i < o_.hilos; ++i) hilos_.emplace_back([this] { trabajar(); });
  }

  void detener() {
    if (fin_.exchange(true)) return;
    despertar();
    if (reactor_.joinable()) reactor_.join();
    cv_.notify_all();
    for (auto& t : hilos_)
      if (t.joinable()) t.join();
    for (auto& [fd, c] : conns_) c->sock.close();
    conns_.clear();
    std::lock_guard g(mu_);
    for (auto& c : cola_) c->sock.close();
    cola_.clear();
    try {
      escucha_.close();
    } catch (const Poco::Exception&) {
    }
  }

  bool parar(std::chrono::milliseconds espera) {
    parando_ = true;
    despertar();
    auto hasta = Reloj::now() + espera;
    while (true) {
      {
        std::lock_guard g(mu_);
        if (enCurso_ == 0 && cola_.empty()) return true;
      }
      if (Reloj::now() >= hasta) return false;
      std::this_thread::sleep_for(10ms);
    }
  }

 private:
  // --- The reactor thread -----------------------------------------------------

  void bucle() {
    bool escuchando = true;
    while (!fin_) {
      if (parando_ && escuchando) {
        poll_.remove(escucha_);
        escucha_.close();
        escuchando = false;
        std::vector<ConexionPtr> quietas;
        for (auto& [fd, c] : conns_)
          if (c->estado == Conexion::Estado::kEsperando) quietas.push_back(c);
        for (auto& c : quietas) cerrar(c);
      }
      tomarDevueltas();
      Poco::Net::PollSet::SocketModeMap listos;
      try {
        listos = poll_.poll(span(hastaElProximoPlazo()));
      } catch (const Poco::Exception&) {
        std::this_thread::sleep_for(1ms);
      }
      for (const auto& [sock, modo] : listos) {
        if (sock == escucha_) {
          if (escuchando) aceptar();
        } else if (sock == despertador_) {
          char b[256];
          try {
            while (despertador_.receiveBytes(b, sizeof b) > 0) {
            }
          } catch (const Poco::Exception&) {
          }
        } else if (auto it = conns_.find(sock.impl()->sockfd()); it != conns_.end()) {
          ConexionPtr c = it->second;
          leer(c);
        }
      }
      vencer();
    }
  }

  Reloj::duration hastaElProximoPlazo() {
    auto proximo = Reloj::now() + 500ms;
    for (const auto& [fd, c] : conns_)
      if (c->enReactor() && c->plazo < proximo) proximo = c->plazo;
    return restante(proximo);
  }

  void aceptar() {
    for (int i = 0; i < 64; ++i) {
      Poco::Net::StreamSocket s;
      try {
        s = escucha_.acceptConnection();
      } catch (const Poco::Exception&) {
        return;  // nothing more waiting (or a passing failure)
      }
      std::string dir, remoto;
      try {
        dir = s.peerAddress().host().toString();
        remoto = s.peerAddress().toString();
      } catch (const Poco::Exception&) {
        s.close();
        continue;
      }
      if (static_cast<int>(conns_.size()) >= o_.conexionesMax ||
          porDir_[dir] >= o_.conexionesPorDireccion) {
        s.close();
        continue;
      }
      auto c = std::make_shared<Conexion>();
      c->sock = s;
      c->fd = s.impl()->sockfd();
      c->dir = std::move(dir);
      c->remoto = std::move(remoto);
      try {
        c->sock.setBlocking(false);
        c->sock.setNoDelay(true);
      } catch (const Poco::Exception&) {
      }
      c->plazo = Reloj::now() + o_.plazoCabeza;
      ++porDir_[c->dir];
      conns_[c->fd] = c;
      poll_.add(c->sock, Poco::Net::PollSet::POLL_READ);
    }
  }

  void leer(const ConexionPtr& c) {
    if (!c->enReactor() || c->estado == Conexion::Estado::kDemorada) return;
    char buf[16384];
    const std::size_t tope = kCabeceraMax + kCuerpoEnMemoria + sizeof buf;
    for (int i = 0; i < 8 && c->entrada.size() < tope; ++i) {
      int n = recibir(c->sock, buf, sizeof buf);
      if (n < 0) break;
      if (n == 0) {
        c->eof = true;
        break;
      }
      if (c->estado == Conexion::Estado::kCerrando) continue;  // dropped unread
      c->entrada.append(buf, static_cast<std::size_t>(n));
    }
    if (c->estado == Conexion::Estado::kCerrando) {
      if (c->eof) cerrar(c);
      return;
    }
    avanzar(c);
    // Still reading with all it may hold: no request frames that many bytes.
    if (c->estado == Conexion::Estado::kLeyendo && c->entrada.size() >= tope)
      responderYCerrar(c, "413 Payload Too Large", "Pedido demasiado grande.\n");
  }

  // Moves a connection on with the bytes it has: a head, a body, a request
  // for the pool, or its end.
  void avanzar(const ConexionPtr& c) {
    if (c->estado == Conexion::Estado::kEsperando) {
      if (c->entrada.empty()) {
        if (c->eof) cerrar(c);
        return;
      }
      c->estado = Conexion::Estado::kLeyendo;
      c->inicio = Reloj::now();
      c->plazo = c->inicio + o_.plazoCabeza;
    }
    if (!c->cab) {
      std::size_t fin = finDeCabeza(c->entrada);
      if (fin == 0 || fin > kCabeceraMax) {
        if (c->entrada.size() > kCabeceraMax || fin > kCabeceraMax)
          return responderYCerrar(c, "431 Request Header Fields Too Large",
                                  "Pedido demasiado grande.\n");
        if (c->eof) cerrar(c);
        return;
      }
      auto cab = leerCabeza(std::string_view(c->entrada).substr(0, fin));
      if (!cab.ok()) return responderYCerrar(c, "400 Bad Request", cab.error() + "\n");
      c->cab = std::move(*cab);
      c->finCab = fin;
      const std::size_t largo = c->cab->largo.value_or(0);
      c->plazo = c->inicio + o_.plazoCabeza +
                 std::chrono::seconds(c->cab->chunked ? kCuerpoEnMemoria / kBytesPorSegundo
                                                      : largo / kBytesPorSegundo);
      if (c->cab->chunked) c->trozos.emplace();
      const bool enMemoria = c->cab->chunked || largo <= kCuerpoEnMemoria;
      // Never waited for: a client that cannot take these bytes at once is not reading.
      if (c->cab->esperaContinuar && c->cab->conCuerpo() && enMemoria)
        enviarYa(c->sock, "HTTP/1.1 100 Continue\r\n\r\n");
      if (!enMemoria) return despachar(c);  // the pool thread reads the body
    }
    if (c->trozos) {
      std::string_view nuevos = std::string_view(c->entrada).substr(c->finCab + c->usadosTrozos);
      std::size_t antes = c->trozos->usados();
      bool bien = c->trozos->seguir(nuevos, c->cuerpo);
      c->usadosTrozos += c->trozos->usados() - antes;
      // Counted on the wire too: tiny chunks must not pile up unseen framing.
      if (c->cuerpo.size() > kLimiteCuerpoChico || c->usadosTrozos > kLimiteCuerpoChico)
        c->excedido = true;
      if (!bien) c->cortado = true;
      if (c->trozos->listo() || c->excedido || c->cortado || c->eof) {
        if (!c->trozos->listo() && !c->excedido) c->cortado = true;
        c->enMemoria = true;
        return despachar(c);
      }
      return;
    }
    const std::size_t largo = c->cab->largo.value_or(0);
    if (c->entrada.size() - c->finCab >= largo) {
      c->cuerpo = c->entrada.substr(c->finCab, largo);
      c->enMemoria = true;
      return despachar(c);
    }
    if (c->eof) {
      c->cuerpo = c->entrada.substr(c->finCab);
      c->cortado = true;
      c->enMemoria = true;
      return despachar(c);
    }
  }

  void vencer() {
    const auto ahora = Reloj::now();
    std::vector<ConexionPtr> vencidas;
    for (const auto& [fd, c] : conns_)
      if (c->enReactor() && c->plazo <= ahora) vencidas.push_back(c);
    for (const auto& c : vencidas) {
      switch (c->estado) {
        case Conexion::Estado::kLeyendo:
          if (c->cab) {
            // The head came but not the whole body in time: answered as cut.
            c->cuerpo = c->entrada.substr(std::min(c->finCab, c->entrada.size()));
            c->cortado = true;
            c->enMemoria = true;
            despachar(c);
          } else {
            cerrar(c);
          }
          break;
        case Conexion::Estado::kDemorada:
          enviarDemorada(c);
          break;
        default:
          cerrar(c);
      }
    }
  }

  void enviarDemorada(const ConexionPtr& c) {
    std::string_view b = c->pendiente;
    while (!b.empty()) {
      int n = enviarYa(c->sock, b);
      if (n <= 0) break;
      b.remove_prefix(static_cast<std::size_t>(n));
    }
    // A client whose socket cannot take a small answer at once is not reading.
    if (!b.empty()) return cerrar(c);
    c->pendiente.clear();
    seguirTrasRespuesta(c);
  }

  // After an answer: wait for the next request, or close gently.
  void seguirTrasRespuesta(const ConexionPtr& c) {
    if (c->cerrar || parando_) return cerrarSuave(c);
    c->estado = Conexion::Estado::kEsperando;
    c->plazo = Reloj::now() + o_.keepAlive;
    poll_.add(c->sock, Poco::Net::PollSet::POLL_READ);
    if (!c->entrada.empty() || c->eof) avanzar(c);
  }

  void cerrarSuave(const ConexionPtr& c) {
    try {
      c->sock.shutdownSend();
    } catch (const Poco::Exception&) {
      return cerrar(c);
    }
    c->estado = Conexion::Estado::kCerrando;
    c->entrada.clear();
    c->plazo = Reloj::now() + kPlazoCierre;
    if (c->eof) return cerrar(c);
    poll_.add(c->sock, Poco::Net::PollSet::POLL_READ);
  }

  void responderYCerrar(const ConexionPtr& c, const std::string& estado, const std::string& texto) {
    std::string r = "HTTP/1.1 " + estado +
                    "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                    std::to_string(texto.size()) + "\r\nConnection: close\r\n\r\n" + texto;
    enviarYa(c->sock, r);
    poll_.remove(c->sock);
    cerrarSuave(c);
  }

  void cerrar(const ConexionPtr& c) {
    try {
      poll_.remove(c->sock);
    } catch (const Poco::Exception&) {
    }
    c->sock.close();
    if (--porDir_[c->dir] <= 0) porDir_.erase(c->dir);
    conns_.erase(c->fd);
  }

  void despachar(const ConexionPtr& c) {
    poll_.remove(c->sock);
    c->estado = Conexion::Estado::kAtendiendo;
    {
      std::lock_guard g(mu_);
      cola_.push_back(c);
    }
    cv_.notify_all();
  }

  // Connections the pool has finished with.
  void tomarDevueltas() {
    std::vector<ConexionPtr> d;
    {
      std::lock_guard g(mu_);
      d.swap(devueltas_);
    }
    for (auto& c : d) {
      if (c->demora.count() > 0) {
        // Its deadline sends it.
        c->estado = Conexion::Estado::kDemorada;
        c->plazo = Reloj::now() + c->demora;
        c->demora = std::chrono::milliseconds{0};
        continue;
      }
      seguirTrasRespuesta(c);
    }
  }

  void despertar() {
    try {
      despertador_.sendTo("x", 1, dirDespertador_);
    } catch (const Poco::Exception&) {
    }
  }

  // --- The pool threads -------------------------------------------------------

  void trabajar() {
    while (true) {
      ConexionPtr c;
      bool lectura = false;
      {
        std::unique_lock g(mu_);
        cv_.wait(g, [&] { return fin_ || (c = tomarSiguiente()) != nullptr; });
        if (!c) return;
        ++enCurso_;
        ++atendiendo_[c->dir];
        lectura = esLectura(*c);  // told now: serving may leave the head behind
        if (lectura) ++leyendo_[c->dir];
      }
      servir(*c);
      {
        std::lock_guard g(mu_);
        --enCurso_;
        if (--atendiendo_[c->dir] <= 0) atendiendo_.erase(c->dir);
        if (lectura && --leyendo_[c->dir] <= 0) leyendo_.erase(c->dir);
        devueltas_.push_back(c);
      }
      cv_.notify_all();  // another request of that address may go now
      despertar();
    }
  }

  static bool esLectura(const Conexion& c) {
    return c.cab && (c.cab->metodo == "GET" || c.cab->metodo == "HEAD");
  }

  // REQUIRES: mu_ held. The oldest request whose address is under its share.
  ConexionPtr tomarSiguiente() {
    for (auto it = cola_.begin(); it != cola_.end(); ++it) {
      auto a = atendiendo_.find((*it)->dir);
      auto l = leyendo_.find((*it)->dir);
      if ((a == atendiendo_.end() || a->second < o_.pedidosPorDireccion) &&
          (!esLectura(**it) || l == leyendo_.end() || l->second < o_.lecturasPorDireccion)) {
        ConexionPtr c = *it;
        cola_.erase(it);
        return c;
      }
    }
    return nullptr;
  }

  void servir(Conexion& c) {
    const Cabeza& cab = *c.cab;
    Salida out(
        [&c](std::string_view b) { return enviarTodo(c.sock, b, Reloj::now() + kPlazoEnvio); });
    RespuestaHttp resp(out, cab.metodo == "HEAD");
    resp.setVersion(cab.version == "HTTP/1.0" ? Poco::Net::HTTPMessage::HTTP_1_0
                                              : Poco::Net::HTTPMessage::HTTP_1_1);
    resp.setKeepAlive(cab.keepAlive && !parando_);
    resp.set("Server", "Tarvelo");

    Pedido p = Pedido::desde(cab.metodo, cab.destino);
    p.cabeceras = cab.cabeceras;
    p.remoto = c.remoto;
    std::unique_ptr<CuerpoSocket> flujo;
    if (c.enMemoria || !cab.conCuerpo()) {
      p.fijarLector([&c](Campos& f, std::vector<Archivo>& a, EstadoCuerpo& e) {
        if (c.excedido) {
          e.excedido = true;
        } else if (c.cortado) {
          e.cortado = true;
        } else {
          std::istringstream in(c.cuerpo);
          leerCuerpo(in, c.cab->tipo, c.cuerpo.size(), f, a, e);
        }
      });
    } else {
      flujo = std::make_unique<CuerpoSocket>(c, *cab.largo, c.plazo);
      p.fijarLector([&c, &flujo](Campos& f, std::vector<Archivo>& a, EstadoCuerpo& e) {
        std::istream in(flujo.get());
        leerCuerpo(in, c.cab->tipo, c.cab->largo, f, a, e);
      });
    }
    Respuesta w(&resp);
    w.aceptarGzip(aceptaGzip(p.cabecera("Accept-Encoding")));
    // Before the answer goes out: the rest of an unread body is read when it
    // is small, or the connection ends after this answer.
    w.antesDeEnviar([&c, &flujo](Respuesta& w) {
      if (c.cortado || c.excedido) {
        w.set("Connection", "close");
      } else if (flujo && !flujo->completo()) {
        if (flujo->falta() > kLimiteCuerpoChico || !flujo->descartarResto())
          w.set("Connection", "close");
      }
    });
    try {
      h_(w, p);
    } catch (const std::exception& e) {
      if (!w.enviado())
        w.texto(500, "text/plain; charset=utf-8", std::string("Error: ") + e.what());
    }
    if (!w.enviado()) w.cuerpo();
    bool seguir = resp.terminar();
    if (c.cortado || c.excedido || (flujo && !flujo->completo()) || out.fallo()) seguir = false;
    c.cerrar = !seguir;
    if (c.enMemoria) {
      std::size_t usados = c.trozos ? c.finCab + c.usadosTrozos : c.finCab + c.cuerpo.size();
      c.entrada.erase(0, std::min(usados, c.entrada.size()));
    } else if (!cab.conCuerpo()) {
      c.entrada.erase(0, c.finCab);
    }
    if (w.demora().count() > 0 && out.intacta() && !out.fallo()) {
      std::string pendiente = out.tomar();
      c.reiniciar();
      c.pendiente = std::move(pendiente);
      c.demora = w.demora();
      return;
    }
    if (!out.vaciar()) c.cerrar = true;
    c.reiniciar();
  }

  Manejo h_;
  OpcionesServidor o_;
  Poco::Net::ServerSocket escucha_;
  Poco::Net::DatagramSocket despertador_;
  Poco::Net::SocketAddress dirDespertador_;
  Poco::Net::PollSet poll_;

  // Reactor thread only.
  std::unordered_map<int, ConexionPtr> conns_;
  std::unordered_map<std::string, int> porDir_;

  std::mutex mu_;  // guards the four below
  std::condition_variable cv_;
  std::deque<ConexionPtr> cola_;
  std::unordered_map<std::string, int> atendiendo_;
  std::unordered_map<std::string, int> leyendo_;  // of those, GET and HEAD
  std::vector<ConexionPtr> devueltas_;
  int enCurso_ = 0;

  std::atomic<bool> fin_{false}, parando_{false};
  std::thread reactor_;
  std::vector<std::thread> hilos_;
};

Result<std::shared_ptr<Servidor>> iniciarServidor(Manejo h, const std::string& port,
                                                  const OpcionesServidor& o) {
  int n = -1;
  auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
  if (ec != std::errc() || ptr != port.data() + port.size() || n < 0 || n > 65535)
    return Result<std::shared_ptr<Servidor>>::Fail("puerto inválido: " + port);
  auto s = std::make_shared<Servidor>(std::move(h), o);
  try {
    s->escuchar(o.soloLocal ? "127.0.0.1" : "0.0.0.0", n);
  } catch (const Poco::Exception& e) {
    return Result<std::shared_ptr<Servidor>>::Fail(e.displayText());
  } catch (const std::exception& e) {
    return Result<std::shared_ptr<Servidor>>::Fail(e.what());
  }
  s->arrancar();
  return s;
}

Result<std::shared_ptr<Servidor>> iniciarServidor(Router& router, const std::string& port,
                                                  bool soloLocal) {
  OpcionesServidor o;
  o.soloLocal = soloLocal;
  return iniciarServidor([&router](Respuesta& w, Pedido& p) { router.servir(w, p); }, port, o);
}

int puertoDe(const Servidor& s) { return s.puerto; }

void cortarServidor(Servidor& s) { s.detener(); }

bool pararServidorTrasPedidos(Servidor& s, std::chrono::milliseconds espera) {
  return s.parar(espera);
}

}  // namespace tarvelo
