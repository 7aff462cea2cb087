// Pedido and Respuesta: one HTTP request and its answer, as handlers see them.
//
// The server builds them from POCO's request and response; tests build them
// from texts. The query string and the body are parsed apart, never merged: a
// form field of the body never shadows a query parameter or the other way
// round. The body (url-encoded or multipart) is read lazily on the first call
// of form(), up to kLimiteCuerpo bytes (kLimiteCuerpoChico for a url-encoded
// one). A body that is over its cap, cut before its declared length, or
// malformed (a multipart body without its closing boundary) gives no fields
// and no files at all, so nothing of it can be saved half. Every name and
// value that the frame reads (query, form, path) is valid UTF-8: an invalid
// byte becomes U+FFFD, as it would in the data file. Neither type is shared
// between threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Poco::Net {
class HTTPServerResponse;
}

namespace tarvelo {

// The largest request body we read; a bigger one is answered 413.
inline constexpr std::size_t kLimiteCuerpo = 128u << 20;
// The cap of a url-encoded body and of any body to a public route: a form of
// typed fields never comes near it.
inline constexpr std::size_t kLimiteCuerpoChico = 1u << 20;

// How the reading of a body ended.
struct EstadoCuerpo {
  bool excedido = false;  // over its cap
  bool cortado = false;   // ended before its declared length, or malformed
};

// Fields with repeated names, in arrival order.
class Campos {
 public:
  void add(std::string k, std::string v) { items_.emplace_back(std::move(k), std::move(v)); }
  // First value of the name, "" when absent.
  std::string get(std::string_view k) const;
  bool has(std::string_view k) const;
  std::vector<std::string> all(std::string_view k) const;
  const std::vector<std::pair<std::string, std::string>>& items() const { return items_; }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// An uploaded file of a multipart body.
struct Archivo {
  std::string campo;   // the form field's name
  std::string nombre;  // file name as the browser sent it
  std::string tipo;    // its Content-Type
  std::string datos;   // the bytes
};

// The text as valid UTF-8: each byte that does not start a valid sequence
// becomes U+FFFD.
std::string repararUtf8(std::string_view s);
// Percent-decoding ("+" stays "+"); bad escapes are kept as they are; the
// result is repaired as repararUtf8 does.
std::string decodificarRuta(std::string_view s);
// Form decoding of a query value: "+" is a blank, then percent-decoding.
std::string decodificarQuery(std::string_view s);
// The query-value escape: blank as "+", every byte other than letters, digits
// and "-_.~" as "%XX" with upper-case digits.
std::string escaparQuery(std::string_view s);
// The strict percent escape of a path segment or a URL component: every byte
// other than letters, digits and "-_.~" as "%XX" with upper-case digits, a
// blank as "%20" (never "+").
std::string escaparPorciento(std::string_view s);
// Parses "a=1&b=2" into fields (form decoding).
Campos leerQuery(std::string_view q);

class Pedido {
 public:
  // Reads the body when form() is first asked for, and says how it ended.
  using LectorCuerpo =
      std::function<void(Campos& form, std::vector<Archivo>& archivos, EstadoCuerpo& estado)>;

  std::string metodo;   // "GET", "POST", ...
  std::string destino;  // the raw request target, path and query
  std::string ruta;     // the raw path, not decoded
  Campos query;
  std::vector<std::pair<std::string, std::string>> cabeceras;  // names as sent
  std::string remoto;  // the peer, "host:port" (IPv6 in brackets)
  std::map<std::string, std::string, std::less<>> params;  // wildcard values, decoded

  // A request with the method and raw target; the path and query are split from it.
  static Pedido desde(std::string metodo, std::string destino);

  // Header value by name, ignoring case; "" when absent.
  std::string cabecera(std::string_view nombre) const;
  // The first cookie of that name, or none.
  std::optional<std::string> cookie(std::string_view nombre) const;
  // A wildcard value of the matched route ("" when the route has none).
  std::string param(std::string_view nombre) const;

