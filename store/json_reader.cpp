#include "store/json_reader.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "store/archivo_cierre.h"

namespace tarvelo {
namespace {

// The document's own strict JSON reader: a recursive descent over a buffer that
// is refilled from the file as it goes, so the whole text is never in memory at
// once and no generic tree is built. Errors unwind with the path of the value
// that was being read (tables.ventas[12].cantidad), prepended level by level.

// Bytes a text can hold without a closer look: printable ASCII other than '"' and '\'.
struct TablaTexto {
  bool simple[256];
  TablaTexto() {
    for (int c = 0; c < 256; ++c) simple[c] = c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  }
};
const TablaTexto kTexto;

class Lector {
 public:
  // Memory: the whole text at once.
  explicit Lector(std::string_view text)
      : p_(text.data()), end_(text.data() + text.size()), memoria_(true) {}
  // File: read in chunks.
  explicit Lector(std::FILE* f) : f_(f), buf_(1 << 20) {
    p_ = end_ = buf_.data();
    llenar();
  }
  // File by descriptor from byte `desde` on (pread: several readers share one descriptor,
  // and the reader can jump ahead).
  Lector(int fd, off_t desde) : fd_(fd), origen_(desde), leido_(desde), buf_(1 << 20) {
    p_ = end_ = buf_.data();
    llenar();
  }

  // A run of table rows read ahead by another thread, from a place that looks like the
  // start of an element of a table's list; the main reader takes the rows over if its own
  // reading arrives exactly there (see filasTabla).
  struct Trozo {
    off_t desde = -1;  // the first row's '{'; -1 when the range held no such place
    std::vector<Row> filas;
    off_t fin = -1;       // where the reading stopped: the next element, or the list's ']'
    bool cierra = false;  // stopped at the list's ']'
    bool ok = false;
  };
  struct Paralelo {
    // By range: each reader's starting place comes early, its rows when it is done.
    std::vector<std::shared_future<off_t>> desdes;
    std::vector<std::future<Trozo>> trozos;
    std::vector<Trozo> listos;
    size_t sig = 0;  // first one not yet passed by the main reader
    size_t adoptados = 0;
  };
  void usarParalelo(Paralelo* par) { par_ = par; }

  // Worker: finds the first row start at or after `desde` (a '{' that follows a comma
  // and a line break: a line break never lies inside a valid JSON text) and reads rows
  // from there until an element begins at or after `hasta` or the list ends.
  Trozo leerTrozo(off_t hasta, std::promise<off_t>& desde, bool& dicho) {
    Trozo t;
    const bool hay = buscarFila(hasta);
    if (hay) t.desde = posicion();
    desde.set_value(t.desde);
    dicho = true;
    if (!hay) return t;
    for (;;) {
      t.filas.emplace_back();
      if (!leerFila(t.filas.back())) return t;
      blancos();
      if (fin()) return t;
      if (*p_ == ']') {
        t.fin = posicion();
        t.cierra = true;
        t.ok = true;
        return t;
      }
      if (*p_ != ',') return t;
      ++p_;
      blancos();
      if (fin()) return t;
      if (posicion() >= hasta) {
        t.fin = posicion();
        t.ok = true;
        return t;
      }
    }
  }

  Status leer(Data& d) {
    return leerRaiz([&] { return leerData(d); });
  }
  Status leer(ArchivoCierre& a) {
    return leerRaiz([&] { return leerArchivo(a); });
  }

  // The text must be exactly one object, read by objeto().
  template <class F>
  Status leerRaiz(F&& objeto) {
    blancos();
    if (fin()) {
      Status e = errorLectura();
      return e.ok() ? Status::Invalid("el archivo está vacío") : e;
    }
    if (*p_ != '{') {
      if (!valorSuelto()) return descripcion();
      return Status::Invalid("no es un objeto JSON");
    }
    if (!objeto()) return descripcion();
    blancos();
    if (!fin()) {
      fallo("hay texto de más después del documento");
      return descripcion();
    }
    return errorLectura();
  }

 private:
  // --- the buffer ---

  bool fin() {
    if (p_ < end_) return false;
    return !llenar();
  }

  // Makes at least n bytes available at p_ when the input has them; keeps the unread tail.
  bool hay(size_t n) {
    while (static_cast<size_t>(end_ - p_) < n) {
      if (!llenar()) return false;
    }
    return true;
  }

