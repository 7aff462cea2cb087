// The answer side of one request on the server: POCO's response interface
// over our own output, so that an answer can wait in memory (a delayed one)
// or leave in pieces (a big one).
//
// Salida keeps the bytes and hands them to a sender once they pass a
// threshold, or all at once when asked; while held it keeps everything. A
// RespuestaHttp writes the status line, the headers and the body framing
// (chunked, fixed length, or none for HEAD and the statuses without a body).
// Both belong to the one thread serving the request.
#pragma once

#include <Poco/Net/HTTPServerResponse.h>

#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tarvelo {

class Salida {
 public:
  // enviar gets each piece in order; false means the peer is gone.
  explicit Salida(std::function<bool(std::string_view)> enviar) : enviar_(std::move(enviar)) {}
  void escribir(std::string_view b);
  // Sends what is kept; false once a send failed.
  bool vaciar();
  // While held, nothing leaves: the answer waits whole in memory.
  void retener(bool r) { retenida_ = r; }
  // Nothing has left yet.
  bool intacta() const { return !salioAlgo_; }
  bool fallo() const { return fallo_; }
  // The bytes kept, taken away.
  std::string tomar() { return std::move(buf_); }

 private:
  static constexpr std::size_t kUmbral = 256 << 10;
  std::function<bool(std::string_view)> enviar_;
  std::string buf_;
  bool retenida_ = false, salioAlgo_ = false, fallo_ = false;
};

class RespuestaHttp : public Poco::Net::HTTPServerResponse {
 public:
  // head: the request was HEAD, so the body is left out.
  RespuestaHttp(Salida& out, bool head);
  ~RespuestaHttp() override;

  void sendContinue() override;
  std::ostream& send() override;
  void sendFile(const std::string& path, const std::string& mediaType) override;
  void sendBuffer(const void* buffer, std::size_t length) override;
  void redirect(const std::string& uri, HTTPStatus status = HTTP_FOUND) override;
  void requireAuthentication(const std::string& realm) override;
  bool sent() const override { return cuerpo_ != nullptr; }

  // Ends the body (the last chunk); true when what was sent is a whole
  // answer the connection may carry another one after.
  bool terminar();

 private:
  class Cuerpo;
  Salida& out_;
  bool head_;
  std::unique_ptr<Cuerpo> buf_;
  std::unique_ptr<std::ostream> cuerpo_;
};

}  // namespace tarvelo
