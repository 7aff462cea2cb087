/*
 * Buffers the bytes of one answer and writes its head and body framing. A handler's text goes
 * through the stream that RespuestaHttp::send returns into Cuerpo, which frames it in the mode
 * send chose, and on to Salida, which passes it to the sender. Status and headers must be set
 * before the first send, for that call writes them out, and terminar comes last to close the
 * framing.
 */
#include "web/servidor_respuesta.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace tarvelo {

void Salida::escribir(std::string_view b) {
  if (fallo_) return;
  buf_.append(b);
  if (!retenida_ && buf_.size() >= kUmbral) vaciar();
}

bool Salida::vaciar() {
  if (fallo_) return false;
  if (buf_.empty()) return true;
  // Set before the attempt, so a failed send also counts as something having left: part of the
  // piece may have reached the peer.
  salioAlgo_ = true;
  if (!enviar_(buf_)) fallo_ = true;
  buf_.clear();
  return !fallo_;
}

// The body's stream: chunks, a fixed length (counted), or nothing at all.
class RespuestaHttp::Cuerpo : public std::streambuf {
 public:
  enum class Modo { kTrozos, kLargo, kNada, kHastaCerrar };
  Cuerpo(Salida& out, Modo m, std::streamsize largo) : out_(out), modo_(m), largo_(largo) {
    setp(buf_, buf_ + sizeof buf_);
  }
  // With a fixed length, a body too short or too long gives false: if 10 bytes were announced,
  // writing 7 or 12 both fail.
  bool terminar() {
    sync();
    if (modo_ == Modo::kTrozos) out_.escribir("0\r\n\r\n");
    if (modo_ == Modo::kLargo) return escritos_ == largo_;
    return modo_ != Modo::kHastaCerrar;
  }

 protected:
  int_type overflow(int_type c) override {
    sync();
    if (c != traits_type::eof()) {
      buf_[0] = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    std::string_view datos(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buf_, buf_ + sizeof buf_);
    // In chunked mode an empty piece would go out as "0\r\n\r\n", which is the end mark, so an
    // early flush would cut the body.
    if (datos.empty()) return 0;
    switch (modo_) {
      case Modo::kTrozos:
        out_.escribir(fmt::format("{:X}\r\n", datos.size()));
        out_.escribir(datos);
        out_.escribir("\r\n");
        break;
      case Modo::kLargo: {
        // Never more than announced: the rest would read as the next answer.
        auto cabe = std::min<std::streamsize>(static_cast<std::streamsize>(datos.size()),
                                              largo_ - escritos_);
        if (cabe > 0) out_.escribir(datos.substr(0, static_cast<std::size_t>(cabe)));
        // Counts what was offered, not what was let through, so that terminar notices an excess.
        escritos_ += static_cast<std::streamsize>(datos.size());
        break;
      }
      case Modo::kHastaCerrar:
        out_.escribir(datos);
        break;
      case Modo::kNada:
        break;
    }
    return 0;
  }

 private:
  Salida& out_;
  Modo modo_;
  std::streamsize largo_, escritos_ = 0;
  char buf_[8192];
};

RespuestaHttp::RespuestaHttp(Salida& out, bool head) : out_(out), head_(head) {}
RespuestaHttp::~RespuestaHttp() = default;

void RespuestaHttp::sendContinue() { out_.escribir("HTTP/1.1 100 Continue\r\n\r\n"); }

std::ostream& RespuestaHttp::send() {
  if (cuerpo_) return *cuerpo_;
  const int st = getStatus();
  using Modo = Cuerpo::Modo;
  Modo modo = Modo::kHastaCerrar;
  std::streamsize largo = 0;
  if (head_ || st < 200 || st == HTTP_NO_CONTENT || st == HTTP_NOT_MODIFIED) {
    modo = Modo::kNada;
  } else if (getChunkedTransferEncoding()) {
    modo = Modo::kTrozos;
  } else if (hasContentLength()) {
    modo = Modo::kLargo;
    largo = static_cast<std::streamsize>(getContentLength64());
  } else {
    // Without a length or chunks only the close marks the end of the body; this must precede write
    // so that the headers say so.
    setKeepAlive(false);
  }
  std::ostringstream cab;
  write(cab);
  out_.escribir(cab.str());
  buf_ = std::make_unique<Cuerpo>(out_, modo, largo);
  cuerpo_ = std::make_unique<std::ostream>(buf_.get());
  return *cuerpo_;
}

void RespuestaHttp::sendFile(const std::string& path, const std::string& mediaType) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  setContentType(mediaType);
  sendBuffer(ss.str().data(), ss.str().size());
}

void RespuestaHttp::sendBuffer(const void* buffer, std::size_t length) {
  // send tests for chunked before it looks at the length, so the flag has to go for the length to
  // be used.
  setChunkedTransferEncoding(false);
  setContentLength64(static_cast<Poco::Int64>(length));
  send().write(static_cast<const char*>(buffer), static_cast<std::streamsize>(length));
}

void RespuestaHttp::redirect(const std::string& uri, HTTPStatus status) {
  setStatusAndReason(status);
  set("Location", uri);
  sendBuffer("", 0);
}

void RespuestaHttp::requireAuthentication(const std::string& realm) {
  setStatusAndReason(HTTP_UNAUTHORIZED);
  set("WWW-Authenticate", "Basic realm=\"" + realm + "\"");
  sendBuffer("", 0);
}

bool RespuestaHttp::terminar() {
  // A handler that wrote no body still gets its head sent here.
  if (!cuerpo_) send();
  cuerpo_->flush();
  bool entera = buf_->terminar();
  return entera && getKeepAlive();
}

}  // namespace tarvelo