  // Reads more after the unread tail; false at the end of the input.
  bool llenar() {
    if (memoria_ || eof_) return false;
    const size_t tail = static_cast<size_t>(end_ - p_);
    const size_t gone = static_cast<size_t>(p_ - buf_.data());
    lineasAntes_ += contarLineas(buf_.data(), p_);
    base_ += gone;
    if (tail > 0) std::memmove(buf_.data(), p_, tail);
    if (tail == buf_.size()) buf_.resize(buf_.size() * 2);
    size_t n = 0;
    if (f_) {
      n = std::fread(buf_.data() + tail, 1, buf_.size() - tail, f_);
      if (n == 0 && std::ferror(f_)) errLectura_ = std::strerror(errno);
    } else {
      ssize_t r;
      do {
        r = ::pread(fd_, buf_.data() + tail, buf_.size() - tail, leido_);
      } while (r < 0 && errno == EINTR);
      if (r < 0) {
        errLectura_ = std::strerror(errno);
      } else {
        n = static_cast<size_t>(r);
        leido_ += r;
      }
    }
    p_ = buf_.data();
    end_ = p_ + tail + n;
    if (n == 0) {
      eof_ = true;
      return false;
    }
    return true;
  }

  // The file offset of p_ (descriptor readers).
  off_t posicion() const {
    return origen_ + static_cast<off_t>(base_) + static_cast<off_t>(p_ - buf_.data());
  }

  // Moves the reading to file offset `a` (ahead of p_). Line numbers are not kept across
  // the jump: a reader that jumped is never the one that describes an error.
  void saltarA(off_t a) {
    const off_t inicioBuf = origen_ + static_cast<off_t>(base_);
    if (a >= inicioBuf && a <= inicioBuf + (end_ - buf_.data())) {
      p_ = buf_.data() + (a - inicioBuf);
      return;
    }
    base_ = static_cast<size_t>(a - origen_);
    leido_ = a;
    p_ = end_ = buf_.data();
    eof_ = false;
    llenar();
  }

  bool buscarFila(off_t hasta) {
    for (;;) {
      // The next line break, then the blanks after it.
      for (;;) {
        if (fin()) return false;
        const void* nl = std::memchr(p_, '\n', static_cast<size_t>(end_ - p_));
        if (nl) {
          p_ = static_cast<const char*>(nl);
          break;
        }
        p_ = end_;
      }
      // The last thing before the break must be a comma (blanks aside); it is in the
      // buffer unless the break is its first byte, which only costs this candidate.
      const char* q = p_;
      while (q > buf_.data() && (q[-1] == ' ' || q[-1] == '\t' || q[-1] == '\r')) --q;
      const bool coma = q > buf_.data() && q[-1] == ',';
      blancos();
      if (fin() || posicion() >= hasta) return false;
      if (coma && *p_ == '{') return true;
    }
  }

  static size_t contarLineas(const char* a, const char* b) {
    size_t n = 0;
    for (; a < b; ++a) n += *a == '\n';
    return n;
  }

  Status errorLectura() const {
    if (errLectura_.empty()) return Status::Ok();
    return Status::Io("no se pudo leer el archivo: " + errLectura_);
  }

  void blancos() {
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (p_ < end_ || !llenar()) return;
    }
  }

  // Skips blanks and takes c when it comes next.
  bool toma(char c) {
    blancos();
    if (!fin() && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }

  // --- errors ---

  bool fallo(std::string m) {
    if (msg_.empty()) {
      msg_ = std::move(m);
      pos_ = base_ + static_cast<size_t>(p_ - (memoria_ ? inicio() : buf_.data()));
      linea_ = 1 + lineasAntes_ + contarLineas(memoria_ ? inicio() : buf_.data(), p_);
      cortado_ = fin() && errorLectura().ok();
    }
    return false;
  }

  const char* inicio() const { return inicioMem_; }

  bool sintaxis() {
    blancos();
    if (fin()) {
      cortado_ = true;
      return fallo("cortado");
    }
    return fallo("sintaxis");
  }

  // Unwinding: the value that failed was inside this key or element.
  bool en(std::string_view key) {
    ruta_.insert(0, std::string(".") + std::string(key));
    return false;
  }
  bool en(size_t i) {
    ruta_.insert(0, "[" + std::to_string(i) + "]");
    return false;
  }

  Status descripcion() const {
    if (Status e = errorLectura(); !e.ok()) return e;
    if (cortado_ || msg_ == "cortado") {
      return Status::Invalid("el archivo está cortado: termina en la línea " +
                             std::to_string(linea_) + " antes de cerrar el documento");
    }
    if (msg_ == "sintaxis") {
      return Status::Invalid("no es un JSON válido: hay un error en la línea " +
                             std::to_string(linea_) + " (byte " + std::to_string(pos_) + ")");
    }
    if (ruta_.empty()) return Status::Invalid(msg_ + " (línea " + std::to_string(linea_) + ")");
    std::string r = ruta_.substr(ruta_[0] == '.' ? 1 : 0);
    return Status::Invalid("en " + r + " " + msg_);
  }

  bool tipo(const char* esperado) {
    blancos();
    const char* hay = "otra cosa";
    if (!fin()) {
      switch (*p_) {
        case '"':
          hay = "un texto";
          break;
        case '{':
          hay = "un objeto";
          break;
        case '[':
          hay = "una lista";
          break;
        case 't':
        case 'f':
          hay = "true o false";
          break;
        case 'n':
          hay = "null";
          break;
        default:
          if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) hay = "un número";
      }
    }
    return fallo(std::string("se esperaba ") + esperado + " y hay " + hay);
  }