  // The body's fields (url-encoded or multipart), read on first call.
  const Campos& form();
  const std::vector<Archivo>& archivos();
  // True after form() when the body was over its cap.
  bool cuerpoExcedido();
  // True after form() when the body ended before its declared length or was
  // malformed; form() and archivos() are then empty.
  bool cuerpoCortado();

  void fijarLector(LectorCuerpo l) { lector_ = std::move(l); }
  // Tests: a url-encoded body given as text.
  void fijarCuerpo(std::string cuerpoUrl);

 private:
  void leer();
  LectorCuerpo lector_;
  bool leido_ = false;
  EstadoCuerpo estado_;
  Campos form_;
  std::vector<Archivo> archivos_;
};

// Parses a url-encoded or multipart body of the given Content-Type from in,
// reading at most its cap (kLimiteCuerpoChico for url-encoded, kLimiteCuerpo
// otherwise). largo is the declared length, if any: a stream that ends before
// it gives a cut body. Nothing is added to form or archivos unless the whole
// body was read well.
void leerCuerpo(std::istream& in, std::string_view contentType, std::optional<std::size_t> largo,
                Campos& form, std::vector<Archivo>& archivos, EstadoCuerpo& estado);
// The cap of a body of that Content-Type.
std::size_t limiteCuerpo(std::string_view contentType);

// The declared Content-Length is over the limit (an unreadable one is not):
// known before any of the body is read.
bool largoDeclaradoExcede(const Pedido& r, std::size_t limite);
// What the read body holds: its names, values and files, in bytes.
std::size_t largoLeido(Pedido& r);

class Respuesta {
 public:
  // Over a POCO answer (the server); without one the body is kept in memory (tests).
  explicit Respuesta(Poco::Net::HTTPServerResponse* r = nullptr) : poco_(r) {}

  void status(int code) { status_ = code; }
  int status() const { return status_; }
  bool statusPuesto() const { return status_ != 0; }
  // Sets a header, replacing one of the same name.
  void set(std::string_view nombre, std::string valor);
  // Adds a header line even when one of that name exists (Set-Cookie).
  void add(std::string_view nombre, std::string valor);
  std::string get(std::string_view nombre) const;

  // Whether the request accepts a gzip body (the server sets it from the
  // request's Accept-Encoding; web/gzip.h). texto compresses big text then.
  void aceptarGzip(bool si) { gzip_ = si; }
  bool gzipAceptado() const { return gzip_; }

  // Sends the status (200 when none was set) and the headers once, and gives
  // the body stream.
  std::ostream& cuerpo();
  bool enviado() const { return enviado_; }
  // The whole answer at once: status, Content-Type and body.
  void texto(int code, std::string_view contentType, std::string_view body);
  // 3xx with Location and a short HTML body.
  void redirigir(int code, std::string_view url);

  // The answer is not to leave before this pause (a wrong password's). The
  // server keeps no thread waiting for it; without a server it is only noted.
  void demorar(std::chrono::milliseconds d) { demora_ = d; }
  std::chrono::milliseconds demora() const { return demora_; }
  // Called once, just before the status and headers go out (the server reads
  // or gives up the rest of an unread body there).
  void antesDeEnviar(std::function<void(Respuesta&)> f) { antes_ = std::move(f); }

  // Tests: what was written.
  std::string escrito() const { return mem_.str(); }
  const std::vector<std::pair<std::string, std::string>>& cabeceras() const { return cab_; }

 private:
  Poco::Net::HTTPServerResponse* poco_;
  int status_ = 0;
  bool enviado_ = false;
  bool gzip_ = false;
  std::vector<std::pair<std::string, std::string>> cab_;
  std::ostream* out_ = nullptr;
  std::ostringstream mem_;
  std::chrono::milliseconds demora_{0};
  std::function<void(Respuesta&)> antes_;
};

}  // namespace tarvelo
