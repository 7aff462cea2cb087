/*
 * Parses requests and writes answers between the Poco server and the handlers. A Pedido splits its
 * target at once but reads its body on first use, through a reader function that fills form, files
 * and state together. leerCuerpo does that work behind a stream buffer that enforces the size
 * limit, and hands over fields and files only when the body arrived whole. A Respuesta collects
 * status and headers until cuerpo is first called; that call sends them, so they must be complete
 * by then.
 */
#include "web/http.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/MessageHeader.h>
#include <Poco/Net/NameValueCollection.h>
#include <Poco/Net/PartHandler.h>
#include <Poco/StreamCopier.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <streambuf>

#include "store/folding.h"
#include "web/gzip.h"

namespace tarvelo {
namespace {

int hexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes percent escapes: "a%20b" becomes "a b". A "%" without two hex digits after it stays, so
// "100%" comes through unchanged. The "+" turns into a blank just for queries, since in a path it
// is an ordinary character.
std::string decodificarBytes(std::string_view s, bool masEsBlanco) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+' && masEsBlanco) {
      out += ' ';
    } else if (c == '%' && i + 2 < s.size() && hexVal(s[i + 1]) >= 0 && hexVal(s[i + 2]) >= 0) {
      out += static_cast<char>(hexVal(s[i + 1]) * 16 + hexVal(s[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string decodificar(std::string_view s, bool masEsBlanco) {
  // Repair follows decoding because a letter may be spread over escapes: %C3%B1 is a valid "ñ"
  // only once both bytes are joined.
  return repararUtf8(decodificarBytes(s, masEsBlanco));
}

// Reads at most limit bytes of the wrapped stream; past that it reports the
// end and remembers that the body was too big. It counts what it read and
// watches for a closing text (a multipart body's last boundary).
class LimiteBuf : public std::streambuf {
 public:
  // An empty cierre turns the watch for a closing text off.
  LimiteBuf(std::istream& in, std::size_t limite, std::string cierre)
      : in_(in), queda_(limite), cierre_(std::move(cierre)) {}
  bool excedido() const { return excedido_; }
  std::size_t leidos() const { return leidos_; }
  bool cierreVisto() const { return cierreVisto_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The allowance is used up. Peeking one byte further tells a body of exactly the limit, which
    // is fine, from a longer one.
    if (queda_ == 0) {
      if (in_.peek() != traits_type::eof()) excedido_ = true;
      return traits_type::eof();
    }
    std::size_t n = std::min(sizeof buf_, queda_);
    in_.read(buf_, static_cast<std::streamsize>(n));
    auto got = static_cast<std::size_t>(in_.gcount());
    if (got == 0) return traits_type::eof();
    queda_ -= got;
    leidos_ += got;
    buscarCierre(std::string_view(buf_, got));
    setg(buf_, buf_, buf_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  // The closing text may straddle two reads: the tail of the last one is kept.
  void buscarCierre(std::string_view trozo) {
    if (cierre_.empty() || cierreVisto_) return;
    cola_.append(trozo);
    if (cola_.find(cierre_) != std::string::npos) {
      cierreVisto_ = true;
      return;
    }
    // Keeps one byte less than the closing text, enough to complete a match in the next read: for
    // "--abc--", 7 bytes, the last 6 stay. This also keeps cola_ from growing with the body.
    if (cola_.size() >= cierre_.size()) cola_.erase(0, cola_.size() - (cierre_.size() - 1));
  }

  std::istream& in_;
  std::size_t queda_;
  std::string cierre_, cola_;
  std::size_t leidos_ = 0;
  bool excedido_ = false;
  bool cierreVisto_ = false;
  char buf_[16384];
};

// The boundary parameter of a multipart Content-Type, "" when absent.
std::string limiteMultipart(std::string_view contentType) {
  std::string tipo;
  Poco::Net::NameValueCollection params;
  Poco::Net::MessageHeader::splitParameters(std::string(contentType), tipo, params);
  return params.get("boundary", "");
}

// Collects the uploaded files. HTMLForm calls handlePart for parts that carry a file name and
// keeps the others as fields.
class Partes : public Poco::Net::PartHandler {
 public:
  explicit Partes(std::vector<Archivo>& a) : a_(a) {}
  void handlePart(const Poco::Net::MessageHeader& header, std::istream& stream) override {
    Archivo f;
    std::string disp;
    Poco::Net::NameValueCollection params;
    if (header.has("Content-Disposition")) {
      Poco::Net::MessageHeader::splitParameters(header.get("Content-Disposition"), disp, params);
      f.campo = params.get("name", "");
      f.nombre = params.get("filename", "");
    }
    f.campo = repararUtf8(f.campo);
    f.nombre = repararUtf8(f.nombre);
    f.tipo = header.get("Content-Type", "application/octet-stream");
    // The whole file goes into memory; its size is bounded by the LimiteBuf underneath.
    Poco::StreamCopier::copyToString(stream, f.datos);
    a_.push_back(std::move(f));
  }

 private:
  std::vector<Archivo>& a_;
};

}  // namespace

// The first of several equal names wins. A missing field and an empty one both give "", so has is
// needed to tell them apart.
std::string Campos::get(std::string_view k) const {
  for (const auto& [n, v] : items_)
    if (n == k) return v;
  return {};
}

bool Campos::has(std::string_view k) const {
  return std::any_of(items_.begin(), items_.end(), [&](const auto& p) { return p.first == k; });
}

std::vector<std::string> Campos::all(std::string_view k) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : items_)
    if (n == k) out.push_back(v);
  return out;
}

std::string repararUtf8(std::string_view s) {
  if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(s);
  std::string out;
  out.reserve(s.size());
  // leeCp moves i forward; the loop has no step of its own.
  for (size_t i = 0; i < s.size();) ponCp(out, leeCp(s, i));
  return out;
}

std::string decodificarRuta(std::string_view s) { return decodificar(s, false); }
std::string decodificarQuery(std::string_view s) { return decodificar(s, true); }

std::string escaparPorciento(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // Unsigned, because a negative char would index outside hex: the "ñ" bytes give %C3%B1.
  for (unsigned char c : s) {
    const bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (ascii || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Differs from escaparPorciento in the blank, written "+" here and %20 there, so its result
// belongs in a query and not in a path.
std::string escaparQuery(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Splits before decoding, so an escaped "&" or "=" inside a value does not cut it. "a=1&&b" gives
// a with "1" and b with "", and in "x=a=b" the value is "a=b".
Campos leerQuery(std::string_view q) {
  Campos c;
  while (!q.empty()) {
    auto amp = q.find('&');
    std::string_view par = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view{} : q.substr(amp + 1);
    if (par.empty()) continue;
    auto eq = par.find('=');
    if (eq == std::string_view::npos)
      c.add(decodificarQuery(par), "");
    else
      c.add(decodificarQuery(par.substr(0, eq)), decodificarQuery(par.substr(eq + 1)));
  }
  return c;
}

Pedido Pedido::desde(std::string metodo, std::string destino) {
  Pedido p;
  p.metodo = std::move(metodo);
  p.destino = std::move(destino);
  auto q = p.destino.find('?');
  // Without a "?", q is npos and substr takes the whole target. The path stays undecoded here.
  p.ruta = p.destino.substr(0, q);
  if (q != std::string::npos) p.query = leerQuery(std::string_view(p.destino).substr(q + 1));
  return p;
}

std::string Pedido::cabecera(std::string_view nombre) const {
  for (const auto& [n, v] : cabeceras)
    if (igualSinCasoAscii(n, nombre)) return v;
  return {};
}

// Looks through every Cookie header and returns the first match. Header names ignore case, cookie
// names do not. One pair of quotes around the value is removed; nullopt means absent, unlike a
// cookie with an empty value.
std::optional<std::string> Pedido::cookie(std::string_view nombre) const {
  for (const auto& [n, v] : cabeceras) {
    if (!igualSinCasoAscii(n, "Cookie")) continue;
    std::string_view s = v;
    while (!s.empty()) {
      auto sc = s.find(';');
      std::string_view par = s.substr(0, sc);
      // The rest is cut off before the piece is examined, so the continue below cannot loop on the
      // same piece.
      s = sc == std::string_view::npos ? std::string_view{} : s.substr(sc + 1);
      while (!par.empty() && par.front() == ' ') par.remove_prefix(1);
      auto eq = par.find('=');
      if (eq == std::string_view::npos) continue;
      std::string_view k = par.substr(0, eq), val = par.substr(eq + 1);
      while (!k.empty() && k.back() == ' ') k.remove_suffix(1);
      if (val.size() >= 2 && val.front() == '"' && val.back() == '"')
        val = val.substr(1, val.size() - 2);
      if (k == nombre) return std::string(val);
    }
  }
  return std::nullopt;
}

std::string Pedido::param(std::string_view nombre) const {
  auto it = params.find(nombre);
  return it == params.end() ? std::string() : it->second;
}

void Pedido::leer() {
  if (leido_) return;
  // Marked before reading, since the request stream can be consumed just once. The accessors below
  // all pass through here, so their order does not matter.
  leido_ = true;
  if (lector_) lector_(form_, archivos_, estado_);
}

const Campos& Pedido::form() {
  leer();
  return form_;
}

const std::vector<Archivo>& Pedido::archivos() {
  leer();
  return archivos_;
}

bool Pedido::cuerpoExcedido() {
  leer();
  return estado_.excedido;
}

bool Pedido::cuerpoCortado() {
  leer();
  return estado_.cortado;
}

void Pedido::fijarCuerpo(std::string cuerpoUrl) {
  leido_ = false;
  // The lambda owns its copy of the body, because the reading happens later, at the first access.
  lector_ = [cuerpoUrl = std::move(cuerpoUrl)](Campos& f, std::vector<Archivo>& a,
                                               EstadoCuerpo& e) {
    std::istringstream in(cuerpoUrl);
    leerCuerpo(in, "application/x-www-form-urlencoded", std::nullopt, f, a, e);
  };
}

// Judges by the header alone, before a byte is read. A missing or non-numeric length gives false
// and leaves the decision to the limit during reading; a number too big for strtoull becomes its
// maximum and counts as over.
bool largoDeclaradoExcede(const Pedido& r, std::size_t limite) {
  std::string cl = r.cabecera("Content-Length");
  if (cl.empty()) return false;
  char* fin = nullptr;
  unsigned long long n = std::strtoull(cl.c_str(), &fin, 10);
  return fin && *fin == '\0' && n > limite;
}

// Adds up decoded names, values and file data, so the sum can be smaller than the bytes that
// travelled. It triggers the reading of the body.
std::size_t largoLeido(Pedido& r) {
  std::size_t n = 0;
  for (const auto& [k, v] : r.form().items()) n += k.size() + v.size();
  for (const auto& f : r.archivos()) n += f.datos.size() + f.campo.size() + f.nombre.size();
  return n;
}

std::size_t limiteCuerpo(std::string_view contentType) {
  return empiezaSinCasoAscii(contentType, "multipart/") ? kLimiteCuerpo : kLimiteCuerpoChico;
}

void leerCuerpo(std::istream& in, std::string_view contentType, std::optional<std::size_t> largo,
                Campos& form, std::vector<Archivo>& archivos, EstadoCuerpo& estado) {
  const bool multipart = empiezaSinCasoAscii(contentType, "multipart/");
  const std::string limite = multipart ? limiteMultipart(contentType) : std::string();
  const std::size_t tope = limiteCuerpo(contentType);
  // A multipart body ends with its boundary between double dashes: boundary abc gives "--abc--".
  LimiteBuf buf(in, tope, limite.empty() ? std::string() : "--" + limite + "--");
  std::istream limitado(&buf);
  // A request without its query, so that HTMLForm reads the body alone.
  Poco::Net::HTTPRequest sinQuery(Poco::Net::HTTPRequest::HTTP_POST, "/");
  if (!contentType.empty()) sinQuery.setContentType(std::string(contentType));
  Poco::Net::HTMLForm html;
  // More fields than this make HTMLForm throw, which ends below as a body cut short.
  html.setFieldLimit(100000);
  html.setValueLengthLimit(static_cast<int>(tope));
  // Files gather here first, so a body that fails halfway leaves the caller's list untouched.
  std::vector<Archivo> leidos;
  Partes partes(leidos);
  bool malo = false;
  try {
    html.load(sinQuery, limitado, partes);
  } catch (const std::exception&) {
    malo = true;
  }
  // What the parser left unread still counts against the declared length.
  while (limitado.good() && limitado.rdbuf()->sbumpc() != std::char_traits<char>::eof()) {
  }
  // Read after the draining loop, which may be what reaches the limit. Excess takes precedence, as
  // a body stopped at the limit also looks cut to the parser.
  estado.excedido = buf.excedido();
  // Three signs of a cut body: the parser failed, fewer bytes came than declared (300 of 500), or
  // the closing boundary was not seen.
  estado.cortado = !estado.excedido &&
                   (malo || (largo && buf.leidos() < *largo) || (multipart && !buf.cierreVisto()));
  if (estado.excedido || estado.cortado) return;
  for (const auto& [k, v] : html) form.add(repararUtf8(k), repararUtf8(v));
  for (auto& f : leidos) archivos.push_back(std::move(f));
}

// Replaces a header of the same name in any letter case, where add appends another, as repeated
// Set-Cookie headers need.
void Respuesta::set(std::string_view nombre, std::string valor) {
  for (auto& [n, v] : cab_) {
    if (igualSinCasoAscii(n, nombre)) {
      v = std::move(valor);
      return;
    }
  }
  cab_.emplace_back(std::string(nombre), std::move(valor));
}

void Respuesta::add(std::string_view nombre, std::string valor) {
  cab_.emplace_back(std::string(nombre), std::move(valor));
}

std::string Respuesta::get(std::string_view nombre) const {
  for (const auto& [n, v] : cab_)
    if (igualSinCasoAscii(n, nombre)) return v;
  return {};
}

std::ostream& Respuesta::cuerpo() {
  if (enviado_) return *out_;
  if (antes_) {
    // Taken out before the call so it runs once, and called before enviado_ is set so it can still
    // change status and headers.
    auto f = std::move(antes_);
    antes_ = nullptr;
    f(*this);
  }
  enviado_ = true;
  if (status_ == 0) status_ = 200;
  // Without a Poco response the body collects in memory, and the headers stay readable through
  // get.
  if (!poco_) {
    out_ = &mem_;
    return *out_;
  }
  auto st = static_cast<Poco::Net::HTTPResponse::HTTPStatus>(status_);
  poco_->setStatusAndReason(st, Poco::Net::HTTPResponse::getReasonForStatus(st));
  if (get("Connection") == "close") poco_->setKeepAlive(false);
  // Type and length have their own setters in Poco, and Connection was handled above through
  // keep-alive. The rest goes through add, which preserves repeated names.
  for (const auto& [n, v] : cab_) {
    if (igualSinCasoAscii(n, "Content-Type"))
      poco_->setContentType(v);
    else if (igualSinCasoAscii(n, "Content-Length"))
      poco_->setContentLength64(std::stoll(v));
    else if (!igualSinCasoAscii(n, "Connection"))
      poco_->add(n, v);
  }
  // Without a length the browser needs chunks to know where the body ends.
  if (get("Content-Length").empty()) poco_->setChunkedTransferEncoding(true);
  out_ = &poco_->send();
  return *out_;
}

void Respuesta::texto(int code, std::string_view contentType, std::string_view body) {
  status_ = code;
  set("Content-Type", std::string(contentType));
  // Must live until the body is written, because body may become a view of it. The length is set
  // after compression so that it counts the bytes really sent.
  std::string comprimido;
  if (comprimirRespuesta(*this, contentType, body, comprimido)) body = comprimido;
  set("Content-Length", std::to_string(body.size()));
  cuerpo() << body;
}

void Respuesta::redirigir(int code, std::string_view url) {
  set("Location", std::string(url));
  // The escaped form serves the link in the body; Location carries the address as given, so its
  // parts must already be percent-encoded by the caller.
  std::string esc;
  for (char c : url) {
    switch (c) {
      case '&':
        esc += "&amp;";
        break;
      case '<':
        esc += "&lt;";
        break;
      case '>':
        esc += "&gt;";
        break;
      case '"':
        esc += "&quot;";
        break;
      default:
        esc += c;
    }
  }
  texto(code, "text/html; charset=utf-8", "<a href=\"" + esc + "\">Seguir</a>.\n");
}

}  // namespace tarvelo