  // --- values ---

  bool literal(const char* word, size_t n) {
    if (!hay(n) || std::memcmp(p_, word, n) != 0) return sintaxis();
    p_ += n;
    return true;
  }

  // Takes null when it comes next.
  bool esNull() {
    blancos();
    if (!fin() && *p_ == 'n') {
      if (!literal("null", 4)) return false;
      return true;
    }
    return false;
  }

  // Reads a text into out (replacing it). Invalid UTF-8 and lone surrogates become U+FFFD.
  bool texto(std::string& out) {
    blancos();
    if (fin() || *p_ != '"') return tipo("un texto");
    ++p_;
    out.clear();
    for (;;) {
      const char* s = p_;
      while (p_ < end_ && kTexto.simple[static_cast<unsigned char>(*p_)]) ++p_;
      out.append(s, static_cast<size_t>(p_ - s));
      if (p_ >= end_) {
        if (!llenar()) return sintaxis();
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
        continue;
      }
      if (c < 0x20) return fallo("sintaxis");
      utf8(out);
    }
  }

  void utf8(std::string& out) {
    hay(4);
    const size_t left = static_cast<size_t>(end_ - p_);
    const auto b = [&](size_t k) { return static_cast<unsigned char>(p_[k]); };
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    const unsigned char c = b(0);
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      n = cont(1) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = (cont(1) && cont(2) && !(c == 0xE0 && b(1) < 0xA0) && !(c == 0xED && b(1) >= 0xA0)) ? 3
                                                                                              : 0;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = (cont(1) && cont(2) && cont(3) && !(c == 0xF0 && b(1) < 0x90) &&
           !(c == 0xF4 && b(1) >= 0x90))
              ? 4
              : 0;
    }
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++p_;
    } else {
      out.append(p_, n);
      p_ += n;
    }
  }

  static void ponCp(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Four hex digits after \u at p_; -1 when they are not.
  int hex4() {
    if (!hay(4)) return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = p_[i];
      int d = (h >= '0' && h <= '9')   ? h - '0'
              : (h >= 'a' && h <= 'f') ? h - 'a' + 10
              : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                       : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    p_ += 4;
    return v;
  }

  bool escape(std::string& out) {
    if (!hay(2)) return sintaxis();
    const char e = p_[1];
    p_ += 2;
    switch (e) {
      case '"':
        out.push_back('"');
        return true;
      case '\\':
        out.push_back('\\');
        return true;
      case '/':
        out.push_back('/');
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return fallo("sintaxis");
    }
    int cp = hex4();
    if (cp < 0) return fallo("sintaxis");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate pairs with a following \uDC00-\uDFFF; alone it is a bad character.
      if (hay(6) && p_[0] == '\\' && p_[1] == 'u') {
        const char* save = p_;
        p_ += 2;
        int lo = hex4();
        if (lo >= 0xDC00 && lo <= 0xDFFF) {
          ponCp(out, 0x10000 + ((static_cast<uint32_t>(cp) - 0xD800) << 10) +
                         (static_cast<uint32_t>(lo) - 0xDC00));
          return true;
        }
        p_ = save;
      }
      out += "\xEF\xBF\xBD";
      return true;
    }
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      out += "\xEF\xBF\xBD";
      return true;
    }
    ponCp(out, static_cast<uint32_t>(cp));
    return true;
  }

  // The characters of a number token at p_, checked against the JSON grammar.
  bool numero(std::string& tok, bool& fraccion) {
    blancos();
    tok.clear();
    fraccion = false;
    auto peek = [&]() -> int {
      if (p_ >= end_ && !llenar()) return -1;
      return static_cast<unsigned char>(*p_);
    };
    auto take = [&] { tok.push_back(*p_++); };
    auto digits = [&] {
      size_t n = 0;
      for (int c; (c = peek()) >= '0' && c <= '9'; ++n) take();
      return n;
    };
    if (peek() == '-') take();
    int c = peek();
    if (c == '0') {
      take();
    } else if (c >= '1' && c <= '9') {
      digits();
    } else {
      return sintaxis();
    }
    if (peek() == '.') {
      take();
      fraccion = true;
      if (digits() == 0) return sintaxis();
    }
    c = peek();
    if (c == 'e' || c == 'E') {
      take();
      fraccion = true;
      c = peek();
      if (c == '+' || c == '-') take();
      if (digits() == 0) return sintaxis();
    }
    return true;
  }

  bool esNumero() {
    blancos();
    return !fin() && (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'));
  }

  bool leerDouble(double& v) {
    if (esNull()) return true;
    if (!esNumero()) return tipo("un número");
    bool frac;
    if (!numero(tok_, frac)) return false;
    auto r = std::from_chars(tok_.data(), tok_.data() + tok_.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return fallo("hay un número fuera de rango");
    return true;
  }

  bool leerInt(int64_t& v) {
    if (esNull()) return true;
    if (!esNumero()) return tipo("un número entero");
    bool frac;
    if (!numero(tok_, frac)) return false;
    if (frac) return fallo("se esperaba un número entero y hay un número con decimales");
    auto r = std::from_chars(tok_.data(), tok_.data() + tok_.size(), v);
    if (r.ec != std::errc()) return fallo("se esperaba un número entero y es demasiado grande");
    return true;
  }

  bool leerBool(bool& v) {
    if (esNull()) return true;
    blancos();
    if (!fin() && *p_ == 't') {
      if (!literal("true", 4)) return false;
      v = true;
      return true;
    }
    if (!fin() && *p_ == 'f') {
      if (!literal("false", 5)) return false;
      v = false;
      return true;
    }
    return tipo("true o false");
  }

  bool leerTexto(std::string& v) {
    if (esNull()) return true;
    return texto(v);
  }

  // A value of any kind, dropped.
  bool saltar(int depth = 0) {
    if (depth > 256) return fallo("el documento anida demasiados niveles");
    blancos();
    if (fin()) return sintaxis();
    switch (*p_) {
      case '"':
        return texto(tok_);
      case 't':
        return literal("true", 4);
      case 'f':
        return literal("false", 5);
      case 'n':
        return literal("null", 4);
      case '{':
        return objeto([&](const std::string&) { return saltar(depth + 1); });
      case '[':
        return lista([&](size_t) { return saltar(depth + 1); });
      default: {
        bool frac;
        return numero(tok_, frac);
      }
    }
  }

  // '{' members '}' with f(key) reading each value; the key buffer is reused.
  template <class F>
  bool objeto(F&& f) {
    if (!toma('{')) return tipo("un objeto");
    if (toma('}')) return true;
    for (;;) {
      std::string key;
      blancos();
      if (fin() || *p_ != '"') return sintaxis();
      if (!texto(key)) return false;
      if (!toma(':')) return sintaxis();
      if (!f(key)) return false;
      if (toma(',')) continue;
      if (toma('}')) return true;
      return sintaxis();
    }
  }

  // '[' elements ']' with f(index) reading each element.
  template <class F>
  bool lista(F&& f) {
    if (!toma('[')) return tipo("una lista");
    if (toma(']')) return true;
    for (size_t i = 0;; ++i) {
      if (!f(i)) return false;
      if (toma(',')) continue;
      if (toma(']')) return true;
      return sintaxis();
    }
  }

  template <class T, class F>
  bool leerLista(std::vector<T>& v, F&& elem) {
    v.clear();
    if (esNull()) return true;
    return lista([&](size_t i) {
      v.emplace_back();
      return elem(v.back()) || en(i);
    });
  }

  template <class M, class F>
  bool leerMapa(M& m, F&& elem) {
    m.clear();
    if (esNull()) return true;
    return objeto([&](const std::string& k) { return elem(m[k]) || en(k); });
  }

  bool listaTextos(std::vector<std::string>& v) {
    return leerLista(v, [&](std::string& s) { return leerTexto(s); });
  }

  // --- the document's records ---

  // A record: fields read by campo(key) (false = unknown key, skipped).
  template <class F>
  bool registro(F&& campo) {
    if (esNull()) return true;
    return objeto([&](const std::string& k) {
      bool conocido = true;
      bool ok = campo(k, conocido);
      if (!conocido) return saltar();
      return ok || en(k);
    });
  }

  bool leerData(Data& d) {
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "config") return leerConfig(d.Config);
      if (k == "users") return leerLista(d.Users, [&](User& u) { return leerUser(u); });
      if (k == "tables") return leerTablas(d.Tables);
      if (k == "seq") return leerInt(d.Seq);
      if (k == "version") return leerInt(d.Version);
      if (k == "cambios") return leerLista(d.Cambios, [&](Cambio& c) { return leerCambio(c); });
      if (k == "cierres") return leerLista(d.Cierres, [&](Cierre& c) { return leerCierre(c); });
      if (k == "desbloqueos") return listaTextos(d.Desbloqueos);
      conocido = false;
      return true;
    });
  }

  bool leerConfig(Config& c) {
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "negocio") return leerTexto(c.negocio);
      if (k == "margen") return leerDouble(c.margen);
      if (k == "redondeo") return leerDouble(c.redondeo);
      if (k == "stock_min") return leerDouble(c.stock_min);
      if (k == "medios") return listaTextos(c.medios);
      if (k == "cat_gasto") return listaTextos(c.cat_gasto);
      if (k == "cat_prod") return listaTextos(c.cat_prod);
      if (k == "sub_cat") {
        return leerMapa(c.sub_cat, [&](std::vector<std::string>& v) { return listaTextos(v); });
      }
      if (k == "conceptos") return listaTextos(c.conceptos);
      if (k == "cuenta_corriente") return leerTexto(c.cuenta_corriente);
      if (k == "empresa") return leerEmpresa(c.empresa);
      if (k == "cod_modo") return leerTexto(c.cod_modo);
      if (k == "cod_pref") return leerTexto(c.cod_pref);
      if (k == "cod_sig") return leerInt(c.cod_sig);
      if (k == "comp_sig") return leerInt(c.comp_sig);
      if (k == "compra_sig") return leerInt(c.compra_sig);
      if (k == "backup_extra") return leerTexto(c.backup_extra);
      if (k == "bloquear_sin_stock") return leerBool(c.bloquear_sin_stock);
      if (k == "permitir_precio_venta") return leerBool(c.permitir_precio_venta);
      if (k == "lista_nota") return leerTexto(c.lista_nota);
      if (k == "ticket_ancho") return leerTexto(c.ticket_ancho);
      if (k == "ticket_auto") return leerBool(c.ticket_auto);
      if (k == "ticket_sin_atendio") return leerBool(c.ticket_sin_atendio);
      if (k == "deuda_dias") return leerInt(c.deuda_dias);
      if (k == "vence_dias") return leerInt(c.vence_dias);
      if (k == "rev") return leerInt(c.rev);
      if (k == "asistente") return leerInt(c.asistente);
      if (k == "asis_empresa") return leerBool(c.asis_empresa);
      if (k == "rubro") return leerTexto(c.rubro);
      if (k == "cat_demo") return listaTextos(c.cat_demo);
      if (k == "desc_max") return leerMapa(c.desc_max, [&](double& v) { return leerDouble(v); });
      if (k == "iva_def") return leerTexto(c.iva_def);
      if (k == "billetes") return leerLista(c.billetes, [&](double& v) { return leerDouble(v); });
      if (k == "presu_dias") return leerInt(c.presu_dias);
      if (k == "cambio_dias") return leerInt(c.cambio_dias);
      if (k == "presu_sig") return leerInt(c.presu_sig);
      conocido = false;
      return true;
    });
  }

  bool leerEmpresa(Empresa& e) {
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "Razon") return leerTexto(e.Razon);
      if (k == "CUIT") return leerTexto(e.CUIT);
      if (k == "IVA") return leerTexto(e.IVA);
      if (k == "Domicilio") return leerTexto(e.Domicilio);
      if (k == "Tel") return leerTexto(e.Tel);
      if (k == "WhatsApp") return leerTexto(e.WhatsApp);
      if (k == "Email") return leerTexto(e.Email);
      if (k == "Web") return leerTexto(e.Web);
      if (k == "Pie") return leerTexto(e.Pie);
      if (k == "Logo") return leerTexto(e.Logo);
      if (k == "LogoW") return leerInt(e.LogoW);
      if (k == "LogoH") return leerInt(e.LogoH);
      conocido = false;
      return true;
    });
  }

  bool leerUser(User& u) {
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "id") return leerInt(u.ID);
      if (k == "usuario") return leerTexto(u.Usuario);
      if (k == "nombre") return leerTexto(u.Nombre);
      if (k == "rol") return leerTexto(u.Rol);
      if (k == "salt") return leerTexto(u.Salt);
      if (k == "hash") return leerTexto(u.Hash);
      if (k == "activo") return leerBool(u.Activo);
      if (k == "clave_corta") return leerBool(u.ClaveCorta);
      conocido = false;
      return true;
    });
  }

  bool leerCambio(Cambio& c) {
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "id") return leerTexto(c.ID);
      if (k == "cuando") return leerTexto(c.Cuando);
      if (k == "usuario") return leerTexto(c.Usuario);
      if (k == "tabla") return leerTexto(c.Tabla);
      if (k == "registro") return leerTexto(c.Registro);
      if (k == "campo") return leerTexto(c.Campo);
      if (k == "antes") return leerTexto(c.Antes);
      if (k == "despues") return leerTexto(c.Despues);
      conocido = false;
      return true;
    });
  }

  bool leerCierre(Cierre& c) {
    return registro([&](const std::string& k, bool& conocido) {
      bool ok = true;
      conocido = campoCierre(c, k, ok);
      return ok;
    });
  }

  // One field of a close (the data file's list and the archive's top share
  // them); false when k is none of them. ok: how its reading went.
  bool campoCierre(Cierre& c, const std::string& k, bool& ok) {
    if (k == "anio") return ok = leerInt(c.Anio), true;
    if (k == "hasta") return ok = leerTexto(c.Hasta), true;
    if (k == "archivo") return ok = leerTexto(c.Archivo), true;
    if (k == "cuando") return ok = leerTexto(c.Cuando), true;
    if (k == "usuario") return ok = leerTexto(c.Usuario), true;
    if (k == "nombre") return ok = leerTexto(c.Nombre), true;
    if (k == "registros") return ok = leerInt(c.Registros), true;
    if (k == "por_tabla") {
      ok = leerMapa(c.PorTabla, [&](int64_t& v) { return leerInt(v); });
      return true;
    }
    if (k == "cambios") return ok = leerInt(c.Cambios), true;
    if (k == "medios") {
      ok = leerMapa(c.Medios, [&](std::string& v) { return leerTexto(v); });
      return true;
    }
    return false;
  }

  // The archive: the close's fields at the top, then its lists.
  bool leerArchivo(ArchivoCierre& a) {
    bool cierre = true;
    return registro([&](const std::string& k, bool& conocido) {
      if (campoCierre(a.cierre, k, cierre)) return cierre;
      if (k == "tables") return leerTablas(a.tables);
      if (k == "cambios_archivados") {
        return leerLista(a.cambiosArchivados, [&](Cambio& c) { return leerCambio(c); });
      }
      if (k == "arrastre") return leerArrastre(a.arrastre);
      conocido = false;
      return true;
    });
  }

  bool leerArrastre(Arrastre& a) {
    auto mapa = [&](std::map<std::string, std::string>& m) {
      return leerMapa(m, [&](std::string& v) { return leerTexto(v); });
    };
    return registro([&](const std::string& k, bool& conocido) {
      if (k == "clientes") return mapa(a.clientes);
      if (k == "productos") return mapa(a.productos);
      if (k == "proveedores") return mapa(a.proveedores);
      if (k == "variantes") return mapa(a.variantes);
      conocido = false;
      return true;
    });
  }

  bool leerTablas(Tables& t) {
    t.clear();
    if (esNull()) return true;
    return objeto([&](const std::string& k) { return filasTabla(t[k]) || en(k); });
  }

  // A table's list of rows. With readers ahead (par_), each element start is checked
  // against the places they started from: a row read from the same byte is the same row,
  // so their rows are taken over and the reading jumps to where they stopped.
  bool filasTabla(std::vector<Row>& rows) {
    rows.clear();
    if (esNull()) return true;
    if (!toma('[')) return tipo("una lista");
    if (toma(']')) return true;
    for (size_t i = 0;;) {
      if (par_) {
        blancos();
        bool cerrada = false;
        i += adoptar(rows, cerrada);
        if (cerrada) {
          if (toma(']')) return true;
          return sintaxis();
        }
      }
      rows.emplace_back();
      if (!leerFila(rows.back())) return en(i);
      ++i;
      if (toma(',')) continue;
      if (toma(']')) return true;
      return sintaxis();
    }
  }

  // Takes over the rows of the readers that started at p_ (one after another, while each
  // stopped where the next started); the count taken. cerrada: the last one stopped at ']'.
  size_t adoptar(std::vector<Row>& rows, bool& cerrada) {
    Paralelo& par = *par_;
    size_t n = 0;
    for (;;) {
      const off_t pos = posicion();
      while (par.sig < par.desdes.size() && par.desdes[par.sig].get() < pos) ++par.sig;
      if (par.sig == par.desdes.size() || par.desdes[par.sig].get() != pos) return n;
      Trozo& t = listo(par.sig++);
      if (!t.ok) return n;
      if (rows.empty()) {
        rows = std::move(t.filas);
      } else {
        rows.insert(rows.end(), std::make_move_iterator(t.filas.begin()),
                    std::make_move_iterator(t.filas.end()));
      }
      n += t.filas.size();
      std::vector<Row>().swap(t.filas);
      ++par.adoptados;
      saltarA(t.fin);
      if (t.cierra) {
        cerrada = true;
        return n;
      }
    }
  }

  // The rows of reader i, waiting for it to finish.
  Trozo& listo(size_t i) {
    Paralelo& par = *par_;
    if (par.listos.size() < par.trozos.size()) par.listos.resize(par.trozos.size());
    if (par.trozos[i].valid()) par.listos[i] = par.trozos[i].get();
    return par.listos[i];
  }

  // Rows repeat the same keys in the same order: the key met at each position
  // is remembered (with whether it sorts after the one before), so most keys
  // are matched and placed without asking the interner or comparing texts.
  const std::string* clave(size_t i, std::string_view k, bool& enOrden) {
    if (i < claves_.size() && claves_[i] && *claves_[i] == k) {
      enOrden = i == 0 || ordenado_[i];
      return claves_[i];
    }
    const std::string* p = internKey(k);
    if (i >= claves_.size()) {
      claves_.resize(i + 2, nullptr);
      ordenado_.resize(i + 2, false);
    }
    claves_[i] = p;
    auto recalcular = [&](size_t j) {
      ordenado_[j] = j > 0 && claves_[j - 1] && claves_[j] && *claves_[j - 1] < *claves_[j];
    };
    recalcular(i);
    if (i + 1 < claves_.size()) recalcular(i + 1);
    enOrden = false;
    return p;
  }

  // A text as a view: straight into the buffer when it has no escapes and lies
  // whole in it (the usual case), else decoded into spare. The view lasts until
  // the next read.
  bool textoVista(std::string_view& v, std::string& spare) {
    blancos();
    if (fin() || *p_ != '"') return tipo("un texto");
    const char* s = p_ + 1;
    const char* q = s;
    for (;;) {
      while (q < end_ && kTexto.simple[static_cast<unsigned char>(*q)]) ++q;
      if (q >= end_) break;
      const unsigned char c = static_cast<unsigned char>(*q);
      if (c == '"') {
        v = std::string_view(s, static_cast<size_t>(q - s));
        p_ = q + 1;
        return true;
      }
      if (c < 0x80) break;  // an escape or a control character: the slow way
      // Two-byte letters (accents, ñ) are checked here; anything else takes the slow way.
      if (c >= 0xC2 && c <= 0xDF && q + 1 < end_ &&
          (static_cast<unsigned char>(q[1]) & 0xC0) == 0x80) {
        q += 2;
        continue;
      }
      break;
    }
    if (!texto(spare)) return false;
    v = spare;
    return true;
  }

  // A row is gathered in fila_ (whose cells keep their room from row to row) and then
  // moved into r with room for exactly its cells: one allocation per row.
  bool leerFila(Row& r) {
    if (esNull()) return true;
    if (!toma('{')) return tipo("un objeto");
    Row& f = fila_;
    f.clear();
    if (!toma('}')) {
      for (;;) {
        blancos();
        if (fin() || *p_ != '"') return sintaxis();
        std::string_view kv;
        if (!textoVista(kv, key_)) return false;
        bool enOrden = false;
        const std::string* key = clave(f.size(), kv, enOrden);
        enOrden = enOrden && (f.empty() || claves_[f.size() - 1] == (f.end() - 1)->key);
        if (!toma(':')) return sintaxis();
        std::string_view v;
        if (esNull()) {
          v = {};
        } else if (!textoVista(v, val_)) {
          return en(*key);
        }
        if (enOrden) {
          f.appendInOrder(key, std::string(v));
        } else {
          f.appendSorted(key, std::string(v));
        }
        if (toma(',')) continue;
        if (toma('}')) break;
        return sintaxis();
      }
    }
    r.moveCellsFrom(f);
    return true;
  }

  bool valorSuelto() { return saltar(); }

  const char* p_ = nullptr;
  const char* end_ = nullptr;
  const char* inicioMem_ = p_;
  bool memoria_ = false;
  std::FILE* f_ = nullptr;
  int fd_ = -1;
  off_t origen_ = 0;  // file offset of the text's first byte (descriptor readers)
  off_t leido_ = 0;   // next file offset to read (descriptor readers)
  Paralelo* par_ = nullptr;
  std::vector<char> buf_;
  bool eof_ = false;
  size_t base_ = 0;         // bytes dropped from the buffer so far
  size_t lineasAntes_ = 0;  // newlines in them
  std::string errLectura_;

  std::string tok_, val_, key_;
  Row fila_;
  std::vector<const std::string*> claves_;
  std::vector<char> ordenado_;

  std::string msg_, ruta_;
  size_t pos_ = 0, linea_ = 1;
  bool cortado_ = false;
};

}  // namespace

Status decodeDataInto(std::string_view text, Data& d) { return Lector(text).leer(d); }

// malloc's top pad while threads read, and glibc's default, put back after.
constexpr int kRellenoCarga = 16 << 20;
constexpr int kRellenoComun = 128 << 10;

namespace {

// Reads one document (a Data or an archive) from an open file, on several
// threads for a big regular file.
template <class Doc>
Status decodeFile(std::FILE* f, Doc& d, const LecturaParalela& op) {
  const int fd = ::fileno(f);
  struct stat st {};
  const off_t origen = fd >= 0 ? ::ftello(f) : -1;
  if (origen < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= origen) {
    return Lector(f).leer(d);
  }
  const size_t tam = static_cast<size_t>(st.st_size - origen);
  const unsigned maquina = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const size_t hilos =
      std::min<size_t>(op.hilos ? op.hilos : maquina, tam / std::max<size_t>(op.minimoPorHilo, 1));
  if (hilos < 2) return Lector(f).leer(d);

  // Range k (k >= 1) of the text is read ahead from its first row start; range 0 and
  // whatever the readers ahead could not take is read by the main reader.
  // Each thread's malloc arena grows by mprotect, which stalls the page faults of every
  // other thread: growing in big steps while the threads build rows keeps them apart
  // (about 1.5x faster on the big-shop document). Only address space: untouched pages
  // cost no memory.
  mallopt(M_TOP_PAD, kRellenoCarga);
  Lector::Paralelo par;
  std::vector<std::promise<off_t>> promesas(hilos - 1);
  auto esperar = [&] {
    for (auto& t : par.trozos) {
      if (t.valid()) t.wait();
    }
  };
  try {
    for (size_t k = 1; k < hilos; ++k) {
      const off_t desde = origen + static_cast<off_t>(tam * k / hilos);
      const off_t hasta = origen + static_cast<off_t>(tam * (k + 1) / hilos);
      std::promise<off_t>& pr = promesas[k - 1];
      par.desdes.push_back(pr.get_future().share());
      par.trozos.push_back(std::async(std::launch::async, [fd, desde, hasta, &pr] {
        bool dicho = false;
        try {
          Lector l(fd, desde);
          return l.leerTrozo(hasta, pr, dicho);
        } catch (...) {
          if (!dicho) pr.set_value(-1);
          return Lector::Trozo{};
        }
      }));
    }
  } catch (const std::system_error&) {  // no more threads: the plain reading
    par.desdes.resize(par.trozos.size());
    esperar();
    mallopt(M_TOP_PAD, kRellenoComun);
    return Lector(fd, origen).leer(d);
  }
  Status e;
  try {
    Lector l(fd, origen);
    l.usarParalelo(&par);
    e = l.leer(d);
  } catch (...) {
    esperar();
    mallopt(M_TOP_PAD, kRellenoComun);
    throw;
  }
  esperar();
  mallopt(M_TOP_PAD, kRellenoComun);
  if (op.adoptados) *op.adoptados = par.adoptados;
  // The reader that jumped ahead lost count of lines: one plain reading describes the fault.
  if (!e.ok()) return Lector(fd, origen).leer(d);
  return Status::Ok();
}

}  // namespace

Status decodeDataFile(std::FILE* f, Data& d, const LecturaParalela& op) {
  return decodeFile(f, d, op);
}

Status decodificarArchivo(std::string_view text, ArchivoCierre& a) { return Lector(text).leer(a); }

Status decodificarArchivoAbierto(std::FILE* f, ArchivoCierre& a, const LecturaParalela& op) {
  return decodeFile(f, a, op);
}

Result<Data> decodeData(std::string_view text) {
  Data d;
  if (Status e = decodeDataInto(text, d); !e.ok()) return e;
  return d;
}

}  // namespace tarvelo
